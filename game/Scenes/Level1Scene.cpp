#include <memory>
#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Others/StaticGameOver.h"
#include "Levels/Level1/EasterEggs/GoldenGrumbo.h"
#include "Levels/Level1/EasterEggs/RuskelPosters.h"
#include "Levels/Level1/Enemys/Grumbo.h"
#include "Levels/Level1/Enemys/Ruskel.h"
#include "Levels/Level1/Enemys/Vantrel.h"
#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/FanSystem.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/HeadTurn.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "Scenes/SceneAssets.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneGameOver.h"
#include "Scenes/ScenePictures.h"
#include "Scenes/SceneSound.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Space/Camera.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/UI/Button.h"
#include "engine/UI/Color.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "engine/ViewTable.h"

namespace Gloamwick::Scenes {

namespace {

using namespace Gloamwick::Level1;
// The night's characters are nested in their controller.
using Grumbo = GameController::Grumbo;
using Ruskel = GameController::Ruskel;
using Vantrel = GameController::Vantrel;

constexpr const char* kScene = "Level 1";

// ---- The night's tuning. A careful player charges for a little over three
// minutes in all and spends the rest dealing with the three of them, so a won
// night lasts about four to six minutes.

// Four cells keep the progress thresholds (20, 40) inside the first and
// second cell, so each character joins while the player is still learning.
constexpr int kCellCount = 4;
// 50 steps a cell: about 50 s of holding per cell, over three minutes in all.
constexpr float kChargeDelay = 1.0f;
// Long enough that the light cannot simply be kept on a door.
constexpr float kFlashDelay = 4.0f;
// Camera turns are quick so that a laugh can still be answered in time.
constexpr float kTurnClip = 0.5f;
// Sitting down at and leaving the computer take a little longer than a turn.
constexpr float kPcClip = 0.75f;
constexpr float kFlashClip = 0.4f;

// Grumbo: he comes about every half minute once the progress reaches 20,
// and the 7 s at the door leave time to hear him, leave the computer and turn.
constexpr float kGrumboSpawn = 30.0f;
constexpr float kGrumboAttack = 7.0f;
// Ruskel: rarer than Grumbo, with a wider warning, since the answer (hiding
// still) takes longer to give and to hold.
constexpr float kRuskelSpawn = 45.0f;
constexpr float kRuskelAttack = 12.0f;
// Four steps, one every 3 s, louder as he nears.
constexpr int kRuskelHints = 4;
// Hidden and still this long, he searches and leaves.
constexpr float kRuskelSearchDelay = 4.0f;
// Vantrel: 50 s of door from the first second; each shock gives back 20 s and
// needs 10 s to recharge, so shocking at every chance keeps him out while a
// player who forgets the door for a minute loses it.
constexpr float kVantrelTimeToOpen = 50.0f;
constexpr float kVantrelColdDown = 10.0f;
constexpr float kVantrelHealthFix = 20.0f;

// Timelines and sounds with the lengths the level's timings are built around.
constexpr float kWinSound = 4.0f;
constexpr float kRepel = 1.5f;
constexpr float kJumpscare = 2.0f;
constexpr float kSearch = 6.0f;
constexpr float kGoldenCutScene = 8.0f;
constexpr double kDoorFeedClip = 4.0;
// The side doorways, this many metres to either side of the player: heard at
// their full volume there, fainter from farther down the hall.
constexpr float kHallAway = 3.0f;

// Every hint the level's deaths can show.
const std::vector<std::string> kHintKeys = {"ht_grumbo_lvl1",         "ht_grumbo_hide_lvl1",   "ht_ruskel_lvl1",
                                            "ht_ruskel_flashed_lvl1", "ht_ruskel_poster_lvl1", "ht_vantrel_lvl1"};

engine::Image* Bar(engine::GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                   engine::Color color) {
    auto* bar = MakePicture(parent, name, at, size, color);
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillAmount(0.0f);
    return bar;
}

// The computer's screen is seen across the desk at a fraction of the canvas,
// so what it says is written a step larger than the bars elsewhere.
void ComputerLabel(engine::Image* barFill) {
    auto* trough = barFill->gameObject()->parent();
    auto* label = trough->FindChild(trough->name() + " Label");
    auto* text = label->GetComponent<engine::Text>();
    text->SetFontSize(Style::kBody);
    auto* rect = engine::RectTransform::Of(label);
    rect->SetSize(rect->size().x, 56.0f);
}

engine::GameObject* Body(const std::string& name) {
    auto* body = engine::GameObject::Create(name);
    body->SetActive(false);
    return body;
}

// A poster on the wall is a button that looks like what it is: it keeps its
// picture under the pointer and only the state's tint tells it is pressed.
void ShowPoster(engine::Button* poster) {
    poster->GetComponent<engine::Image>()->SetSprite(Style::Icon("office_poster"));
    poster->spriteState = {};
}

// ---- The office's sections, in the order the builder makes them.

// The computer and the logic of its cells, in charging order.
PC* BuildComputer() {
    auto* computer = engine::GameObject::Create("Computer");
    auto* pc = computer->AddComponent<PC>();
    for (int i = 1; i <= kCellCount; ++i) {
        auto* cell = engine::GameObject::Create("Cell " + std::to_string(i) + " Logic", computer)->AddComponent<Cell>();
        cell->charge_sound = Clip("Charge", 0.1f);
        cell->complete_sound = Clip("Cell Complete", 0.6f);
        pc->cells.push_back(cell);
    }
    pc->isActive = true;
    pc->chargeDelay = kChargeDelay;
    Require(pc->chargeDelay > 0.0f, kScene, "the computer's charge period must be above 0");
    Require(!pc->cells.empty(), kScene, "the computer needs its cells");
    return pc;
}

// The player in the chair: the camera's clips, the eyes they turn and the
// sounds of turning.
Player* BuildPlayer() {
    auto* playerObject = engine::GameObject::Create("Player");
    auto* player = playerObject->AddComponent<Player>();
    auto* camera = playerObject->AddComponent<engine::Animation>();
    camera->playAutomatically = false;
    for (const char* clip : {"Left", "Right", "Hide"}) camera->AddClip(clip, kTurnClip);
    for (const char* clip : {"Center (Left)", "Center (Right)", "Center (Hide)"}) camera->AddClip(clip, kTurnClip);
    camera->AddClip("PC", kPcClip);
    camera->AddClip("Center (PC)", kPcClip);
    // The player's eyes and ears, turned by those clips.
    auto* eyes = engine::GameObject::Create("Main Camera", playerObject);
    eyes->AddComponent<engine::Camera>();
    auto* head = playerObject->AddComponent<HeadTurn>();
    head->clips = camera;
    head->head = eyes;
    head->turns = {{"Left", 0.0f, -90.0f},
                   {"Center (Left)", -90.0f, 0.0f},
                   {"Right", 0.0f, 90.0f},
                   {"Center (Right)", 90.0f, 0.0f}};

    player->playerAnims = camera;
    player->turnAudio = Clip("Turn", 0.4f);
    player->turnAudio2 = Clip("Turn Back", 0.4f);
    player->pcAudio = Clip("Chair", 0.6f);
    // A move clears isMoving only after its clip, so a missing one would
    // freeze the player for good.
    for (const char* clip :
         {"Left", "Right", "Hide", "PC", "Center (Left)", "Center (Right)", "Center (Hide)", "Center (PC)"})
        Require(camera->HasClip(clip), kScene, std::string("the player's clip ") + clip);
    return player;
}

GameController* BuildController(PC* pc, Player* player) {
    auto* game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    game->_player = player;
    game->_pc = pc;
    game->winSound = Clip("Win", kWinSound);
    pc->game = game;
    return game;
}

struct EasterEggs {
    RuskelPosters* posters;
    GoldenGrumbo* golden;
};

// Ruskel's posters and the golden Grumbo with his cut-scene.
EasterEggs BuildEasterEggs() {
    auto* eggs = engine::GameObject::Create("Easter Eggs");
    auto* posters = eggs->AddComponent<RuskelPosters>();
    auto* golden = eggs->AddComponent<GoldenGrumbo>();
    auto* goldenDirector = eggs->AddComponent<engine::PlayableDirector>();
    goldenDirector->playableAsset = Timeline("Golden Grumbo", kGoldenCutScene);
    golden->playableDirector = goldenDirector;
    golden->nightmareLaugh = Clip("Nightmare Laugh", 3.0f);
    golden->goldenGrumboLaugh = Clip("Golden Grumbo Laugh", 3.0f);
    golden->confirmSound = Clip("Confirm", 0.3f);
    golden->goldenGrumboFigure = engine::GameObject::Create("Golden Grumbo Figure", eggs);
    Require(golden->playableDirector->playableAsset != nullptr, kScene, "the golden cut-scene's timeline");
    return {posters, golden};
}

FanSystem* BuildFan() {
    auto* fanObject = engine::GameObject::Create("Desk Fan");
    auto* fan = fanObject->AddComponent<FanSystem>();
    auto* fanAnim = fanObject->AddComponent<engine::Animator>();
    fanAnim->AddBool("Enabled");
    fanAnim->AddState("Off", 1.0f, true);
    fanAnim->AddState("Spinning", 0.25f, true);
    fanAnim->AddTransition({"Off", "Spinning", {{engine::AnimatorConditionMode::If, "Enabled"}}});
    fanAnim->AddTransition({"Spinning", "Off", {{engine::AnimatorConditionMode::IfNot, "Enabled"}}});
    auto* fanSource = fanObject->AddComponent<engine::AudioSource>();
    fanSource->clip = Clip("Fan Loop", 2.0f);
    fanSource->loop = true;
    fanSource->SetVolume(SoundVolume("Fan Loop"));
    fan->output = fanSource;
    fan->clickSound = Clip("Fan Click", 0.2f);
    fan->anim = fanAnim;
    Require(fan->output && fan->clickSound && fan->anim, kScene, "the fan's source, click and animator");
    return fan;
}

// The halls, where Grumbo and Ruskel are heard with 3D sound on: the
// doorways either side of the desk, heard from their side until the player
// turns to face them.
void BuildHalls(GameController* game) {
    game->_leftHall = BuildPlacedSource("Left Hall", {-kHallAway, 0.0f, 0.0f}, kHallAway);
    game->_rightHall = BuildPlacedSource("Right Hall", {kHallAway, 0.0f, 0.0f}, kHallAway);
}

// The computer's screen, under the player's controls: the night's progress
// and Vantrel's door feed with its health. Its panel stops short of the
// canvas's edges, where the level's own buttons (the way back, the
// flashlight, the exit) stay clear of it.
engine::GameObject* BuildScreen(engine::GameObject* canvas, PC* pc, Vantrel& vantrel) {
    auto* screen = FullScreen(canvas, "PC");
    auto* pcScreen = MakePicture(screen, "PC Screen", {0.0f, 50.0f}, {1560.0f, 840.0f}, Style::kComputerScreen);
    pcScreen->SetEnabled(false);
    auto* screenAnim = screen->AddComponent<engine::Animator>();
    screenAnim->AddState("Off", 0.1f);
    screenAnim->AddState("FadeOut", 0.5f);
    screenAnim->AddState("FadeIn", 0.5f);
    // The night's progress: one bar across the top of the screen, which both
    // of the computer's progress references fill alike.
    auto* nightProgress = MakeBar(screen, "Night Progress", {80.0f, 412.0f}, {1100.0f, 36.0f}, "l1_night_progress");
    nightProgress->SetFillAmount(0.0f);
    ComputerLabel(nightProgress);
    pc->animPC = screenAnim;
    pc->uiPC = pcScreen;
    pc->doorMapLeft = nightProgress;
    pc->doorMapRight = nightProgress;

    // The door feed on the screen.
    auto* feed = Place(engine::GameObject::Create("Door Feed", screen), {0.0f, 230.0f}, {640.0f, 300.0f});
    feed->AddComponent<engine::RawImage>()->raycastTarget = false;
    auto* feedVideo = feed->AddComponent<engine::VideoPlayer>();
    feedVideo->isLooping = true;
    auto* staticCamera = MakePicture(feed, "Static Camera", {0.0f, 0.0f}, {640.0f, 300.0f}, Style::kFeedStatic);
    auto* restartCamera = MakePicture(feed, "Restart Camera", {0.0f, 0.0f}, {640.0f, 300.0f}, engine::Color::black);
    restartCamera->gameObject()->SetActive(false);
    auto* errorCamera = MakePicture(feed, "Error Camera", {0.0f, 0.0f}, {640.0f, 300.0f}, engine::Color::red);
    errorCamera->gameObject()->SetActive(false);
    auto* doorHealth = MakeBar(screen, "Door Health", {0.0f, 50.0f}, {640.0f, 28.0f}, "l1_door");
    ComputerLabel(doorHealth);
    vantrel.staticCamera = staticCamera->gameObject();
    vantrel.restartCamera = restartCamera->gameObject();
    vantrel.errorCamera = errorCamera->gameObject();
    vantrel.doorHealthBar = doorHealth;
    vantrel.doorStatesVideo = feedVideo;
    for (const char* name : {"Door Calm", "Door Strained", "Door Breaking", "Door Opening"})
        vantrel.doorStatesVideoClips.push_back(std::make_shared<const engine::VideoClip>(name, kDoorFeedClip));
    return screen;
}

// The player's controls: one set for each place the player can be.
struct Seats {
    engine::GameObject* ui;
    engine::GameObject* center;
    engine::GameObject* left;
    engine::GameObject* right;
    engine::GameObject* hide;
    engine::GameObject* pc;
};

// The sets and the ways between the places.
Seats BuildSeats(engine::GameObject* canvas, Player* player) {
    auto* ui = FullScreen(canvas, "Player UI");
    const Seats seats{ui,
                      engine::GameObject::Create("Center Controls", ui),
                      engine::GameObject::Create("Left Controls", ui),
                      engine::GameObject::Create("Right Controls", ui),
                      engine::GameObject::Create("Hide Controls", ui),
                      engine::GameObject::Create("PC Controls", ui)};
    // Each way back sits where the way out was pressed from, at the bottom.
    const glm::vec2 back{0.0f, -470.0f};
    // The turns sit in the corners under the side doorways, so that a glance
    // at a door from the seat is never hidden behind the control that turns there.
    BindMove(MakeButton(seats.center, "To Left", {-820.0f, -455.0f}, "<", {220.0f, 150.0f}), player,
             Player::State::Left);
    BindMove(MakeButton(seats.center, "To Right", {820.0f, -455.0f}, ">", {220.0f, 150.0f}), player,
             Player::State::Right);
    BindMove(Captioned(MakeButton(seats.center, "To Hide", back, ""), "l1_hide"), player, Player::State::Hide);
    BindMove(MakeButton(seats.center, "To PC", {0.0f, -300.0f}, "PC"), player, Player::State::PC);
    for (engine::GameObject* set : {seats.left, seats.right, seats.hide, seats.pc})
        BindMove(Captioned(MakeButton(set, "To Center", back, ""), "b_back"), player, Player::State::Center);

    player->uiPlayer = seats.ui;
    player->uiCenter = seats.center;
    player->uiLeft = seats.left;
    player->uiRight = seats.right;
    player->uiHide = seats.hide;
    player->uiPc = seats.pc;
    return seats;
}

// The cells' buttons, in charging order, on the computer's controls, and
// each cell's bar and hint on the screen.
void BuildCells(engine::GameObject* controls, engine::GameObject* screen, PC* pc) {
    for (int i = 0; i < kCellCount; ++i) {
        const std::string name = "Cell " + std::to_string(i + 1);
        auto* button = Place(engine::GameObject::Create(name, controls),
                             {-450.0f + 300.0f * static_cast<float>(i), -80.0f}, {220.0f, 120.0f});
        Cell* cell = pc->cells[static_cast<std::size_t>(i)].get();
        cell->chargeButton = button->AddComponent<engine::Image>();
        // The cell's colours tint a plate, so its brightest state is the
        // plate itself rather than a bare white block.
        cell->chargeButton->SetSprite(Style::Plate("ui_button"));
        // The cell paints its whole button with its state; the name sits on
        // a strip of its own so it reads in every state.
        auto* strip = MakePanel(button, name + " Name", {0.0f, 36.0f}, {220.0f, 48.0f}, Style::kPanel);
        Localize(MakeText(strip, name + " Caption", {0.0f, 0.0f}, {210.0f, 44.0f}, Style::kSmall),
                 "l1_cell_" + std::to_string(i + 1));
        auto* trigger = button->AddComponent<engine::EventTrigger>();
        trigger->onPointerDown.AddCall(cell, "OnHold");
        trigger->onPointerUp.AddCall(cell, "Release");

        const glm::vec2 at{-450.0f + 300.0f * static_cast<float>(i), -190.0f};
        cell->backgroundBar = MakePicture(screen, name + " Bar", at, {220.0f, 40.0f}, engine::Color::white);
        // A lighter plate than a trough: a locked cell tints it grey, not black.
        cell->backgroundBar->SetSprite(Style::Plate("ui_neutral"));
        cell->fillArea = Bar(screen, name + " Fill", at, {220.0f, 40.0f}, Cell::kFillGreen);
        cell->progressBar = cell->fillArea;
        // Two lines at most under the bar, in the gap to the next cell.
        auto* hintText = MakeText(screen, name + " Hint", at + glm::vec2{0.0f, -72.0f}, {280.0f, 80.0f}, Style::kSmall,
                                  engine::TextAnchor::UpperCenter);
        Localize(hintText, "l1_hold_to_charge");
        hintText->SetColor(Cell::kHintHidden);
        cell->hold_txt = hintText;
    }
}

// The shock that drives Vantrel back from the door, on the computer's controls.
void BuildShock(engine::GameObject* controls, GameController* game) {
    auto* shock = Captioned(MakeButton(controls, "Shock", {580.0f, 230.0f}, ""), "l1_shock");
    shock->onClick.AddCall(game, "ShockDoor");
    auto* shockBar =
        MakeBar(controls, "Shock Charge", {580.0f, 150.0f}, {360.0f, 24.0f}, "l1_shock_charge", LabelSide::Below);
    shockBar->SetFillAmount(0.0f);
    Vantrel& vantrel = *game->_vantrel;
    vantrel.shockButton = shock;
    vantrel.shockBar = shockBar;
    vantrel.shockBarFrame = shockBar->gameObject()->parent();
}

// Extras at the desk view: the fan's switch, the posters and the golden desk.
void BuildDeskExtras(engine::GameObject* controls, FanSystem* fan, const EasterEggs& eggs) {
    auto* fanButton = Captioned(MakeButton(controls, "Fan", {-500.0f, -300.0f}, "", {260.0f, 110.0f}), "l1_fan");
    fanButton->onClick.AddCall(fan, "Power");
    const glm::vec2 posterAt[] = {{-420.0f, 280.0f}, {-160.0f, 320.0f}, {160.0f, 320.0f}};
    for (int i = 0; i < 3; ++i) {
        auto* poster = MakeButton(controls, "Poster " + std::to_string(i + 1), posterAt[i], "", {180.0f, 240.0f});
        ShowPoster(poster);
        poster->onClick.AddCall(eggs.posters, "TouchPoster", Clip("Poster " + std::to_string(i + 1), 0.5f));
    }
    auto* goldenPoster = MakeButton(controls, "Golden Poster", {460.0f, 300.0f}, "", {180.0f, 240.0f});
    ShowPoster(goldenPoster);
    goldenPoster->onClick.AddCall(eggs.golden, "PosterInteract");
    auto* desk = MakeButton(controls, "Golden Desk", {300.0f, -180.0f}, "", {160.0f, 100.0f});
    desk->onClick.AddCall(eggs.golden, "PlayAnimDesk");
    desk->gameObject()->SetActive(false);
    eggs.golden->clickEvent = desk->gameObject();
}

// The flashlight: its button and the lamp that says it is ready, shown from
// every seat, so they keep to the bottom row, under the computer's panel and
// clear of the doorways; and the beam in the player's hand.
engine::GameObject* BuildFlashlight(engine::GameObject* ui, Player* player) {
    auto* flashButton =
        Captioned(MakeButton(ui, "Flashlight", {520.0f, -470.0f}, "", {280.0f, 110.0f}), "l1_flashlight");
    flashButton->onClick.AddCall(player, "Flash");
    auto* flashReady = MakePicture(ui, "Flashlight Ready", {540.0f, -400.0f}, {40.0f, 20.0f}, Style::kLampReady);
    auto* flashlight = engine::GameObject::Create("Flashlight Beam", player->gameObject());
    auto* beam = flashlight->AddComponent<engine::Animation>();
    beam->playAutomatically = false;
    beam->AddClip("Flash", kFlashClip);

    player->flashlightUI = {flashButton->gameObject(), flashReady->gameObject()};
    player->flashlight = flashlight;
    player->flashDelay = kFlashDelay;
    player->flashAudio = Clip("Flashlight", 0.3f);
    Require(beam->HasClip("Flash"), kScene, "the flashlight's clip Flash");
    return flashButton->gameObject();
}

// ---- The characters.

void BuildGrumbo(Grumbo& grumbo) {
    grumbo.active = true;
    grumbo.timeForSpawn = kGrumboSpawn;
    grumbo.timeForAttack = kGrumboAttack;
    auto* grumboBody = Body("Grumbo");
    auto* grumboModel = engine::GameObject::Create("Grumbo Model", grumboBody)->AddComponent<engine::Renderer>();
    grumbo.grumboBody = grumboBody;
    grumbo.animationDirector = Director("Grumbo");
    grumbo.flashAnimation = Timeline("Grumbo Flashed", kRepel);
    grumbo.jumpscareAnimation = Timeline("Grumbo Jumpscare", kJumpscare);
    grumbo.jumpscareDeskAnimation = Timeline("Grumbo Jumpscare Desk", kJumpscare);
    grumbo.normalLaughClips = {Clip("Grumbo Laugh 1", 1.5f), Clip("Grumbo Laugh 2", 1.8f)};
    grumbo.goldenLaughClips = {Clip("Golden Laugh 1", 1.5f), Clip("Golden Laugh 2", 1.8f)};
    grumbo.flashedSound = Clip("Grumbo Flashed", 1.0f);
    grumbo.skinChanger.lods = {grumboModel};
    grumbo.skinChanger.skins = {{"Default", {Material("Grumbo")}}, {"Gold", {Material("Grumbo Gold")}}};
}

void BuildRuskel(Ruskel& ruskel) {
    ruskel.active = true;
    ruskel.hintSounds = kRuskelHints;
    ruskel.timeForSpawn = kRuskelSpawn;
    ruskel.timeForAttack = kRuskelAttack;
    ruskel.searchDelay = kRuskelSearchDelay;
    ruskel.ruskelBody = Body("Ruskel");
    ruskel.hintAudio = Clip("Ruskel Steps", 0.8f);
    ruskel.animationDirector = Director("Ruskel");
    ruskel.searchLeftAnim = Timeline("Ruskel Search Left", kSearch);
    ruskel.searchRightAnim = Timeline("Ruskel Search Right", kSearch);
    ruskel.jumpscareHallLeftAnim = Timeline("Ruskel Jumpscare Left", kJumpscare);
    ruskel.jumpscareHallRightAnim = Timeline("Ruskel Jumpscare Right", kJumpscare);
    ruskel.jumpscareCenterAnim = Timeline("Ruskel Jumpscare Center", kJumpscare);
}

// Vantrel's body and sounds; the feed, the shock and the darkened screen he
// works on are made and wired with the computer and the player.
void BuildVantrel(Vantrel& vantrel) {
    vantrel.active = true;
    vantrel.timeToOpen = kVantrelTimeToOpen;
    vantrel.coldDownShock = kVantrelColdDown;
    vantrel.healthFix = kVantrelHealthFix;
    vantrel.vantrelBody = Body("Vantrel");
    auto* vantrelDirector = Director("Vantrel");
    vantrelDirector->playableAsset = Timeline("Vantrel Jumpscare", kJumpscare);
    vantrel.animationDirector = vantrelDirector;
    auto* doorLoop = engine::GameObject::Create("Door Loop")->AddComponent<engine::AudioSource>();
    doorLoop->clip = Clip("Door Forcing", 3.0f);
    doorLoop->loop = true;
    doorLoop->SetVolume(SoundVolume("Door Forcing"));
    vantrel.doorLoopAudio = doorLoop;
    vantrel.powerOffAudio = Clip("Power Off", 2.0f);
    vantrel.openDoorAudio = Clip("Door Open", 2.0f);
    vantrel.shockedAudio = Clip("Shock", 1.0f);
}

// What a window's view of the office draws from.
void BuildOfficeView(GameController* game, engine::GameObject* screen, engine::GameObject* flashButton,
                     FanSystem* fan) {
    auto* view = game->gameObject()->AddComponent<engine::ViewTable>();
    view->view = "Office";
    view->objects = {{"Grumbo", game->_grumbo->grumboBody},
                     {"Ruskel", game->_ruskel->ruskelBody},
                     {"Vantrel", game->_vantrel->vantrelBody},
                     {"Monitor", screen},
                     {"Flashlight", flashButton}};
    const engine::Ref<Player> seat(game->_player);
    const engine::Ref<GameController> night(game);
    view->values["player"] = [seat] { return seat ? static_cast<int>(seat->state()) : 0; };
    view->values["moving"] = [seat] { return seat && seat->isMoving() ? 1 : 0; };
    view->values["flashing"] = [seat] { return seat && seat->isFlashing() ? 1 : 0; };
    // After a flash the light needs a while before it can be used again.
    view->values["flashWaiting"] = [seat] { return seat && !seat->canFlash() && !seat->isFlashing() ? 1 : 0; };
    view->values["grumbo"] = [night] { return night ? static_cast<int>(night->_grumbo->state()) : 0; };
    view->values["grumboGold"] = [night] { return night && night->_grumbo->skin() == IGrumbo::Skin::Gold ? 1 : 0; };
    view->values["ruskel"] = [night] { return night ? static_cast<int>(night->_ruskel->state()) : 0; };
    view->values["gameOver"] = [night] { return night && night->isGameOver() ? 1 : 0; };
    view->values["door"] = [night] { return night ? night->_vantrel->doorState() : 0; };
    view->values["fan"] = [fanAnim = fan->anim] { return fanAnim && fanAnim->GetBool("Enabled") ? 1 : 0; };
}

}  // namespace

// "Level 1": the office night. Update order is the creation order: computer,
// cells, player, controller, easter eggs.
void BuildLevel1() {
    BuildEventSystem();
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* pc = BuildComputer();
    auto* player = BuildPlayer();
    auto* game = BuildController(pc, player);
    const EasterEggs eggs = BuildEasterEggs();
    auto* fan = BuildFan();
    // The office's own air, under every sound that tells of a visitor.
    BuildLoop("Office Ambience", 12.0f);
    BuildHalls(game);

    // The computer's screen first, so the player's controls lie above it.
    auto* screen = BuildScreen(canvas, pc, *game->_vantrel);
    const Seats seats = BuildSeats(canvas, player);
    BuildCells(seats.pc, screen, pc);
    BuildShock(seats.pc, game);
    BuildDeskExtras(seats.center, fan, eggs);
    auto* flashButton = BuildFlashlight(seats.ui, player);
    // Darkened by Vantrel's attack; clear until then.
    player->_blackScreen =
        MakePicture(canvas, "Black Screen", {960.0f, 540.0f}, {1920.0f, 1080.0f}, engine::Color::clear);
    // In the chair, without a finished move: only the desk's controls show.
    for (engine::GameObject* set : {seats.left, seats.right, seats.hide, seats.pc}) set->SetActive(false);
    // The computer's screen ("PC") stays lit through a power-off ending
    // until the second ending hides it.
    game->disableOnGameOver = {seats.ui, screen};

    BuildGrumbo(*game->_grumbo);
    BuildRuskel(*game->_ruskel);
    BuildVantrel(*game->_vantrel);
    BuildOfficeView(game, screen, flashButton, fan);

    // ---- What every level holds, over everything else, the overlay last.
    BuildKeyExit(canvas);
    BuildStaticGameOver(canvas, kHintKeys);
    BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);

    // ---- The scene's own contract, once everything is wired.
    for (const auto& errors :
         {game->_grumbo->SceneErrors(), game->_ruskel->SceneErrors(), game->_vantrel->SceneErrors()})
        for (const auto& error : errors) Require(false, kScene, error);
    for (const auto& object : game->disableOnGameOver)
        Require(static_cast<bool>(object), kScene, "an empty entry in disableOnGameOver");
}

}  // namespace Gloamwick::Scenes

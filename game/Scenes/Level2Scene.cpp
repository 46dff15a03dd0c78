#include <memory>
#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Others/StaticGameOver.h"
#include "Levels/Level2/EasterEggs/GoldenQuibbet.h"
#include "Levels/Level2/Enemies/PhantomQuibbet.h"
#include "Levels/Level2/Enemies/Quibbet.h"
#include "Levels/Level2/Gameplay/GameController.h"
#include "Levels/Level2/Gameplay/Player.h"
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
#include "engine/Space/Collider.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/UI/Button.h"
#include "engine/UI/Color.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/ViewTable.h"

namespace Gloamwick::Scenes {

namespace {

using namespace Gloamwick::Level2;

constexpr const char* kScene = "Level 2";

// ---- The crawl's tuning. A careful player crawls for two and a half minutes
// and spends about one more answering the two of them, so a won crawl lasts
// about three to four minutes.

// Two and a half minutes of crawling: long enough for several visits of
// each character, short enough to stay tense.
constexpr float kTimeToTravel = 150.0f;
// The default recharge: one flash every 13 s in all, enough to answer both
// characters at the rates below with a little to spare.
constexpr float kFlashDelay = 12.0f;
constexpr float kFlashClip = 1.0f;
// A turn is quick, so that Quibbet can be answered while still only heard.
constexpr float kTurnClip = 0.6f;
// Quibbet comes about every 40 s of play; his 8 s of sound and then 11.5 s
// of creeping (5 units at 0.2 a second, down to his reach of 2.7) are more
// than one recharge, so a player who answers him in time never lacks a flash.
constexpr float kQuibbetSpawn = 40.0f;
constexpr float kQuibbetAttack = 8.0f;
// The phantom takes its place every half minute of play and strikes after
// 9 s of crawling, so its three hints come 3 s of crawl apart.
constexpr float kPhantomSpawn = 30.0f;
constexpr float kPhantomDistance = 9.0f;
// The default: half of the crawl within two minutes needs a player who stops
// only when he must.
constexpr float kCakeCountDown = 120.0f;

// Timelines and sounds with the lengths the level's timings are built around.
constexpr float kWinSound = 4.0f;
constexpr float kJumpscare = 2.0f;
constexpr float kStepSound = 0.5f;

// The vent is three stretches of 30.26 units one after another, so the jump
// back after one stretch shows the same walls.
constexpr float kStretch = 30.26f;
constexpr int kStretches = 3;
// Where the player lies in the vent: on the line Quibbet creeps along, 5
// units ahead of where his approach begins.
constexpr glm::vec3 kPlayerAt{0.0f, 0.574f, -0.85f};
// The cake first lies well down the vent; once offered it is kept beside the
// player, at his height less a little, on the vent floor.
constexpr glm::vec3 kCakeAt{20.0f, 0.3f, -0.85f};

const std::vector<std::string> kHintKeys = {"ht_quibbet_lvl2", "ht_phantom_quibbet_lvl2"};

engine::GameObject* InSpace(const std::string& name, engine::GameObject* parent, glm::vec3 at) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

// The crawl's models glow where the player's light falls: a main texture and
// an emission map each.
const std::vector<std::string> kGlowing = {"_MainTex", "_EmissionMap"};

// The player's view: idle or crawling facing forward, the two turns, and
// idle facing back. Each turn's end hands the controls back.
engine::Animator* PlayerAnimator(engine::GameObject* playerObject) {
    auto* anim = playerObject->AddComponent<engine::Animator>();
    anim->AddBool("Moving");
    anim->AddInteger("State");
    anim->AddState("Forward", 1.0f, true);
    anim->AddState("Crawl", 1.15f, true);
    anim->AddState("Turn Back", kTurnClip);
    anim->AddState("Back", 1.0f, true);
    anim->AddState("Turn Front", kTurnClip);
    anim->AddEvent("Turn Back", kTurnClip, "EnablePlayerUI");
    anim->AddEvent("Turn Front", kTurnClip, "EnablePlayerUI");
    using Mode = engine::AnimatorConditionMode;
    anim->AddTransition({"Forward", "Turn Back", {{Mode::Equals, "State", 1.0f}}});
    anim->AddTransition({"Crawl", "Turn Back", {{Mode::Equals, "State", 1.0f}}});
    anim->AddTransition({"Forward", "Crawl", {{Mode::If, "Moving"}}});
    anim->AddTransition({"Crawl", "Forward", {{Mode::IfNot, "Moving"}}});
    anim->AddTransition({"Turn Back", "Back", {}, true, 1.0f});
    anim->AddTransition({"Back", "Turn Front", {{Mode::Equals, "State", 0.0f}}});
    anim->AddTransition({"Turn Front", "Forward", {}, true, 1.0f});
    return anim;
}

// A character's model with its animator: every state it plays, "Hide" the
// flinch from the flash at the length of the character's reaction.
engine::GameObject* Character(const std::string& name, glm::vec3 at, float hideLength, engine::Renderer** model,
                              engine::Animator** anim) {
    auto* body = InSpace(name, nullptr, at);
    body->SetActive(false);
    *model = engine::GameObject::Create(name + " Model", body)->AddComponent<engine::Renderer>();
    *anim = body->AddComponent<engine::Animator>();
    (*anim)->AddBool("Close");
    (*anim)->AddState("Crawl", 1.0f, true);
    (*anim)->AddState("Close", 1.0f, true);
    (*anim)->AddState("Hide", hideLength);
    (*anim)->AddTransition({"Crawl", "Close", {{engine::AnimatorConditionMode::If, "Close"}}});
    (*anim)->AddTransition({"Close", "Crawl", {{engine::AnimatorConditionMode::IfNot, "Close"}}});
    return body;
}

// ---- The crawl's sections, in the order the builder makes them.

struct Crawler {
    Player* player;
    engine::Animator* anim;
    engine::GameObject* eye;
};

// The player, lying in the vent and looking down it (+x), with the
// flashlight and the sounds of crawling.
Crawler BuildPlayer() {
    auto* playerObject = InSpace("Player", nullptr, kPlayerAt);
    auto* player = playerObject->AddComponent<Player>();
    auto* playerAnim = PlayerAnimator(playerObject);
    auto* camera = InSpace("Player Camera", playerObject, {0.0f, 0.0f, 0.0f});
    camera->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    camera->AddComponent<engine::Camera>();
    auto* flashlight = engine::GameObject::Create("Flashlight", playerObject);
    auto* beam = flashlight->AddComponent<engine::Animation>();
    beam->playAutomatically = false;
    beam->AddClip("Flash", kFlashClip);

    player->flashDelay = kFlashDelay;
    player->flashlight = flashlight;
    player->moveSound = {Clip("Crawl Step 1", kStepSound), Clip("Crawl Step 2", kStepSound),
                         Clip("Crawl Step 3", kStepSound)};
    player->flashingSound = Clip("Flash", 0.4f);
    player->turnBack = Clip("Vent Turn Back", 0.5f);
    player->turnFront = Clip("Vent Turn Front", 0.5f);
    return {player, playerAnim, camera};
}

// The cake's keeper; the cake itself lies in the vent.
GoldenQuibbet* BuildEasterEgg() {
    auto* golden = engine::GameObject::Create("Easter Egg")->AddComponent<GoldenQuibbet>();
    golden->childLaught = Clip("Child Laugh", 2.0f);
    golden->countDown = kCakeCountDown;
    return golden;
}

// The vent: stretches that scroll past while the player crawls, and the cake
// lying down it.
void BuildVent(GameController* game, GoldenQuibbet* golden) {
    auto* vents = InSpace("Vents", nullptr, GameController::ventPos);
    const auto ventMaterial = Material("Vent Metal");
    for (int i = 0; i < kStretches; ++i) {
        auto* stretch =
            InSpace("Vent Stretch " + std::to_string(i + 1), vents, {kStretch * static_cast<float>(i), 0.0f, 0.0f});
        stretch->AddComponent<engine::Renderer>()->SetSharedMaterials({ventMaterial});
    }
    auto* cake = InSpace("Cake", vents, kCakeAt);
    cake->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.5f, 0.6f};
    cake->AddComponent<engine::Renderer>()->SetSharedMaterials({Material("Golden Cake", kGlowing)});
    auto* cakeTap = cake->AddComponent<engine::Button>();
    cakeTap->onClick.AddCall(golden, "Take");
    golden->quibbetCake = cake;
    game->ventsGroup = vents;
    Require(static_cast<bool>(golden->quibbetCake), kScene, "the cake is not set");
}

// Quibbet, heard from down the vent, ahead of the player.
void BuildQuibbet(Quibbet& quibbet) {
    quibbet.active = true;
    quibbet.timeSpawn = kQuibbetSpawn;
    quibbet.timeAttack = kQuibbetAttack;
    engine::Renderer* quibbetModel = nullptr;
    engine::Animator* quibbetAnim = nullptr;
    quibbet.quibbetBody = Character("Quibbet", Quibbet::idlePos, Quibbet::kScaredTime, &quibbetModel, &quibbetAnim);
    quibbet.animBody = quibbetAnim;
    quibbet.quibbetDirector = Director("Quibbet");
    quibbet.jumpscareClip = Timeline("Quibbet Jumpscare", kJumpscare);
    auto* tipVent = BuildPlacedSource("Quibbet Vent", kPlayerAt + glm::vec3{4.0f, 0.0f, 0.0f}, 5.0f);
    tipVent->clip = Clip("Quibbet In The Vent", 3.0f);
    tipVent->loop = true;
    quibbet.quibbetTipVent = tipVent;
    quibbet.quibbetScaredClip = Clip("Quibbet Scared", 1.5f);
    quibbet.skinChanger.lods = {quibbetModel};
    quibbet.skinChanger.skins = {{"Default", {Material("Quibbet", kGlowing)}},
                                 {"Gold", {Material("Quibbet Gold", kGlowing)}}};
}

void BuildPhantom(PhantomQuibbet& phantom) {
    phantom.active = true;
    phantom.timeSpawn = kPhantomSpawn;
    phantom.distanceAttack = kPhantomDistance;
    engine::Renderer* phantomModel = nullptr;
    engine::Animator* phantomAnim = nullptr;
    phantom.pQuibbetBody =
        Character("Phantom Quibbet", PhantomQuibbet::hidePos, PhantomQuibbet::kScaredTime, &phantomModel, &phantomAnim);
    phantomModel->SetSharedMaterials({Material("Phantom Quibbet", kGlowing)});
    phantom.animBody = phantomAnim;
    phantom.phantomQuibbetDirector = Director("Phantom Quibbet");
    phantom.jumpscareClip = Timeline("Phantom Quibbet Jumpscare", kJumpscare);
    phantom.phantomQuibbetTipVent = Clip("Phantom Knock", 1.0f);
    phantom.quibbetScaredClip = Clip("Phantom Scared", 1.5f);
}

// The player's controls: crawling, and turning and flashing to either side.
engine::GameObject* BuildControls(engine::GameObject* canvas, Player* player) {
    auto* ui = FullScreen(canvas, "Player UI");
    auto* uiForward = engine::GameObject::Create("Forward Controls", ui);
    auto* uiBack = engine::GameObject::Create("Back Controls", ui);
    uiBack->SetActive(false);

    // Crawling is a hold: press to crawl, let go to stop.
    auto* crawl = Place(engine::GameObject::Create("Crawl", uiForward), {0.0f, -380.0f}, {520.0f, 200.0f});
    crawl->AddComponent<engine::Image>()->SetColor(Style::kPlate);
    auto* crawlLabel = MakeText(crawl, "Crawl Label", {0.0f, 0.0f}, {480.0f, 160.0f}, Style::kBody);
    Localize(crawlLabel, "l2_crawl");
    auto* crawlTrigger = crawl->AddComponent<engine::EventTrigger>();
    crawlTrigger->onPointerDown.AddCall(player, "Move");
    crawlTrigger->onPointerUp.AddCall(player, "UnMove");

    // Turning and flashing forward only while lying still; facing back they
    // are all there is.
    auto* frontButtons = engine::GameObject::Create("Front Buttons", uiForward);
    for (engine::GameObject* set : {frontButtons, uiBack}) {
        auto* turn = Captioned(MakeButton(set, "Turn", {-720.0f, -380.0f}, "", {300.0f, 160.0f}), "l2_turn");
        turn->onClick.AddCall(player, "Turn");
        auto* flash = Captioned(MakeButton(set, "Flash", {720.0f, -380.0f}, "", {300.0f, 160.0f}), "l2_flash");
        flash->onClick.AddCall(player, "Flash");
    }

    player->uiPlayer = ui;
    player->uiForward = uiForward;
    player->uiBack = uiBack;
    player->frontButtons = frontButtons;
    return ui;
}

// The battery: on a panel of its own, its icon beside a trough holding three
// charges, lowest first. The player tints the trough and the charges with
// the battery's state; the plates keep them bars.
void BuildBattery(engine::GameObject* ui, Player* player) {
    auto* batteryPanel = MakePanel(ui, "Battery Panel", {760.0f, 440.0f}, {380.0f, 120.0f}, Style::kPanel);
    MakePicture(batteryPanel, "Battery Icon", {-125.0f, 0.0f}, {96.0f, 96.0f}, engine::Color::white)
        ->SetSprite(Style::Icon("icon_battery"));
    auto* batteryFrame =
        MakePicture(batteryPanel, "Battery", {55.0f, 0.0f}, {236.0f, 84.0f}, engine::ToColor(Player::_green));
    batteryFrame->SetSprite(Style::Plate("ui_bar_trough"));
    std::vector<engine::Ref<engine::GameObject>> charges;
    for (int i = 0; i < 3; ++i) {
        auto* charge = MakePicture(batteryFrame->gameObject(), "Battery Charge " + std::to_string(i + 1),
                                   {-74.0f + 74.0f * static_cast<float>(i), 0.0f}, {64.0f, 64.0f},
                                   engine::ToColor(Player::_green));
        charge->SetSprite(Style::Plate("ui_bar_fill"));
        charges.push_back(charge->gameObject());
    }
    auto* noBattery =
        MakePicture(batteryFrame->gameObject(), "No Battery", {0.0f, 0.0f}, {72.0f, 72.0f}, engine::Color::white);
    noBattery->SetSprite(Style::Icon("icon_no_battery"));
    noBattery->gameObject()->SetActive(false);

    player->batteryFrame = batteryFrame->gameObject();
    player->noBatteryIcon = noBattery->gameObject();
    player->batteryCharges = charges;
}

// How far the crawl has come: a dark trough and an accent fill, labelled, so
// the progress reads.
void BuildTravel(engine::GameObject* ui, Player* player) {
    auto* travelObject = Place(engine::GameObject::Create("Travel", ui), {80.0f, 390.0f}, {900.0f, 32.0f});
    auto* travelFill = MakeBar(travelObject, "Travel Fill", {0.0f, 0.0f}, {900.0f, 32.0f}, "l2_travel");
    travelFill->SetFillAmount(0.0f);
    auto* travel = travelObject->AddComponent<engine::Slider>();
    travel->fillImage = travelFill;
    // It only shows the crawl; nothing the player drags.
    travel->interactable = false;
    player->uiTraveled = travel;
}

// What a window's view of the vent draws from.
void BuildVentView(GameController* game, const Crawler& crawler, GoldenQuibbet* golden) {
    auto* view = game->gameObject()->AddComponent<engine::ViewTable>();
    view->view = "Vent";
    view->objects = {{"Eye", crawler.eye},
                     {"Vents", game->ventsGroup},
                     {"Cake", golden->quibbetCake},
                     {"Quibbet", game->quibbet.quibbetBody},
                     {"Phantom Quibbet", game->phantomQuibbet.pQuibbetBody}};
    const engine::Ref<Player> lying(crawler.player);
    const engine::Ref<GameController> level(game);
    view->values["facing"] = [lying] { return lying ? static_cast<int>(lying->state()) : 0; };
    view->values["flashing"] = [lying] { return lying && lying->isFlashing() ? 1 : 0; };
    view->values["turning"] = [anim = engine::Ref<engine::Animator>(crawler.anim)] {
        return anim && anim->CurrentStateName().rfind("Turn", 0) == 0 ? 1 : 0;
    };
    view->values["quibbetGold"] = [level] { return level && level->quibbet.skin() == Quibbet::Skin::Gold ? 1 : 0; };
    // An attacker still shown once the level has ended is the one that got the player.
    view->values["quibbetCaught"] = [level] {
        if (!level || !level->isGameOver() || level->quibbet.isFlashed() || !level->player()) return 0;
        const engine::GameObject* body = level->quibbet.quibbetBody.get();
        return body && body->activeInHierarchy() &&
                       engine::Distance(body->transform()->position(), level->player()->transform()->position()) <
                           Quibbet::kReach
                   ? 1
                   : 0;
    };
    view->values["phantomCaught"] = [level] {
        if (!level || !level->isGameOver() || level->phantomQuibbet.isFlashed()) return 0;
        const engine::GameObject* body = level->phantomQuibbet.pQuibbetBody.get();
        return body && body->activeInHierarchy() ? 1 : 0;
    };
}

}  // namespace

// "Level 2": the vent crawl. Update order is the creation order: controller,
// player, cake.
void BuildLevel2() {
    BuildEventSystem();
    auto* game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    game->_timeToTravel = kTimeToTravel;
    game->winSound = Clip("Win", kWinSound);
    const Crawler crawler = BuildPlayer();
    auto* golden = BuildEasterEgg();
    BuildVent(game, golden);
    BuildQuibbet(game->quibbet);
    // The vent's own hollow air, under Quibbet's tapping.
    BuildLoop("Vent Ambience", 10.0f);
    BuildPhantom(game->phantomQuibbet);

    auto* canvas = engine::GameObject::Create("Canvas");
    auto* ui = BuildControls(canvas, crawler.player);
    BuildBattery(ui, crawler.player);
    BuildTravel(ui, crawler.player);
    game->disableOnGameOver = {ui};
    BuildVentView(game, crawler, golden);

    // ---- What every level holds, over everything else, the overlay last.
    BuildKeyExit(canvas);
    BuildStaticGameOver(canvas, kHintKeys);
    BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);

    // ---- The scene's own contract, once everything is wired.
    for (const auto& errors : {game->SceneErrors(), crawler.player->SceneErrors()})
        for (const auto& error : errors) Require(false, kScene, error);
}

}  // namespace Gloamwick::Scenes

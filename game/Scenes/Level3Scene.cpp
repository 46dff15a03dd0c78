#include <memory>
#include <string>
#include <vector>

#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Others/StaticGameOver.h"
#include "Levels/Level3/EasterEggs/Cupcake.h"
#include "Levels/Level3/EasterEggs/GoldenDrossa.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/CameraRig.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/OnEndAnim.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "Scenes/SceneAssets.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneFade.h"
#include "Scenes/SceneGameOver.h"
#include "Scenes/SceneSound.h"
#include "Scenes/SceneStyle.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/Scenes.h"
#include "engine/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Collider.h"
#include "engine/Space/LayerMask.h"
#include "engine/Space/ParticleSystem.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Timeline/PlayableDirector.h"
#include "engine/UI/Button.h"
#include "engine/UI/Color.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/ViewTable.h"

namespace Gloamwick::Scenes {

namespace {

using Level3::Player;

constexpr const char* kScene = "Level 3";

// ---- The night's tuning. A careful player pushes for three and a third
// minutes in all and spends the rest turning to Drossa and holding her off,
// so a won night lasts about four minutes.

// The door closes over 30 cm: "inch by inch" at the push speed below.
constexpr float kPushLength = 0.3f;
// 0.15 cm a second: 200 s of holding to shut the door.
constexpr float kPushSpeed = 0.15f;
// She waits half a minute before each appearance, as the level's default.
constexpr float kDrossaSpawn = 30.0f;
// From 7 m to 1 m in about 15 s (ln 7 x 100 / 13): time to hear her, turn
// twice and hold her in the light for her 3 s.
constexpr float kDrossaSpeed = 13.0f;
constexpr float kDrossaFlashed = 3.0f;
constexpr float kDrossaReach = 1.0f;
constexpr float kDrossaStep = 0.6f;
// A full charge lasts 10 s: enough for three repels' worth of light, but a
// repel breaks the flashlight anyway.
constexpr float kFlashBattery = 10.0f;
// Camera turns are quick, so a spawn can still be answered in time.
constexpr float kTurnClip = 0.5f;
constexpr float kRepelClip = 1.5f;
constexpr float kBreakClip = 0.6f;
constexpr float kJumpscare = 2.0f;
constexpr float kWinSound = 4.0f;

// ---- The room, in metres. The player sits at the origin facing the door
// (+z); the room lies behind (-z), its two sides at +x (Left) and -x (Right).
// Pushing moves the player along -x, towards the Right spawn, never off the
// line of sight of a view by more than the door's travel.
constexpr float kEyeHeight = 1.6f;
constexpr float kSpawnDistance = 7.0f;
// Her head is wide enough that a finger on the centre of the screen finds
// it at every point of the door's travel.
constexpr float kHeadRadius = 0.45f;
constexpr float kFrontYaw = 0.0f;
constexpr float kCenterYaw = 180.0f;
constexpr float kLeftYaw = 90.0f;
constexpr float kRightYaw = 270.0f;
// The cupcakes sit on shelves to either side of each view, clear of the
// middle of the screen where Drossa walks in.
constexpr float kCupcakeDistance = 4.0f;
constexpr float kCupcakeAside = 1.5f;
constexpr float kCupcakeHeight = 1.0f;

glm::vec3 Ahead(float yaw) { return engine::Euler({0.0f, yaw, 0.0f}) * engine::Vector3::forward; }
glm::vec3 RightOf(float yaw) { return engine::Euler({0.0f, yaw, 0.0f}) * engine::Vector3::right; }

engine::GameObject* Marker(const std::string& name, glm::vec3 at, float yaw = 0.0f) {
    auto* marker = engine::GameObject::Create(name);
    marker->transform()->SetPositionAndRotation(at, engine::Euler({0.0f, yaw, 0.0f}));
    return marker;
}

bool HoldsOrContains(const engine::GameObject* hidden, const engine::GameObject* object) {
    for (const engine::GameObject* g = object; g; g = g->parent())
        if (g == hidden) return true;
    return false;
}

// ---- The night's sections, in the order the builder makes them.

// The views the player turns between, and the turns from one to another.
struct View {
    const char* state;
    float yaw;
};
constexpr View kViews[] = {{"Front", kFrontYaw}, {"Center", kCenterYaw}, {"Left", kLeftYaw}, {"Right", kRightYaw}};
struct Turn {
    const char* trigger;
    const char* from;
    const char* to;
    float fromYaw;
    float toYaw;
};
constexpr Turn kTurns[] = {{"FrontToCenter", "Front", "Center", kFrontYaw, kCenterYaw},
                           {"CenterToFront", "Center", "Front", kCenterYaw, kFrontYaw},
                           {"CenterToLeft", "Center", "Left", kCenterYaw, kLeftYaw},
                           {"LeftToCenter", "Left", "Center", kLeftYaw, kCenterYaw},
                           {"CenterToRight", "Center", "Right", kCenterYaw, kRightYaw},
                           {"RightToCenter", "Right", "Center", kRightYaw, kCenterYaw}};

// The player and the camera rig that turns between the views; returns the
// camera's object, the player's eye.
engine::GameObject* BuildPlayer(Player* player) {
    auto* playerObject = player->gameObject();
    auto* cameraAnim = playerObject->AddComponent<engine::Animator>();
    cameraAnim->AddInteger("Holding");
    for (const auto& view : kViews) cameraAnim->AddState(view.state, 1.0f, true);
    auto* rig = playerObject->AddComponent<Level3::CameraRig>();
    for (const auto& turn : kTurns) {
        cameraAnim->AddTrigger(turn.trigger);
        cameraAnim->AddState(turn.trigger, kTurnClip);
        cameraAnim->AddEvent(turn.trigger, kTurnClip, "FinishAnim");
        cameraAnim->AddTransition({turn.from, turn.trigger, {{engine::AnimatorConditionMode::If, turn.trigger}}});
        engine::AnimatorTransition settle{turn.trigger, turn.to, {}};
        settle.hasExitTime = true;
        cameraAnim->AddTransition(settle);
        rig->turns.push_back({turn.trigger, turn.fromYaw, turn.toYaw});
    }
    for (const auto& view : kViews) rig->views.push_back({view.state, view.yaw});

    auto* pivot = engine::GameObject::Create("Camera Pivot", playerObject);
    pivot->transform()->SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    auto* cameraObject = engine::GameObject::Create("Main Camera", pivot);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    rig->animator = cameraAnim;
    rig->pivot = pivot;

    player->cameraAnim = cameraAnim;
    player->wish = Clip("Wish", 0.4f);
    player->wosh = Clip("Wosh", 0.4f);
    player->mobileOffsetPercentage = 0;
    for (const auto& turn : kTurns) Require(cameraAnim->HasState(turn.trigger), kScene, turn.trigger);
    return cameraObject;
}

// The flashlight in the player's hand, held low and to the right, so its
// beam crosses the middle of the view.
void BuildFlashlight(Player* player, engine::GameObject* eye, const Level3Tuning& tuning) {
    auto* hand = engine::GameObject::Create("Flashlight", eye);
    hand->transform()->SetLocalPosition({0.1f, -0.1f, 0.2f});
    auto* flashlightAnim = hand->AddComponent<engine::Animator>();
    flashlightAnim->AddInteger("Flashing");
    flashlightAnim->AddState("Idle", 1.0f, true);
    flashlightAnim->AddState("Lit", 1.0f, true);
    flashlightAnim->AddState("Break Flashlight", kBreakClip);
    flashlightAnim->AddTransition({"Idle", "Lit", {{engine::AnimatorConditionMode::Equals, "Flashing", 1.0f}}});
    flashlightAnim->AddTransition({"Lit", "Idle", {{engine::AnimatorConditionMode::Equals, "Flashing", 0.0f}}});
    engine::AnimatorTransition mended{"Break Flashlight", "Idle", {}};
    mended.hasExitTime = true;
    flashlightAnim->AddTransition(mended);
    auto* beam = engine::GameObject::Create("Flashlight Beam", hand);
    beam->SetActive(false);
    auto* sparks = engine::GameObject::Create("Flashlight Sparks", hand)->AddComponent<engine::ParticleSystem>();
    sparks->loop = false;
    sparks->duration = 1.0f;

    player->flashlightAnim = flashlightAnim;
    player->flashlight = beam;
    player->flashlightParticles = sparks;
    player->flashZap = Clip("Flashlight Zap", 0.8f);
    player->flashBreak = Clip("Flashlight Break", 0.6f);
    player->lightOn = Clip("Light On", 0.2f);
    player->lightOff = Clip("Light Off", 0.2f);
    player->maxFlashBattery = tuning.flashBattery;
    Require(player->maxFlashBattery > 0.0f, kScene, "the flashlight's capacity must be above 0");
    Require(flashlightAnim->HasState("Break Flashlight"), kScene, "the flashlight's state Break Flashlight");
}

// The door the player pushes shut, heard from where it is, and the point
// the push ends at.
void BuildDoor(Player* player, const Level3Tuning& tuning) {
    auto* doorObject = engine::GameObject::Create("Door");
    doorObject->transform()->SetPosition({0.0f, 0.0f, 0.8f});
    auto* doorAnim = doorObject->AddComponent<engine::Animator>();
    doorAnim->AddInteger("Holding");
    doorAnim->AddState("Ajar", 1.0f, true);
    auto* doorLoop = doorObject->AddComponent<engine::AudioSource>();
    doorLoop->clip = Clip("Door Push Loop", 2.0f);
    doorLoop->loop = true;
    doorLoop->SetVolume(SoundVolume("Door Push Loop"));
    // Heard from the door, wherever the player faces.
    doorLoop->SetSpatialBlend(1.0f);
    doorLoop->SetDistances(kEyeHeight * 2.0f, 50.0f);
    auto* endPoint = Marker("End Game Point", engine::Vector3::left * tuning.pushLength);

    player->doorAnim = doorAnim;
    player->openDoorLoop = doorLoop;
    player->endGamePoint = endPoint;
    player->speed = tuning.pushSpeed;
    Require(engine::Distance(player->transform()->position(), endPoint->transform()->position()) > 0.0f, kScene,
            "the end point of the push lies at the start position");
    Require(player->speed > 0.0f, kScene, "the push speed must be above 0");
}

// Drossa: her system, her body with its animator, head, model and smoke, her
// director and the distortion heard while she is held in the light.
Level3::Drossa* BuildDrossa(Player* player, const Level3Tuning& tuning, int headLayer) {
    auto* drossa = engine::GameObject::Create("Drossa System")->AddComponent<Level3::Drossa>();
    auto* body = engine::GameObject::Create("Drossa");
    auto* animBody = body->AddComponent<engine::Animator>();
    animBody->AddBool("Flashing");
    animBody->AddBool("Walking");
    animBody->AddFloat("TimeFlashed");
    animBody->AddState("Idle", 1.0f, true);
    animBody->AddState("Walking", 1.0f, true);
    animBody->AddState("Flashing", 1.0f, true);
    animBody->AddState("Flashed", kRepelClip);
    // The repelled animation's last frame sends her away, through the relay
    // on her model's object.
    animBody->AddEvent("Flashed", kRepelClip, "OnFinishAnim");
    for (const char* from : {"Idle", "Flashing"})
        animBody->AddTransition(
            {from,
             "Walking",
             {{engine::AnimatorConditionMode::If, "Walking"}, {engine::AnimatorConditionMode::IfNot, "Flashing"}}});
    for (const char* from : {"Idle", "Walking"})
        animBody->AddTransition({from, "Flashing", {{engine::AnimatorConditionMode::If, "Flashing"}}});
    engine::AnimatorTransition gone{"Flashed", "Idle", {}};
    gone.hasExitTime = true;
    animBody->AddTransition(gone);
    auto* relay = body->AddComponent<Level3::OnEndAnim>();
    relay->onFinish.AddCall(drossa, "UnSpawn");
    auto* head = engine::GameObject::Create("Drossa Head", body);
    head->transform()->SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    head->layer = headLayer;
    head->AddComponent<engine::SphereCollider>()->radius = kHeadRadius;
    auto* model = engine::GameObject::Create("Drossa Model", body)->AddComponent<engine::Renderer>();
    auto* smoke = engine::GameObject::Create("Drossa Smoke", body)->AddComponent<engine::ParticleSystem>();
    smoke->loop = false;
    smoke->duration = kRepelClip;
    auto* director = Director("Drossa");
    director->extrapolationMode = engine::DirectorWrapMode::Hold;
    auto* distortion = engine::GameObject::Create("Drossa Distortion")->AddComponent<engine::AudioSource>();
    distortion->clip = Clip("Distortion", 4.0f);
    distortion->loop = true;

    drossa->maxTimeSpawn = tuning.drossaSpawn;
    drossa->maxTimeFlashed = kDrossaFlashed;
    drossa->speed = tuning.drossaSpeed;
    drossa->minDistance = tuning.drossaReach;
    drossa->MaxTimeStep = kDrossaStep;
    drossa->player = player->gameObject();
    drossa->drossa = body;
    drossa->drossaParticles = smoke;
    drossa->animBody = animBody;
    drossa->drossaDirector = director;
    drossa->jumpscareFrontClip = Timeline("Drossa Jumpscare Front", kJumpscare);
    drossa->jumpscareCenterClip = Timeline("Drossa Jumpscare Center", kJumpscare);
    drossa->distorsionFlashed = distortion;
    drossa->steps = {Clip("Drossa Step 1", 0.4f), Clip("Drossa Step 2", 0.4f), Clip("Drossa Step 3", 0.4f),
                     Clip("Drossa Step 4", 0.4f)};
    drossa->playerController = player;
    drossa->skinChanger.lods = {model};
    drossa->skinChanger.skins = {{"Default", {Material("Drossa")}},
                                 {"Gold", {Material("Drossa Gold", {"_MainTex", "_EmissionMap"})}}};
    player->drossaSystem = drossa;
    Require(drossa->minDistance > 0.0f, kScene, "Drossa's minDistance must be above 0");
    Require(!drossa->steps.empty(), kScene, "Drossa needs her footsteps");
    Require(animBody->HasState("Flashed"), kScene, "Drossa's state Flashed");
    return drossa;
}

// Her spots: hidden out of the room, and one to walk in from in each view
// behind the player, facing him on the middle line of its view.
void BuildSpawnPoints(Level3::Drossa* drossa) {
    const glm::vec3 eye{0.0f, 0.0f, 0.0f};
    auto* spNone = Marker("SP_None", {0.0f, 0.0f, -40.0f});
    drossa->SP_None = spNone;
    drossa->SP_Center = Marker("SP_Center", eye + Ahead(kCenterYaw) * kSpawnDistance, kCenterYaw + 180.0f);
    drossa->SP_Left = Marker("SP_Left", eye + Ahead(kLeftYaw) * kSpawnDistance, kLeftYaw + 180.0f);
    drossa->SP_Right = Marker("SP_Right", eye + Ahead(kRightYaw) * kSpawnDistance, kRightYaw + 180.0f);
    drossa->drossa->transform()->SetPosition(spNone->transform()->position());
    Require(engine::Distance(spNone->transform()->position(), drossa->player->transform()->position()) >
                drossa->minDistance,
            kScene, "Drossa's hidden spot lies within her reach of the player");
}

// The cupcakes, two in each view the flashlight reaches.
std::vector<Level3::Cupcake*> BuildCupcakes(Level3::Drossa* drossa, int cupcakeLayer) {
    auto* golden = engine::GameObject::Create("Golden Drossa")->AddComponent<Level3::GoldenDrossa>();
    golden->drossaSystem = drossa;
    golden->easterEggFinished = Clip("Cupcakes Complete", 3.0f);
    golden->flashedCupcake = Clip("Cupcake Collected", 0.5f);
    std::vector<Level3::Cupcake*> cupcakes;
    for (float yaw : {kCenterYaw, kLeftYaw, kRightYaw}) {
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 at = Ahead(yaw) * kCupcakeDistance + RightOf(yaw) * (side * kCupcakeAside) +
                                 glm::vec3(0.0f, kCupcakeHeight, 0.0f);
            auto* object = engine::GameObject::Create("Cupcake " + std::to_string(cupcakes.size() + 1));
            object->transform()->SetPosition(at);
            object->layer = cupcakeLayer;
            object->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
            auto* cupcake = object->AddComponent<Level3::Cupcake>();
            cupcake->goldenDrossa = golden;
            cupcake->animator = object->AddComponent<engine::Animator>();
            cupcake->animator->AddState("Idle", 1.0f, true);
            cupcakes.push_back(cupcake);
        }
    }
    Require(static_cast<int>(cupcakes.size()) >= Level3::GoldenDrossa::kCupcakesNeeded, kScene,
            "the secret needs at least five cupcakes");
    return cupcakes;
}

// The player's controls, one set per view, the push with the door's
// progress, and the battery bar.
engine::GameObject* BuildControls(engine::GameObject* canvas, Player* player) {
    auto* ui = FullScreen(canvas, "Player UI");
    auto* uiFront = engine::GameObject::Create("Front Controls", ui);
    auto* uiCenter = engine::GameObject::Create("Center Controls", ui);
    auto* uiLeft = engine::GameObject::Create("Left Controls", ui);
    auto* uiRight = engine::GameObject::Create("Right Controls", ui);
    const glm::vec2 back{0.0f, -470.0f};
    BindMove(Captioned(MakeButton(uiFront, "To Center", back, ""), "b_back"), player, Player::State::Center);
    BindMove(Captioned(MakeButton(uiCenter, "To Front", back, ""), "l3_to_door"), player, Player::State::Front);
    BindMove(MakeButton(uiCenter, "To Left", {-820.0f, 0.0f}, "<", {220.0f, 300.0f}), player, Player::State::Left);
    BindMove(MakeButton(uiCenter, "To Right", {820.0f, 0.0f}, ">", {220.0f, 300.0f}), player, Player::State::Right);
    BindMove(MakeButton(uiLeft, "To Center", {820.0f, 0.0f}, ">", {220.0f, 300.0f}), player, Player::State::Center);
    BindMove(MakeButton(uiRight, "To Center", {-820.0f, 0.0f}, "<", {220.0f, 300.0f}), player, Player::State::Center);

    auto* push = Captioned(MakeButton(uiFront, "Push", {0.0f, -200.0f}, "", {420.0f, 160.0f}), "l3_push");
    auto* pushTrigger = push->gameObject()->AddComponent<engine::EventTrigger>();
    pushTrigger->onPointerDown.AddCall(player, "Holding");
    pushTrigger->onPointerUp.AddCall(player, "UnHolding");
    auto* progressFill = MakeBar(uiFront, "Door Progress Back", {80.0f, 390.0f}, {800.0f, 32.0f}, "l3_door_progress");
    progressFill->SetFillAmount(0.0f);
    // Shows the push; the player cannot drag it.
    auto* progress = Place(engine::GameObject::Create("Door Progress", uiFront), {80.0f, 390.0f}, {800.0f, 32.0f})
                         ->AddComponent<engine::Slider>();
    progress->interactable = false;
    progress->fillImage = progressFill;
    progress->SetRange(0.0f, 100.0f);
    progress->SetValueWithoutNotify(0.0f);

    auto* uiBattery = engine::GameObject::Create("Battery", ui);
    auto* battery = MakeBar(uiBattery, "Battery Back", {760.0f, 460.0f}, {260.0f, 50.0f}, "l3_battery");
    battery->SetFillAmount(1.0f);

    // At the door, without a finished move: only the door's controls show.
    uiCenter->SetActive(false);
    uiLeft->SetActive(false);
    uiRight->SetActive(false);
    uiBattery->SetActive(false);

    player->UIFront = uiFront;
    player->UICenter = uiCenter;
    player->UILeft = uiLeft;
    player->UIRight = uiRight;
    player->UIBattery = uiBattery;
    player->batteryImage = battery;
    player->batteryImageFill = battery;
    player->progressBar = progress;
    return ui;
}

// The controller, and what it hides when the night ends.
Level3::GameController* BuildController(Player* player, Level3::Drossa* drossa, engine::GameObject* ui,
                                        const Level3Tuning& tuning) {
    auto* controllerObject = engine::GameObject::Create("GameController");
    auto* game = controllerObject->AddComponent<Level3::GameController>();
    game->winSound = Clip("Win", kWinSound);
    game->disableOnGameOver = {ui};
    for (const auto& name : tuning.alsoHiddenAtEnd) {
        // This scene's own objects first: another build's may share the name.
        engine::GameObject* extra = nullptr;
        for (engine::GameObject* own :
             {controllerObject, drossa->gameObject(), drossa->drossa.get(), player->gameObject(), ui})
            if (!extra && own->name() == name) extra = own;
        if (!extra) extra = engine::GameObject::Find(name);
        game->disableOnGameOver.push_back(extra);
    }
    player->gameController = game;
    drossa->gameController = game;
    for (const auto& object : game->disableOnGameOver) {
        Require(static_cast<bool>(object), kScene, "an empty entry in disableOnGameOver");
        Require(!HoldsOrContains(object.get(), controllerObject), kScene,
                "disableOnGameOver would hide the controller, whose win sequence runs on after the end");
        Require(!HoldsOrContains(object.get(), drossa->gameObject()), kScene,
                "disableOnGameOver would hide Drossa, whose attack runs on after the end");
    }
    return game;
}

// What a window's view of the room draws from.
void BuildNightView(Level3::GameController* game, engine::GameObject* eye, Player* player, Level3::Drossa* drossa,
                    const std::vector<Level3::Cupcake*>& cupcakes) {
    auto* view = game->gameObject()->AddComponent<engine::ViewTable>();
    view->view = "Night";
    view->objects = {{"Eye", eye},
                     {"Beam", player->flashlight},
                     {"Drossa", drossa->drossa},
                     {"Drossa Head", drossa->drossa->FindChild("Drossa Head")}};
    for (Level3::Cupcake* cupcake : cupcakes) view->objects[cupcake->gameObject()->name()] = cupcake->gameObject();
    const engine::Ref<Player> sitter(player);
    const engine::Ref<Level3::Drossa> enemy(drossa);
    view->values["view"] = [sitter] { return sitter ? static_cast<int>(sitter->state) : 0; };
    view->values["turning"] = [sitter] { return sitter && sitter->busy ? 1 : 0; };
    view->values["door"] = [bar = player->progressBar] { return bar ? static_cast<int>(bar->value()) : 0; };
    // Out of her hiding spot she is in the room, walking in or driven back.
    view->values["drossaOut"] = [enemy] {
        return enemy && enemy->drossa && enemy->SP_None &&
                       engine::Distance(enemy->drossa->transform()->position(),
                                        enemy->SP_None->transform()->position()) > 0.01f
                   ? 1
                   : 0;
    };
    view->values["caught"] = [enemy] {
        return enemy && enemy->drossa && enemy->player &&
                       engine::Distance(enemy->drossa->transform()->position(),
                                        enemy->player->transform()->position()) <= enemy->minDistance
                   ? 1
                   : 0;
    };
    view->values["drossaGold"] = [enemy] {
        return enemy && enemy->drossaSkin == Level3::Drossa::DrossaSkin::Gold ? 1 : 0;
    };
}

}  // namespace

Level3Tuning Level3Tuning::Game() {
    return {kPushLength, kPushSpeed, kDrossaSpawn, kDrossaSpeed, kDrossaReach, kFlashBattery, {}};
}

void BuildLevel3() { BuildLevel3(Level3Tuning::Game()); }

// "Level 3": the last night. Update order is the creation order: player,
// Drossa, cupcakes.
void BuildLevel3(const Level3Tuning& tuning) {
    BuildEventSystem();
    const int headLayer = engine::LayerMask::Register("Drossa Head");
    const int cupcakeLayer = engine::LayerMask::Register("Cupcake");
    Require(headLayer >= 0 && cupcakeLayer >= 0, kScene, "the physics layers");
    auto* canvas = engine::GameObject::Create("Canvas");

    auto* player = engine::GameObject::Create("Player")->AddComponent<Player>();
    auto* eye = BuildPlayer(player);
    BuildFlashlight(player, eye, tuning);
    BuildDoor(player, tuning);
    auto* drossa = BuildDrossa(player, tuning, headLayer);
    // The house's own air, under Drossa's steps.
    BuildLoop("House Ambience", 12.0f);
    BuildSpawnPoints(drossa);
    const auto cupcakes = BuildCupcakes(drossa, cupcakeLayer);
    auto* ui = BuildControls(canvas, player);
    auto* game = BuildController(player, drossa, ui, tuning);
    BuildNightView(game, eye, player, drossa, cupcakes);

    // ---- What every level holds, over everything else, the overlay last.
    BuildKeyExit(canvas);
    BuildStaticGameOver(canvas, {"ht_drossa_lvl3"});
    BuildFadeSystem(canvas, FadeSystem::PlayOnStart::FadeOut);
}

}  // namespace Gloamwick::Scenes

/*
 * Moves one enemy through a cycle: away on a timer, placed at a random side the player is not
 * facing, then walking at the player until she is close enough to attack. Steady light stops her
 * walk and fills a timer; when it is full she is repelled and breaks the flashlight. Update runs
 * the cycle until the game is over, testing the distance before anything else. UnSpawn then puts
 * her away and clears what the light left behind.
 */
#include "Levels/Level3/Enemies/Drossa.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <glm/glm.hpp>

#include "Core/Managers/SettingsManager.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/Random.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "engine/Time.h"

namespace Level3 {

namespace {

constexpr float kStepVolume = 0.05f;
// The distortion swells towards full volume at this rate while she is lit.
constexpr float kDistortionRise = 2.0f;
// Centre 34 in 100, Left 33, Right 33.
constexpr int kCenterBelow = 34;
constexpr int kLeftBelow = 67;
constexpr const char* kLevelScene = "Level 3";
constexpr const char* kDiedBy = "db_drossa";
constexpr const char* kHint = "ht_drossa_lvl3";

bool IsDevVersion() {
    auto settings = SettingsManager::Instance();
    // With no settings object this is false, so her position is not logged.
    return settings && settings->isDevVersion();
}

}  // namespace

// The spawn draw compares these names with those of the player's states, so changing one changes
// where she may appear.
const char* ToString(Drossa::State state) {
    switch (state) {
        case Drossa::State::None: return "None";
        case Drossa::State::Center: return "Center";
        case Drossa::State::Left: return "Left";
        case Drossa::State::Right: return "Right";
    }
    return "None";
}

const char* ToString(Drossa::DrossaSkin skin) { return skin == Drossa::DrossaSkin::Gold ? "Gold" : "Default"; }

void Drossa::RegisterOperations() {
    engine::RegisterOperation<Drossa>("UnSpawn", &Drossa::UnSpawn);
    engine::RegisterOperation<Drossa>("Flashed", &Drossa::Flashed);
    engine::RegisterOperation<Drossa>("UnFlashed", &Drossa::UnFlashed);
}

void Drossa::Start() {
    skinChanger.SetBody(drossa.get());
    skinChanger.ChangeSkin(ToString(drossaSkin));
}

void Drossa::ChangeSkin(DrossaSkin newSkin) {
    drossaSkin = newSkin;
    skinChanger.ChangeSkin(ToString(drossaSkin));
}

void Drossa::Update() {
    if (!gameController->gameOver) DrossaSystem();
}

engine::GameObject* Drossa::SpawnPoint(State side) const {
    switch (side) {
        case State::Center: return SP_Center.get();
        case State::Left: return SP_Left.get();
        case State::Right: return SP_Right.get();
        case State::None: break;
    }
    return SP_None.get();
}

void Drossa::DrossaSystem() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* body = drossa->transform();
    const glm::vec3 target = player->transform()->position();

    // In every state: even a repelled Drossa standing too close attacks.
    if (engine::Distance(body->position(), target) <= minDistance) {
        // The level is ended before the routine starts, so that Update's gameOver check can keep
        // the next frame from starting another jumpscare.
        gameController->GameOver();
        StartCoroutine(Jumpscare());
        return;
    }

    if (state == State::None) {
        if (distorsionFlashed->isPlaying()) distorsionFlashed->Stop();
        if (timeSpawn < maxTimeSpawn) {
            // Counts up and returns, so light has no effect on her while she is away.
            timeSpawn += dt;
            return;
        }
        timeSpawn = 0.0f;

        // Never in the view the player is looking at; from Front every side
        // is out of sight, so the first draw stands.
        State side = State::None;
        do {
            const int r = engine::Random::Range(0, 100);
            // A draw of 20 gives Center, 34 Left and 67 Right. If the player looks at Center, the
            // 20 is thrown away and drawn again, which leaves Left and Right equally likely.
            side = r < kCenterBelow ? State::Center : r < kLeftBelow ? State::Left : State::Right;
        } while (std::strcmp(ToString(side), ToString(playerController->state)) == 0);

        state = side;
        const engine::Transform* spawn = SpawnPoint(side)->transform();
        // She only takes her place in this frame; walking and the light count start on the next.
        body->SetPositionAndRotation(spawn->position(), spawn->rotation());
        if (IsDevVersion()) engine::Debug::Log(std::string("Drossa's position: ") + ToString(side));
        return;
    }

    if (flashed) {
        animBody->SetBool("Flashing", true);
        animBody->SetBool("Walking", false);
        if (timeFlashed < maxTimeFlashed) {
            if (!distorsionFlashed->isPlaying()) {
                distorsionFlashed->SetVolume(0.0f);
                distorsionFlashed->Play();
            }
            const float volume = distorsionFlashed->volume();
            // Closes a share of the gap to 1: at dt = 0.02 the share is 0.04, so 0.5 becomes 0.52.
            // The clamp keeps a long frame from overshooting.
            distorsionFlashed->SetVolume(volume + (1.0f - volume) * std::clamp(dt * kDistortionRise, 0.0f, 1.0f));
            timeFlashed += dt;
            // Comes to timeFlashed / maxTimeFlashed, so 1 second out of 2 gives 0.5.
            animBody->SetFloat("TimeFlashed", timeFlashed * 100.0f / maxTimeFlashed / 100.0f);
            return;
        }
        // Held long enough: she is driven back, and takes the flashlight
        // with her. She stands where she is until her animation sends her
        // away through UnSpawn.
        distorsionFlashed->Stop();
        drossaParticles->Stop();
        animBody->Play("Flashed", 0);
        drossaParticles->Play();
        playerController->BreakFlash();
        // The spawn wait starts now, while the animation still plays, so maxTimeSpawn must outlast
        // it: a later UnSpawn would send a newly placed Drossa away again.
        state = State::None;
        return;
    }

    // The light must be unbroken: any dark frame starts the count again.
    if (timeFlashed > 0.0f) timeFlashed = 0.0f;
    if (distorsionFlashed->isPlaying()) distorsionFlashed->Stop();
    animBody->SetBool("Flashing", false);
    animBody->SetBool("Walking", true);
    body->LookAt(target);

    if (timeNextStep > 0.0f) {
        timeNextStep -= dt;
    } else {
        timeNextStep = MaxTimeStep;
        if (!steps.empty()) {
            if (auto sound = SingleSound2D::Instance())
                sound->Play(steps[static_cast<std::size_t>(stepIndex)], kStepVolume);
            stepIndex += 1;
            // The clips play in order and wrap round: with 3 clips the index runs 0, 1, 2, 0.
            if (stepIndex > static_cast<int>(steps.size()) - 1) stepIndex = 0;
        }
    }

    // Each frame covers a share of the distance left, so she slows as she nears: with speed 50 and
    // dt = 0.02 the share is 0.01, which is 0.1 units from 10 away but 0.05 from 5. It is
    // minDistance that decides when she has arrived.
    body->SetPosition(engine::Lerp(body->position(), target, std::clamp(dt * speed / 100.0f, 0.0f, 1.0f)));
}

engine::Routine Drossa::Jumpscare() {
    drossaDirector->Stop();
    const bool atDoor = playerController->state == Player::State::Front;
    // The clip follows the player's state at the moment of the attack; every state but Front
    // shares the centre one.
    drossaDirector->playableAsset = atDoor ? jumpscareFrontClip : jumpscareCenterClip;
    skinChanger.EnableEmissives();
    const float duration =
        drossaDirector->playableAsset ? static_cast<float>(drossaDirector->playableAsset->duration()) : 0.0f;
    drossaDirector->Play();
    co_await engine::WaitForSeconds(duration);

    if (auto screen = StaticGameOver::Instance())
        screen->Play(kLevelScene, kDiedBy, kHint);
    else
        engine::Debug::LogError("Drossa: no game-over screen in the scene, the level stays ended");
}

void Drossa::UnSpawn() {
    animBody->SetBool("Walking", false);
    animBody->SetBool("Flashing", false);
    animBody->SetFloat("TimeFlashed", 0.0f);
    timeFlashed = 0.0f;
    // With the step clock at 0, a step is due on the first walking frame of her next visit.
    timeNextStep = 0.0f;
    state = State::None;
    // SP_None has to lie farther than minDistance from the player, since the distance test also
    // runs while she is away.
    drossa->transform()->SetPosition(SP_None->transform()->position());
    // Cleared so that her next visit does not begin lit.
    flashed = false;
}

}  // namespace Level3

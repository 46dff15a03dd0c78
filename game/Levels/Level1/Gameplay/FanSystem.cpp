/*
 * Keeps a sound source and an animator flag in step with one on/off state, flipped by the toggle
 * that both button entries end in. The end of the level uses a separate path that switches
 * everything off.
 */
#include "Levels/Level1/Gameplay/FanSystem.h"

#include "Core/Managers/GPGSManager.h"
#include "engine/Operations.h"

namespace Gloamwick::Level1 {

namespace {
constexpr float kClickVolume = 0.5f;
constexpr const char* kNoMoreFans = "No More Fans";
}  // namespace

void FanSystem::RegisterOperations() {
    engine::RegisterOperation<FanSystem>("Power", &FanSystem::Power);
    engine::RegisterOperation<FanSystem>("PowerNoTophy", &FanSystem::PowerNoTophy);
    engine::RegisterOperation<FanSystem>("ForcePowerOff", &FanSystem::ForcePowerOff);
}

void FanSystem::Power() {
    if (auto gpgs = GPGSManager::Instance()) gpgs->UnlockAchievement(kNoMoreFans);
    PowerNoTophy();
}

void FanSystem::PowerNoTophy() {
    if (!interactable) return;
    _enabled = !_enabled;
    if (output) output->PlayOneShot(clickSound, kClickVolume);
    if (anim) anim->SetBool("Enabled", _enabled);
    if (!output) return;
    if (_enabled)
        output->Play();
    else
        output->Stop();
}

// Clearing interactable is what makes this final: nothing in the class sets it again, so later
// presses no longer toggle the fan.
void FanSystem::ForcePowerOff() {
    _enabled = false;
    interactable = false;
    if (anim) anim->SetBool("Enabled", false);
    if (output) output->Stop();
}

}  // namespace Gloamwick::Level1

/*
 * Plays a clip once at start if asked, or on each bound call to Play. Both paths fall back on
 * FindOwnAnimation when no player is set, and it stores what it finds, so later calls skip the
 * search.
 */
#include "Core/Others/PlayAnimation.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Operations.h"

void PlayAnimation::RegisterOperations() { engine::RegisterOperation<PlayAnimation>("Play", &PlayAnimation::Play); }

void PlayAnimation::Start() {
    if (!PlayOnAwake) return;
    if (!anim) {
        engine::Debug::Log("No animation assigned to \"" + gameObject()->name() +
                           "\". Using animation on GameObject instead.");
        // The failed lookup has already logged its error, so the start just ends.
        if (!FindOwnAnimation()) return;
    }
    if (animName.empty())
        anim->Play();
    else
        anim->Play(animName);
}

void PlayAnimation::Play(const std::string& name) {
    if (!anim && !FindOwnAnimation()) return;
    anim->Play(name);
}

bool PlayAnimation::FindOwnAnimation() {
    anim = GetComponent<engine::Animation>();
    if (anim) return true;
    engine::Debug::LogError("PlayAnimation: no Animation on \"" + gameObject()->name() + "\"");
    return false;
}

void PlayAnimation::BindPlay(engine::SceneEvent& event, std::string name) {
    event.AddCall(this, "Play", std::move(name));
}

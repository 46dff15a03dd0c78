/*
 * Tracks whether an effect plays and how far into its run it is. Play and Stop reach either this
 * system alone or those on its object and below, while Update moves the clock.
 */
#include "engine/Space/ParticleSystem.h"

#include <cmath>

#include "engine/Time.h"

namespace engine {
namespace {

template <class Call>
void Visit(GameObject* object, Call& call) {
    if (!object || !object->IsAlive()) return;
    for (ParticleSystem* p : object->GetComponents<ParticleSystem>()) call(*p);
    for (GameObject* child : object->children()) Visit(child, call);
}

}  // namespace

template <class Call>
void ParticleSystem::ForEach(bool withChildren, Call call) {
    if (!withChildren) {
        call(*this);
        return;
    }
    // Starts at the object itself, so this system and others beside it are included.
    Visit(gameObject(), call);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = true;
        p.time_ = 0.0f;
        ++p.playCount_;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ < duration) return;
    if (!loop) {
        playing_ = false;
        time_ = duration;
        return;
    }
    // The remainder carries the overshoot into the next run: 5.2 seconds of 5 continues at 0.2.
    time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
}

}  // namespace engine

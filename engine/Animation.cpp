/*
 * Keeps a list of uniquely named clips and runs one of them at a time on a single clock, calling
 * the object's operations as events come due. A clip must be added before an event or Play can
 * refer to it, since each call looks its name up at once. Play and Stop set the current index,
 * restart or halt the clock and change the generation count, which Update compares while events
 * run.
 */
#include "engine/Animation.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/Time.h"

namespace engine {
namespace {
// currentClip returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoClip;
}

int Animation::ClipIndex(const std::string& name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animation::AddClip(const std::string& name, float lengthSeconds, bool loop) {
    if (ClipIndex(name) >= 0) {
        Debug::LogWarning("Animation clip '" + name + "' already exists");
        return;
    }
    // A negative length is stored as 0, so -2 gives a clip of no duration.
    clips_.push_back({name, std::max(0.0f, lengthSeconds), loop, {}});
    if (clip.empty()) clip = name;
}

void Animation::AddEvent(const std::string& clipName, float timeSeconds, const std::string& operationName,
                         std::optional<std::string> argument) {
    const int c = ClipIndex(clipName);
    if (c < 0) {
        Debug::LogWarning("Animation event " + operationName + ": clip '" + clipName + "' could not be found");
        return;
    }
    Clip& target = clips_[static_cast<std::size_t>(c)];
    // Written as a negated range test so that a NaN time is refused too. Both ends count: a 2 s
    // clip takes events at 0 and at 2.
    if (!(timeSeconds >= 0.0f && timeSeconds <= target.length)) {
        Debug::LogWarning("Animation event " + operationName + " at " + std::to_string(timeSeconds) +
                          " s lies outside clip '" + clipName + "'");
        return;
    }
    target.events.push_back({timeSeconds, operationName, std::move(argument)});
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& clipName) {
    const int c = ClipIndex(clipName);
    if (c < 0) {
        Debug::LogWarning("The animation state " + clipName + " could not be played because it couldn't be found!");
        return false;
    }
    const Clip& chosen = clips_[static_cast<std::size_t>(c)];
    current_ = c;
    clock_.Start(chosen.length, chosen.loop, 0.0);
    // Played during this frame, the clip has had none of its time yet.
    playedFrame_ = Time::frameCount();
    ++generation_;
    return true;
}

void Animation::Stop() {
    current_ = -1;
    clock_.Stop();
    ++generation_;
}

void Animation::Stop(const std::string& clipName) {
    // A clip that ran to its end is still the current one, so naming it here clears it too.
    if (current_ >= 0 && clips_[static_cast<std::size_t>(current_)].name == clipName) Stop();
}

bool Animation::IsPlaying(const std::string& clipName) const { return isPlaying() && currentClip() == clipName; }

const std::string& Animation::currentClip() const {
    return current_ >= 0 ? clips_[static_cast<std::size_t>(current_)].name : kNoClip;
}

bool Animation::HasClip(const std::string& name) const { return ClipIndex(name) >= 0; }

float Animation::ClipLength(const std::string& name) const {
    const int c = ClipIndex(name);
    if (c < 0) {
        Debug::LogWarning("Animation clip '" + name + "' could not be found");
        return 0.0f;
    }
    return clips_[static_cast<std::size_t>(c)].length;
}

void Animation::Start() {
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::Update() {
    // A clip played in frame 12 is skipped for the rest of that frame and first advances in frame
    // 13.
    if (current_ < 0 || playedFrame_ == Time::frameCount()) return;
    const unsigned generation = generation_;
    // An event may destroy this component or call Play or Stop. self is tested first, so
    // generation_ is not read once the component is gone.
    const Ref<Animation> self(this);
    clock_.Advance(Time::deltaTime(), clips_[static_cast<std::size_t>(current_)].events,
                   [&](const detail::ClipEvent& event) {
                       InvokeOnObject(gameObject(), event.operation, event.argument ? &*event.argument : nullptr);
                       return self && generation_ == generation;
                   });
}

}  // namespace engine

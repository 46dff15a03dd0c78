#pragma once
// The simple clip player: named clips of known lengths played one at a time,
// with animation events that call the object's operations by name
// (engine/Operations.h), as the animator's do.

#include <optional>
#include <string>
#include <vector>

#include "engine/ClipClock.h"
#include "engine/GameObject.h"

namespace engine {

class Animation : public Behaviour {
public:
    // The default clip, played by Play() and, when playAutomatically is set,
    // when the component starts. The first clip added becomes it when empty.
    std::string clip;
    bool playAutomatically = true;

    // ---- Set up by the scene builder.
    void AddClip(const std::string& name, float lengthSeconds, bool loop = false);
    // An event at 0..length seconds of the clip; outside that range, or on an
    // unknown clip, a warning and nothing is added.
    void AddEvent(const std::string& clipName, float timeSeconds, const std::string& operationName,
                  std::optional<std::string> argument = std::nullopt);

    // From the clip's start, even when it is playing already; the clock
    // starts with the next frame's update. False (with a warning) when there
    // is no such clip, and then nothing changes.
    bool Play();
    bool Play(const std::string& clipName);
    // Nothing plays afterwards and no more events fire.
    void Stop();
    void Stop(const std::string& clipName);

    // A clip is on and has not reached its end (a looping one never does).
    bool isPlaying() const { return clock_.playing(); }
    bool IsPlaying(const std::string& clipName) const;
    // Empty when nothing was played or after Stop.
    const std::string& currentClip() const;
    // Seconds into the current clip's first pass (looping clips keep counting).
    float time() const { return static_cast<float>(clock_.elapsed()); }
    bool HasClip(const std::string& name) const;
    // 0 with a warning for an unknown clip.
    float ClipLength(const std::string& name) const;

    void Start() override;
    void Update() override;

private:
    struct Clip {
        std::string name;
        float length;
        bool loop;
        std::vector<detail::ClipEvent> events;
    };
    int ClipIndex(const std::string& name) const;

    std::vector<Clip> clips_;
    int current_ = -1;
    detail::ClipClock clock_;
    int playedFrame_ = -1;
    unsigned generation_ = 0;  // bumped by every Play and Stop, so a pass can tell it was cut short
};

}  // namespace engine

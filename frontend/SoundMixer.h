#pragma once
// The game's sound: every audio source that plays, every attack sequence and
// every video with a sound track, heard at its volume through the master
// mixer. The mix is made on the game clock, a frame's worth of samples for
// each frame, so a recording of a headless run holds what a window plays.
// The mixing itself knows nothing of SDL.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "frontend/Voice.h"

namespace frontend {

class ClipPreparer;

// The two channels' gains of a sound of `gain` at `pan`: equal power, so a
// sound keeps its loudness as it moves (both channels at `gain` in the
// middle, sqrt(2) times it in one alone).
std::pair<float, float> PanGains(float gain, float pan);

class SoundMixer {
public:
    // The mix never goes above this (-1 dBFS): louder moments are held down.
    static constexpr float kCeiling = 0.891f;

    explicit SoundMixer(int sampleRate);

    int sampleRate() const { return rate_; }

    // A clip's own samples (interleaved stereo at the mixer's rate), played
    // instead of its stand-in.
    void SetSamples(const std::string& clip, std::vector<float> stereo);
    // Stand-ins come from `preparer`, made ahead: one not made yet is silent
    // until it is, then heard from where it is by then; with `wait`, it is
    // made on the spot instead. Without a preparer each is made when first
    // heard.
    void SetPreparer(ClipPreparer* preparer, bool wait) {
        preparer_ = preparer;
        waitForPrepared_ = wait;
    }

    // Called once a frame with what sounds now. New sounds start where they
    // should be by now; gains and pans move to their new values over the
    // next render, sample by sample, so volume ramps and a listener's turn
    // are heard smoothly; sounds no longer listed fade out within a few
    // milliseconds. A stand-in is heard at its gain over the volume it was
    // made for.
    void Update(std::span<const Voice> voices);
    void Update(const std::vector<Voice>& voices) { Update(std::span<const Voice>(voices)); }

    // Writes `frames` stereo frames of mixed output to `stereo`.
    void Render(float* stereo, int frames);

private:
    struct Playing {
        Voice voice;
        double position = 0.0;  // in samples
        // Each channel's gain where the last render ended, and where the next
        // one is to end.
        float left = 0.0f, right = 0.0f;
        float targetLeft = 0.0f, targetRight = 0.0f;
        float scale = 1.0f;  // a stand-in's: over the volume it was made for
        bool listed = true;
        const std::vector<float>* samples = nullptr;
    };
    // Null while the preparer has not made it yet.
    const std::vector<float>* StandInSamples(const Voice& v, float& scale);

    int rate_;
    std::map<std::uint64_t, Playing> playing_;
    std::map<std::string, std::vector<float>> files_;
    std::map<std::string, std::vector<float>> standIns_;  // rendered once
    ClipPreparer* preparer_ = nullptr;
    bool waitForPrepared_ = true;
    float limiter_ = 1.0f;
};

}  // namespace frontend

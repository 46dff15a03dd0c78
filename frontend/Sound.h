#pragma once
// The game's sound: every audio source that plays, every attack sequence and
// every video with a sound track, heard at its volume through the master
// mixer. The mix is made on the game clock, a frame's worth of samples for
// each frame, so a recording of a headless run holds what a window plays.
// The mixing itself knows nothing of SDL.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class AudioSource;
}

#include "frontend/WavWriter.h"

namespace frontend {

class AssetIndex;
class ClipPreparer;

// One sound heard now.
struct Voice {
    std::uint64_t id = 0;  // the same sound keeps its id from frame to frame
    std::string clip;
    double offset = 0.0;  // seconds into the clip now
    double length = 0.0;
    bool loops = false;
    float gain = 0.0f;  // the source's volume through the mixers (and its distance, placed in space)
    // Where it is heard from: -1 the left ear alone, 0 both alike, 1 the right.
    float pan = 0.0f;
};

// The ears of the mix: the main camera, turning with the player. Without a
// camera the listener stands at the origin looking along +z.
struct Listener {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    static Listener Current();
};

// A source's pan and distance factor as heard by `listener`: its direction
// in the listener's own axes sets the pan (sideways alone: a sound straight
// behind is heard in the middle, as one straight ahead), its distance the
// source's own rolloff; a spatial blend under 1 mixes in the centred,
// undimmed sound.
struct Placement {
    float pan = 0.0f;
    float gain = 1.0f;
};
Placement Place(const Listener& listener, const engine::AudioSource& source);
// The two channels' gains of a sound of `gain` at `pan`: equal power, so a
// sound keeps its loudness as it moves (both channels at `gain` in the
// middle, sqrt(2) times it in one alone).
std::pair<float, float> PanGains(float gain, float pan);

// The mixers' "Master" attenuations as one linear gain (-80 dB and below is silence).
float MasterGain();
// What sounds now: the engine's audio sources, the timelines and videos that
// carry a sound (those with a stand-in, or a file in `files`), at their gains.
std::vector<Voice> CollectVoices(const AssetIndex* files = nullptr);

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
    void Update(const std::vector<Voice>& voices);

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

// The sound of a run: the frame's mix to the sound card (through SDL_mixer)
// and, when asked, to a WAV file. Without a sound device the game runs
// silent with a warning, and still records.
class SoundOutput {
public:
    static constexpr int kRate = 48000;
    struct Options {
        bool device = true;
        std::filesystem::path record;  // empty: no recording
        std::filesystem::path assets;  // WAV and OGG files named after clips
    };
    explicit SoundOutput(const Options& options);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool deviceOpen() const;
    // False once the recording could not be written.
    bool recordingOk() const { return !recorder_ || recorder_->ok(); }
    // Why, fit to follow the file's name; empty while it is fine.
    std::string recordingError() const { return recorder_ ? recorder_->error() : std::string(); }

    // Called after each step of the engine: the frame's sounds, mixed for
    // the game time since the last call (from the start for the first).
    void Frame();
    // Ends the recording; false when it could not be written.
    bool Finish();

private:
    struct Device;
    void LoadFiles(const std::vector<Voice>& voices);

    std::unique_ptr<AssetIndex> assets_;
    std::unique_ptr<ClipPreparer> preparer_;
    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<WavWriter> recorder_;
    std::map<std::string, bool> looked_;
    bool triedSilent_ = false;
    std::int64_t rendered_ = 0;  // frames mixed so far
    std::vector<float> mix_;
};

}  // namespace frontend

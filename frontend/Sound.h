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
#include <vector>

#include "frontend/WavWriter.h"

namespace frontend {

class AssetIndex;

// One sound heard now.
struct Voice {
    std::uint64_t id = 0;  // the same sound keeps its id from frame to frame
    std::string clip;
    double offset = 0.0;  // seconds into the clip now
    double length = 0.0;
    bool loops = false;
    float gain = 0.0f;  // the source's volume through the mixers
};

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

    // Called once a frame with what sounds now. New sounds start where they
    // should be by now; gains move to their new values over the next render,
    // so volume ramps are heard smoothly; sounds no longer listed fade out
    // within a few milliseconds.
    void Update(const std::vector<Voice>& voices);

    // Writes `frames` stereo frames of mixed output to `stereo`.
    void Render(float* stereo, int frames);

private:
    struct Playing {
        Voice voice;
        double position = 0.0;  // in samples
        float gain = 0.0f;      // where the last render ended
        float target = 0.0f;
        bool listed = true;
        const std::vector<float>* samples = nullptr;
    };
    const std::vector<float>& StandIn(const Voice& v);

    int rate_;
    std::map<std::uint64_t, Playing> playing_;
    std::map<std::string, std::vector<float>> files_;
    std::map<std::string, std::vector<float>> standIns_;  // rendered once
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
    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<WavWriter> recorder_;
    std::map<std::string, bool> looked_;
    bool triedSilent_ = false;
    std::int64_t rendered_ = 0;  // frames mixed so far
    std::vector<float> mix_;
};

}  // namespace frontend

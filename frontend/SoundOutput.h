#pragma once
// The frame's mix heard and kept: the sound card and the recording.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frontend/Voice.h"
#include "frontend/WavWriter.h"

namespace frontend {

class AssetIndex;
class ClipPreparer;
class SoundMixer;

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
    void LoadFiles(std::span<const Voice> voices);

    std::unique_ptr<AssetIndex> assets_;
    std::unique_ptr<ClipPreparer> preparer_;
    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<WavWriter> recorder_;
    std::map<std::string, bool> looked_;
    bool triedSilent_ = false;
    std::int64_t rendered_ = 0;  // frames mixed so far
    std::vector<float> mix_;
    VoiceCollector voices_;
};

}  // namespace frontend

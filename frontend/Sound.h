#pragma once
// The window's sound: every audio source that plays is heard at its volume
// through the master mixer. The mixing itself knows nothing of SDL, so it can
// be rendered into a buffer as well as into the sound card.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace frontend {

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
// What the engine's audio sources play now, at their gains.
std::vector<Voice> CollectVoices();

class SoundMixer {
public:
    static constexpr float kLevel = 0.3f;  // a generated sound's peak at gain 1

    explicit SoundMixer(int sampleRate);

    int sampleRate() const { return rate_; }

    // A clip's own samples (interleaved stereo at the mixer's rate), played
    // instead of its generated sound.
    void SetSamples(const std::string& clip, std::vector<float> stereo);

    // Called once a frame with what sounds now. New sounds start where they
    // should be by now; gains move to their new values over the next render,
    // so volume ramps are heard smoothly; sounds no longer listed fade out
    // within a few milliseconds.
    void Update(const std::vector<Voice>& voices);

    // Adds `frames` stereo frames of mixed output to `stereo` (which the
    // caller clears). Safe to call from the sound card's thread.
    void Render(float* stereo, int frames);

private:
    enum class Kind { Tone, Noise, Pulse };
    struct Playing {
        Voice voice;
        double position = 0.0;  // in samples
        float gain = 0.0f;     // where the last render ended
        float target = 0.0f;
        bool listed = true;
        Kind kind = Kind::Tone;
        float frequency = 0.0f;
        float pulseRate = 0.0f;
        float low = 0.0f;  // the noise's filter state
        std::uint32_t noise = 1;
        const std::vector<float>* samples = nullptr;
    };
    float Generated(Playing& p, double position);

    int rate_;
    std::mutex mutex_;
    std::map<std::uint64_t, Playing> playing_;
    std::map<std::string, std::vector<float>> samples_;
};

// The sound card, through SDL_mixer. Opens nothing when there is no sound
// device; the game then runs silent with a warning.
class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool open() const { return mixer_ != nullptr; }
    // Hands this frame's sounds to the mixer; clips with a WAV or OGG file
    // under `assets` are read the first time they play.
    void Update(const class AssetIndex& assets);
    // Paused, the card plays silence and no sound moves on: a minimised
    // game is not heard going on without its player.
    void SetPaused(bool paused);

private:
    std::unique_ptr<SoundMixer> mixer_;
    std::map<std::string, bool> loaded_;
    bool paused_ = false;
};

}  // namespace frontend

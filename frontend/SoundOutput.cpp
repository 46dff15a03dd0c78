#include "frontend/SoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "frontend/AssetFiles.h"
#include "frontend/AssetIndex.h"
#include "frontend/ClipPreparer.h"
#include "frontend/QuietStderr.h"
#include "frontend/SoundMixer.h"

namespace frontend {
namespace {

constexpr int kChunkFrames = 1024;
// What the card plays lags the game by this much, so a late frame does not
// leave it without samples; more than the cap behind (a virtual clock
// outrunning the card) and the oldest are dropped.
constexpr std::size_t kLeadFrames = 2 * kChunkFrames;
constexpr std::size_t kCapFrames = SoundOutput::kRate / 4;

}  // namespace

// The sound card, through SDL_mixer: it plays, through its music hook, what
// the frames mixed on the game clock; its decoders read the clips' files.
struct SoundOutput::Device {
    std::mutex mutex;
    std::deque<float> queue;
    bool audio = false;    // SDL's audio started
    bool playing = false;  // the hook is on the card

    static void Hook(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Device*>(user);
        auto* out = reinterpret_cast<Sint16*>(stream);
        const auto samples = static_cast<std::size_t>(bytes) / sizeof(Sint16);
        std::lock_guard lock(self->mutex);
        const std::size_t have = std::min(samples, self->queue.size());
        for (std::size_t i = 0; i < have; ++i) {
            out[i] = static_cast<Sint16>(std::lround(std::clamp(self->queue.front(), -1.0f, 1.0f) * 32767.0f));
            self->queue.pop_front();
        }
        std::fill(out + have, out + samples, Sint16{0});
    }

    void Push(const std::vector<float>& stereo) {
        std::lock_guard lock(mutex);
        if (queue.empty()) queue.assign(kLeadFrames * 2, 0.0f);
        queue.insert(queue.end(), stereo.begin(), stereo.end());
        while (queue.size() > kCapFrames * 2) queue.pop_front();
    }

    // `card` off: SDL's silent driver, for the decoders alone.
    bool Open(bool card) {
        if (!card) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        bool started = false;
        bool opened = false;
        {
            // ALSA and the desktop's sound server write their own complaints
            // to stderr; the one line the game logs below says what matters.
            const QuietStderr quiet;
            started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            opened = started && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) == 0;
        }
        if (!started) {
            if (card)
                engine::Debug::LogWarning(std::string("Front end: no sound device, the game runs silent: ") +
                                          SDL_GetError());
            return false;
        }
        audio = true;
        if (!opened) {
            engine::Debug::LogWarning(std::string("Front end: the sound could not start, the game runs silent: ") +
                                      Mix_GetError());
            return false;
        }
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        if (format != AUDIO_S16SYS || channels != 2 || rate != kRate) {
            engine::Debug::LogWarning(
                "Front end: the sound device refused 16-bit stereo at 48 kHz, the game runs silent");
            Mix_CloseAudio();
            return false;
        }
        if (card) {
            Mix_HookMusic(Hook, this);
            playing = true;
        }
        return true;
    }

    ~Device() {
        if (playing) Mix_HookMusic(nullptr, nullptr);
        if (playing || Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
        if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

SoundOutput::SoundOutput(const Options& options)
    : assets_(std::make_unique<AssetIndex>(options.assets)), mixer_(std::make_unique<SoundMixer>(kRate)) {
    // Whoever asked for the recording is told when it cannot be had (recordingError).
    if (!options.record.empty()) recorder_ = std::make_unique<WavWriter>(options.record, kRate);
    if (options.device) {
        device_ = std::make_unique<Device>();
        if (!device_->Open(true)) device_.reset();
    }
    // Made ahead only for something that hears them. A recording holds every
    // sound where it plays, so it waits for one not made yet; the card does
    // not, for the window would stand still.
    if (deviceOpen() || recorder_) {
        // The videos' tracks are guessed ahead only for the card: a
        // recording makes what it waits for, and a short one would be kept
        // waiting at its end for a trailer's music it never plays.
        preparer_ = std::make_unique<ClipPreparer>(kRate, recorder_ ? std::filesystem::path() : options.assets);
        mixer_->SetPreparer(preparer_.get(), recorder_ != nullptr);
    }
}

SoundOutput::~SoundOutput() { Finish(); }

bool SoundOutput::deviceOpen() const { return device_ && device_->playing; }

bool SoundOutput::Finish() {
    if (!recorder_) return true;
    return recorder_->Close();
}

void SoundOutput::LoadFiles(std::span<const Voice> voices) {
    for (const Voice& v : voices) {
        if (looked_.contains(v.clip)) continue;
        looked_[v.clip] = true;
        const auto file = assets_->Sound(v.clip);
        if (!file) continue;
        // Without a card the decoders still need an opened mixer: the silent
        // one, opened the first time a file is found.
        if (!device_ && !triedSilent_) {
            triedSilent_ = true;
            device_ = std::make_unique<Device>();
            if (!device_->Open(false)) device_.reset();
        }
        if (!device_) {
            engine::Debug::LogWarning("Front end: no decoder for " + engine::Printable(file->string()) +
                                      ", its stand-in plays");
            continue;
        }
        Mix_Chunk* chunk = LoadSound(*file);
        if (!chunk) continue;
        // Decoded to the opened format by SDL_mixer: 16-bit stereo at kRate.
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        std::vector<float> stereo(chunk->alen / sizeof(Sint16));
        for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<float>(pcm[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        mixer_->SetSamples(v.clip, std::move(stereo));
    }
}

void SoundOutput::Frame() {
    if (!deviceOpen() && !recorder_) return;
    preparer_->Gather();
    const std::span<const Voice> voices = voices_.Collect(assets_.get());
    LoadFiles(voices);
    mixer_->Update(voices);
    // As many samples as the game clock has moved on: the sum over frames is
    // the run's length however the steps rounded.
    const auto target = static_cast<std::int64_t>(std::llround(engine::Time::timeAsDouble() * kRate));
    const std::int64_t frames = target - rendered_;
    if (frames <= 0) return;
    rendered_ = target;
    mix_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_->Render(mix_.data(), static_cast<int>(frames));
    if (recorder_) recorder_->Write(mix_.data(), static_cast<int>(frames));
    if (deviceOpen()) device_->Push(mix_);
}

}  // namespace frontend

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/Debug.h"
#include "frontend/AssetIndex.h"
#include "frontend/QuietStderr.h"
#include "frontend/Sound.h"

namespace frontend {
namespace {

constexpr int kRate = 48000;
constexpr int kChunkFrames = 1024;

// SDL_mixer plays our own mix through its music hook; its decoders read the
// clips' files.
void Hook(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<SoundMixer*>(user);
    const int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
    static thread_local std::vector<float> mix;
    mix.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    mixer->Render(mix.data(), frames);
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<Sint16>(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f);
}

}  // namespace

SoundOutput::SoundOutput() {
    bool started = false;
    bool opened = false;
    {
        const QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = started && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) == 0;
    }
    if (!started) {
        engine::Debug::LogWarning(std::string("Front end: no sound device, the game runs silent: ") + SDL_GetError());
        return;
    }
    if (!opened) {
        engine::Debug::LogWarning(std::string("Front end: the sound could not start, the game runs silent: ") +
                                  Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 2) {
        engine::Debug::LogWarning("Front end: the sound device refused 16-bit stereo, the game runs silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_ = std::make_unique<SoundMixer>(rate);
    Mix_HookMusic(Hook, mixer_.get());
}

SoundOutput::~SoundOutput() {
    if (!mixer_) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Update(const AssetIndex& assets) {
    if (!mixer_) return;
    const std::vector<Voice> voices = CollectVoices();
    for (const Voice& v : voices) {
        if (loaded_.contains(v.clip)) continue;
        loaded_[v.clip] = true;
        const auto file = assets.Sound(v.clip);
        if (!file) continue;
        Mix_Chunk* chunk = Mix_LoadWAV(file->c_str());
        if (!chunk) {
            engine::Debug::LogWarning("Front end: cannot read the sound " + file->string() + ": " + Mix_GetError());
            continue;
        }
        // Decoded to the device's format by SDL_mixer: 16-bit stereo.
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        std::vector<float> stereo(chunk->alen / sizeof(Sint16));
        for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<float>(pcm[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        mixer_->SetSamples(v.clip, std::move(stereo));
    }
    mixer_->Update(voices);
}

}  // namespace frontend

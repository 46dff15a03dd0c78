#pragma once
// The files under assets/ the window decodes itself (a sprite's PNG, the WAV
// or OGG that replaces a clip's stand-in), read once and checked by their
// headers before a decoder sees them: seventy bytes can claim a picture of
// gigabytes, and a few kilobytes a sound that resamples to hundreds of
// megabytes, and the decoders allocate whatever the header claims.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;
struct Mix_Chunk;

namespace frontend {

// The largest of the game's pictures is 960 by 540; a side past this is no
// picture of ours, and 4096 square is 64 MiB once decoded.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::size_t kMaxPictureFileBytes = 32 * 1024 * 1024;

// What the decoders resample from, as sound files are made; the game's
// longest sound (the trailer's) is under a minute.
inline constexpr int kMinSoundRate = 8000;
inline constexpr int kMaxSoundRate = 192000;
inline constexpr int kMaxSoundChannels = 8;
inline constexpr double kMaxSoundSeconds = 300.0;
inline constexpr std::size_t kMaxSoundFileBytes = 64 * 1024 * 1024;

struct PictureHeader {
    int width = 0;
    int height = 0;
};
// The size a PNG's header (its IHDR) claims, when it is within the limits;
// else nothing, and `why` says what is wrong, fit to follow the file's name.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes, std::string& why);

struct SoundHeader {
    int rate = 0;
    int channels = 0;
    double seconds = 0.0;  // as long as the file can decode to, at most
};
// The format a WAV (RIFF) or Ogg Vorbis file's headers claim, when it is
// within the limits; else nothing, and `why` says what is wrong.
std::optional<SoundHeader> ReadSoundHeader(std::string_view bytes, std::string& why);

// The sprite's picture as a texture, or null (the neutral plate is drawn)
// with a line in the log naming the file.
SDL_Texture* LoadPicture(SDL_Renderer* renderer, const std::filesystem::path& file);
// A clip's replacement decoded by SDL_mixer to its opened format, or null
// (the stand-in plays) with a line in the log naming the file.
Mix_Chunk* LoadSound(const std::filesystem::path& file);

}  // namespace frontend

/*
 * Loads pictures and sounds for the front end, checking what a file claims about itself before SDL
 * decodes it. A load reads the file into memory under a size cap, parses just enough of the header
 * to bound the picture's sides or the sound's channels, rate and length, and then hands those same
 * bytes to the decoder. The parsers return nothing on refusal and put the reason in `why`, phrased
 * to follow the file's name in the log. Each load function returns null on failure, after logging
 * it.
 */
#include "frontend/AssetFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>

#include "engine/Debug.h"
#include "engine/FileAccess.h"

namespace frontend {
namespace {

// Reads a big-endian number, the order PNG uses: 00 00 01 00 is 256. The caller must have checked
// that four bytes are there. The casts to unsigned char keep bytes of 0x80 and above from being
// sign-extended into the higher bits.
std::uint32_t Big32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Goes from the last byte to the first, so the first ends up lowest: 44 AC 00 00 gives 0xAC44, or
// 44100. It takes up to 8 bytes and checks no bounds.
std::uint64_t Little(std::string_view b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

bool StartsWith(std::string_view b, std::size_t at, std::string_view what) {
    // The size is tested first because substr throws when its start lies past the end; callers can
    // therefore probe any offset.
    return b.size() >= at + what.size() && b.substr(at, what.size()) == what;
}

std::optional<SoundHeader> Refuse(std::string& why, std::string text) {
    why = std::move(text);
    return std::nullopt;
}

// The last step of both sound parsers, so WAV and Ogg files obey the same limits.
std::optional<SoundHeader> Checked(SoundHeader h, std::string& why) {
    if (h.channels < 1 || h.channels > kMaxSoundChannels)
        return Refuse(why, "claims " + std::to_string(h.channels) + " channels (1 to " +
                               std::to_string(kMaxSoundChannels) + " are played)");
    if (h.rate < kMinSoundRate || h.rate > kMaxSoundRate)
        return Refuse(why, "claims a sample rate of " + std::to_string(h.rate) + " Hz (" +
                               std::to_string(kMinSoundRate) + " to " + std::to_string(kMaxSoundRate) +
                               " Hz are played)");
    if (h.seconds > kMaxSoundSeconds)
        return Refuse(why, "would play for " + std::to_string(static_cast<long long>(h.seconds)) +
                               " s, longer than the " + std::to_string(static_cast<int>(kMaxSoundSeconds)) +
                               " s a sound may last");
    return h;
}

// RIFF chunks in any order; the data chunk counts as far as the file holds
// it, since that is what the decoder reads of a cut file.
std::optional<SoundHeader> ReadWav(std::string_view b, std::string& why) {
    if (!StartsWith(b, 8, "WAVE")) return Refuse(why, "is a RIFF file but not a WAV");
    std::optional<std::string_view> fmt;
    std::optional<std::uint64_t> dataBytes;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE"; each has a 4-byte name and a
    // 4-byte size before its body.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint64_t size = Little(b, at + 4, 4);
        const std::size_t body = at + 8;
        const std::uint64_t held = std::min<std::uint64_t>(size, b.size() - body);
        if (StartsWith(b, at, "fmt ")) fmt = b.substr(body, static_cast<std::size_t>(held));
        // The first data chunk counts, whereas a later format chunk replaces an earlier one.
        if (StartsWith(b, at, "data") && !dataBytes) dataBytes = held;
        if (held < size) break;
        // Bodies are padded to an even length: one of 5 bytes moves the position on by 6. Without
        // the extra byte every later chunk name would be read one byte off.
        at = body + static_cast<std::size_t>(size) + (size & 1);
    }
    // The fields read below end at byte 16 of the format chunk, so a shorter one must be refused
    // first.
    if (!fmt || fmt->size() < 16) return Refuse(why, "has no format chunk a WAV needs");
    if (!dataBytes) return Refuse(why, "has no sound data");
    SoundHeader h;
    h.channels = static_cast<int>(Little(*fmt, 2, 2));
    const std::uint64_t rate = Little(*fmt, 4, 4);
    // A 32-bit rate may not fit an int, so anything too high becomes one above the limit, which
    // Checked refuses; the message then shows that value, not the claimed one.
    h.rate = rate > static_cast<std::uint64_t>(kMaxSoundRate) ? kMaxSoundRate + 1 : static_cast<int>(rate);
    // No codec SDL reads packs more than two samples in a byte (4-bit ADPCM).
    const std::uint64_t bits = std::max<std::uint64_t>(4, Little(*fmt, 14, 2));
    // Zero channels or a zero rate would divide by zero. For example, 176400 bytes of 16-bit
    // stereo are 44100 samples per channel, which at 44100 Hz last 1 s.
    if (h.channels > 0 && h.rate > 0)
        h.seconds = static_cast<double>(*dataBytes * 8 / (bits * static_cast<std::uint64_t>(h.channels))) / h.rate;
    return Checked(h, why);
}

// The identification header on the first page gives the channels and rate;
// the last page's granule position, the length in samples.
std::optional<SoundHeader> ReadOgg(std::string_view b, std::string& why) {
    constexpr std::size_t kPageHeader = 27;
    if (b.size() < kPageHeader) return Refuse(why, "is cut short in its first Ogg page");
    const std::size_t segments = static_cast<unsigned char>(b[26]);
    // The first packet follows the segment table, whose length is byte 26: with one segment it
    // starts at byte 28.
    const std::size_t packet = kPageHeader + segments;
    // The identification header has a type byte, "vorbis" and a 4-byte version, then the channel
    // count at 11 and the rate at 12 to 15, hence the 16 bytes required.
    if (!StartsWith(b, packet, "\x01vorbis") || b.size() < packet + 16)
        return Refuse(why, "is an Ogg file but not Ogg Vorbis");
    SoundHeader h;
    h.channels = static_cast<unsigned char>(b[packet + 11]);
    const std::uint64_t rate = Little(b, packet + 12, 4);
    h.rate = rate > static_cast<std::uint64_t>(kMaxSoundRate) ? kMaxSoundRate + 1 : static_cast<int>(rate);
    // Searches backwards from the end. The test for at > 0 ends the search at the first page,
    // which holds only headers, and keeps at - 1 from wrapping around.
    for (std::size_t at = b.rfind("OggS"); at != std::string_view::npos && at > 0; at = b.rfind("OggS", at - 1)) {
        if (at + kPageHeader > b.size()) continue;
        const std::uint64_t granule = Little(b, at + 6, 8);
        if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
        // A granule position of 441000 at 44100 Hz is 10 s.
        if (h.rate > 0) h.seconds = static_cast<double>(granule) / h.rate;
        break;
    }
    return Checked(h, why);
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::size_t cap, std::string& why) {
    std::string bytes;
    const engine::FileRead read = engine::ReadRegularFile(file, cap, bytes);
    if (read.status == engine::FileRead::Status::Ok) return bytes;
    // A missing file gets a fixed wording; for other failures the reader's own reason is passed
    // on.
    why = read.status == engine::FileRead::Status::Missing ? "is missing" : read.why;
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes, std::string& why) {
    // The signature, then IHDR (13 bytes) as the first chunk: the decoder
    // reads nothing before it.
    if (!StartsWith(bytes, 0, "\x89PNG\r\n\x1a\n") || !StartsWith(bytes, 12, "IHDR") || bytes.size() < 24) {
        why = "is not a PNG picture";
        return std::nullopt;
    }
    const std::uint32_t width = Big32(bytes, 16);
    const std::uint32_t height = Big32(bytes, 20);
    // Compared while still unsigned, so a huge claimed side cannot turn into a negative int and
    // pass.
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        why = "claims " + std::to_string(width) + " by " + std::to_string(height) + " pixels (at most " +
              std::to_string(kMaxPictureSide) + " on a side are drawn)";
        return std::nullopt;
    }
    return PictureHeader{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<SoundHeader> ReadSoundHeader(std::string_view bytes, std::string& why) {
    if (StartsWith(bytes, 0, "RIFF")) return ReadWav(bytes, why);
    if (StartsWith(bytes, 0, "OggS")) return ReadOgg(bytes, why);
    return Refuse(why, "is neither a WAV nor an Ogg Vorbis file");
}

SDL_Texture* LoadPicture(SDL_Renderer* renderer, const std::filesystem::path& file) {
    const std::string name = engine::Printable(file.string());
    std::string why;
    std::optional<std::string> bytes = ReadWhole(file, kMaxPictureFileBytes, why);
    // An unreadable file and a refused header both leave `bytes` empty, so one message below
    // reports either, with `why` set by whichever step failed.
    if (bytes && !ReadPictureHeader(*bytes, why)) bytes.reset();
    if (!bytes) {
        engine::Debug::LogError("Front end: the picture " + name + " " + why + "; the neutral plate is drawn instead");
        return nullptr;
    }
    // Decoded from the bytes checked, never from the file again.
    SDL_RWops* from = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Texture* texture = IMG_LoadTexture_RW(renderer, from, 1);
    if (!texture)
        engine::Debug::LogWarning("Front end: cannot read the picture " + name + ": " +
                                  engine::Printable(IMG_GetError()));
    return texture;
}

Mix_Chunk* LoadSound(const std::filesystem::path& file) {
    const std::string name = engine::Printable(file.string());
    std::string why;
    std::optional<std::string> bytes = ReadWhole(file, kMaxSoundFileBytes, why);
    if (bytes && !ReadSoundHeader(*bytes, why)) bytes.reset();
    if (!bytes) {
        engine::Debug::LogError("Front end: the sound " + name + " " + why + "; its stand-in plays");
        return nullptr;
    }
    // The chunk holds its own decoded samples, so `bytes` may go when this returns. The mixer's
    // audio device must be open by now, as samples are converted to its format; the caller frees
    // the chunk.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!chunk)
        engine::Debug::LogWarning("Front end: cannot read the sound " + name + ": " +
                                  engine::Printable(Mix_GetError()) + "; its stand-in plays");
    return chunk;
}

}  // namespace frontend

#pragma once
// engine::testing: the few bytes of sound and picture files whose headers
// claim what their makers like, for the checks that run before decoding.

#include <cstdint>
#include <string>

namespace engine::testing {

inline void PutLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

inline void PutBig(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PNG's signature and IHDR, with no check sum: what the header check reads.
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string out("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    PutBig(out, width);
    PutBig(out, height);
    out += std::string("\x08\x06\0\0\0", 5);
    PutBig(out, 0);
    return out;
}

// 68 bytes of a whole PNG (check sums right, as a decoder wants them) whose
// header claims 30000 by 30000 pixels: 3.6 GB once decoded.
inline const std::string kPngBomb(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x75\x30\x00\x00\x75\x30\x08\x06\x00"
    "\x00\x00\x66\x27\xf8\xba\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x60\x40\x05\x00\x00\x10\x00\x01\xaa\x19"
    "\xf8\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    68);

// A PCM WAV of `dataBytes` of silence whose data chunk claims `claimedBytes`
// (by default, what it holds).
inline std::string WavFile(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataBytes,
                           std::uint32_t claimedBytes = 0) {
    const std::uint32_t claimed = claimedBytes ? claimedBytes : dataBytes;
    std::string out = "RIFF";
    PutLittle(out, 36 + claimed, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, channels, 2);
    PutLittle(out, rate, 4);
    const std::uint32_t block = channels * ((bits + 7u) / 8u);
    PutLittle(out, static_cast<std::uint64_t>(rate) * block, 4);
    PutLittle(out, block, 2);
    PutLittle(out, bits, 2);
    out += "data";
    PutLittle(out, claimed, 4);
    out += std::string(dataBytes, '\0');
    return out;
}

// An Ogg page of one packet (no check sum), at granule position `granule`.
inline std::string OggPage(std::uint64_t granule, const std::string& packet) {
    std::string out("OggS\0\x02", 6);
    PutLittle(out, granule, 8);
    PutLittle(out, 1, 4);  // serial
    PutLittle(out, 0, 4);  // sequence
    PutLittle(out, 0, 4);  // check sum
    out += static_cast<char>(1);
    out += static_cast<char>(packet.size());
    return out + packet;
}

// The first page of an Ogg Vorbis stream and a last one `frames` in.
inline std::string OggVorbis(std::uint32_t rate, std::uint8_t channels, std::uint64_t frames) {
    std::string id("\x01vorbis\0\0\0\0", 11);
    id += static_cast<char>(channels);
    PutLittle(id, rate, 4);
    id += std::string(14, '\0');
    return OggPage(0, id) + OggPage(frames, std::string(40, '\0'));
}

}  // namespace engine::testing

// The headers of the files the window decodes, checked before a decoder
// allocates what they claim.

#include "frontend/AssetFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/AssetBombs.h"

namespace {

using engine::testing::OggVorbis;
using engine::testing::PngHeader;
using engine::testing::WavFile;
using namespace std::string_literals;

// Two tests feed files built in memory to the picture and the sound header reader and check which
// ones are accepted. Both lay their rows out as HeaderCase and hand the table, with the reader
// itself, to ExpectRead, which gives each row a reason string of its own. After the table, each
// test calls its reader directly to pin the exact words of one refusal.
struct HeaderCase {
    const char* what;
    std::string bytes;
    bool read;  // within the limits, so decoded
};

// Each case read or refused as it says; a refusal always says why.
template <std::size_t N, class Read>
void ExpectRead(const HeaderCase (&cases)[N], Read read) {
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that each row starts with an empty reason: a text left by an
        // earlier refusal would fail the next accepted row.
        std::string why;
        const auto header = read(c.bytes, why);
        EXPECT_EQ(header.has_value(), c.read);
        EXPECT_EQ(why.empty(), c.read) << why;
    }
}

TEST(AssetFilesTest, APictureIsDecodedOnlyWithinItsSideLimit) {
    // A claim of 30000 by 30000 is 900 million pixels, 3.6 GB at four bytes each. The limit holds
    // for each side alone, so pictures one pixel thin test it exactly at the edge and one past it.
    const HeaderCase cases[] = {
        {"the game's largest", PngHeader(960, 540), true},
        {"a side at the limit", PngHeader(frontend::kMaxPictureSide, 1), true},
        {"the 30000 square bomb", PngHeader(30000, 30000), false},
        {"one side past the limit", PngHeader(1, frontend::kMaxPictureSide + 1), false},
        {"a side past 31 bits", PngHeader(0x80000000u, 1), false},
        {"no pixels", PngHeader(0, 16), false},
        {"cut inside IHDR", PngHeader(16, 16).substr(0, 20), false},
        {"another format", "BM" + std::string(60, '\0'), false},
        {"nothing", "", false},
    };
    ExpectRead(cases, frontend::ReadPictureHeader);
    std::string why;
    EXPECT_FALSE(frontend::ReadPictureHeader(PngHeader(30000, 30000), why));
    EXPECT_EQ(why, "claims 30000 by 30000 pixels (at most 4096 on a side are drawn)");
}

TEST(AssetFilesTest, ASoundIsDecodedOnlyAtAUsualRateAndLength) {
    // Two minutes of 16-bit stereo at 48 kHz, as counted, not as held.
    const std::uint32_t twoMinutes = 48000u * 4u * 120u;
    // WavFile takes the rate, channels, bits and data bytes. The 1 Hz row holds 4000 bytes, or
    // 2000 samples of 16 bits, which would last 2000 seconds. The 4-bit row is 4000 bytes a second
    // for 360 seconds, 1,440,000 bytes.
    const HeaderCase cases[] = {
        {"a clip at 44.1 kHz", WavFile(44100, 2, 16, 4410 * 4), true},
        {"the lowest rate", WavFile(8000, 1, 8, 8000), true},
        {"the highest rate", WavFile(192000, 8, 32, 192000 * 32), true},
        {"the 1 Hz bomb", WavFile(1, 1, 16, 4000), false},
        {"under the lowest rate", WavFile(7999, 1, 16, 100), false},
        {"over the highest rate", WavFile(384000, 1, 16, 100), false},
        {"a rate past 31 bits", WavFile(0xffffffffu, 1, 16, 100), false},
        {"no channels", WavFile(44100, 0, 16, 100), false},
        {"too many channels", WavFile(44100, 9, 16, 100), false},
        // A data chunk that claims more than the file holds counts as held.
        {"a long data chunk cut short", WavFile(48000, 2, 16, 1000, twoMinutes * 10), true},
        {"six minutes of 4-bit sound", WavFile(8000, 1, 4, 8000 / 2 * 360), false},
        {"no format chunk", "RIFF\x04\0\0\0WAVE"s, false},
        {"RIFF but not a WAV", "RIFF\x04\0\0\0AVI "s, false},
        {"an MP3", "ID3\x04" + std::string(60, '\0'), false},
        {"Ogg, not Vorbis", "OggS" + std::string(60, '\0'), false},
        {"ten seconds of Ogg Vorbis", OggVorbis(44100, 2, 441000), true},
        {"Ogg Vorbis at 1 Hz", OggVorbis(1, 2, 441000), false},
        {"ten hours of Ogg Vorbis", OggVorbis(48000, 2, 48000ull * 36000), false},
        {"Ogg Vorbis with no channels", OggVorbis(48000, 0, 48000), false},
    };
    ExpectRead(cases, frontend::ReadSoundHeader);
    std::string why;
    ASSERT_FALSE(frontend::ReadSoundHeader(WavFile(1, 1, 16, 4000), why));
    EXPECT_EQ(why, "claims a sample rate of 1 Hz (8000 to 192000 Hz are played)");
    const auto clip = frontend::ReadSoundHeader(WavFile(44100, 2, 16, 4410 * 4), why);
    ASSERT_TRUE(clip);
    // 17640 bytes at 44100 * 2 channels * 2 bytes, 176400 bytes a second, last 0.1 seconds.
    EXPECT_DOUBLE_EQ(clip->seconds, 0.1);
}

}  // namespace

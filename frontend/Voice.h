#pragma once
// The voices of the mix: one sound heard now, and every one the engine's
// state makes heard at this moment.

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

class AssetIndex;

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

// The mixers' "Master" attenuations as one linear gain (-80 dB and below is silence).
float MasterGain();
// What sounds now: the engine's audio sources, the timelines and videos that
// carry a sound (those with a stand-in, or a file in `files`), at their gains.
std::vector<Voice> CollectVoices(const AssetIndex* files = nullptr);

}  // namespace frontend

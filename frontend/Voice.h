#pragma once
// The voices of the mix: one sound heard now, and every one the engine's
// state makes heard at this moment.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio/AudioSource.h"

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

// CollectVoices for a caller asking every frame (a recording, the sound
// card): the lists are kept from one frame to the next, each voice's name
// written over the last one's, so that a frame allocates nothing once they
// have grown to the most sounds heard at once.
class VoiceCollector {
public:
    // What sounds now; valid until the next call.
    std::span<const Voice> Collect(const AssetIndex* files = nullptr);

private:
    Voice& Next();
    // Whether a timeline or a video carries a sound, asked of the sound
    // table once per name (finding the table looks for the assets' folder).
    static bool Heard(std::map<std::string, bool, std::less<>>& known, const std::string& name,
                      bool (*ask)(std::string_view));

    std::vector<Voice> voices_;  // never shrinks: its names keep their room
    std::size_t count_ = 0;
    std::vector<engine::AudioSource::HeardSound> heard_;
    std::map<std::string, bool, std::less<>> timelines_;
    std::map<std::string, bool, std::less<>> videos_;
};

}  // namespace frontend

#pragma once
// The game's sounds by clip name: what each one is for, the volume the game
// plays it at and how loud it is heard then. Scenes build their sources'
// volumes from it and a front end makes each missing sound for the volume it
// is really played at, so neither copies the other's figures.
//
// Read from "Resources/Sounds.json":
//   {"sounds": [{"clip": "Turn", "role": "action", "recipe": "turn away",
//                "volume": 0.05, "heard": -24}, ...]}
// "family": true makes the entry every clip whose name starts with "clip"
// ("Grumbo Laugh" for "Grumbo Laugh 1" and "Grumbo Laugh 2"); "softest" and
// "loudest" widen the volumes it is played at around "volume" (a sound that
// swells as its maker nears), and its loudness is set at "volume".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SoundEntry {
    std::string clip;
    bool family = false;
    std::string role;
    std::string recipe;
    float volume = 1.0f;   // the volume "heard" is measured at
    float softest = 1.0f;  // the volumes the game plays it at
    float loudest = 1.0f;
    double heard = -20.0;  // dB below full scale at `volume`, over its loudest 50 ms (a whole loop for a room or music)
};

class SoundTable {
public:
    // The table under the current assets folder, read once for each folder;
    // a missing or malformed file logs once and gives an empty table, so
    // every sound then plays at the volume the game gives it and is made
    // for full volume.
    static const SoundTable& Current();

    // Entries are kept in the file's order; a malformed one is skipped with
    // an error naming it.
    static SoundTable Parse(const std::string& json, const std::string& what);

    // The exact name first, then the longest family the name starts with.
    const SoundEntry* Find(std::string_view clip) const;
    // The volume a scene plays `clip` at; 1 for a clip not in the table.
    float VolumeOf(std::string_view clip) const;

    const std::vector<SoundEntry>& entries() const { return entries_; }

private:
    std::vector<SoundEntry> entries_;
};

}  // namespace engine

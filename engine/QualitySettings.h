#pragma once
// The graphics quality level the player picked: 0 "High", 1 "Medium", 2 "Low".

#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static constexpr int kDefaultLevel = 1;

    // Indexed by level.
    static const std::vector<std::string>& names();

    static int GetQualityLevel();
    // Out of range is clamped to the nearest level, with a warning.
    static void SetQualityLevel(int level);

    static void Reset();
};

}  // namespace engine

/*
 * Keeps one process-wide quality level that stays a valid index into the name list, because
 * outside input reaches it only through a clamp. With three names, SetQualityLevel(7) warns and
 * stores 2, and -1 stores 0; Reset restores the default.
 */
#include "engine/QualitySettings.h"

#include <algorithm>

#include "engine/Debug.h"

namespace engine {
namespace {
int g_level = QualitySettings::kDefaultLevel;
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levelNames = {"High", "Medium", "Low"};
    return levelNames;
}

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level) {
    const int last = static_cast<int>(names().size()) - 1;
    const int clamped = std::clamp(level, 0, last);
    if (clamped != level) {
        Debug::LogWarning("QualitySettings: level " + std::to_string(level) + " is out of range 0.." +
                          std::to_string(last) + "; using " + std::to_string(clamped) + " (" + names()[clamped] + ").");
    }
    g_level = clamped;
}

void QualitySettings::Reset() { g_level = kDefaultLevel; }

}  // namespace engine

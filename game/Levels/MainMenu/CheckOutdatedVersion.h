#pragma once

#include <string>

#include "Levels/MainMenu/SecuencialWindow.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Gloamwick::OtherLevels {

// Asks the net which version is the published one and, when this build is
// another, tells the player so. Any failure closes the check quietly.
class CheckOutdatedVersion : public SecuencialWindow {
public:
    // The published-version record.
    struct GameVersion {
        std::string version;
        std::string dev_version;
        // Unknown keys are ignored, absent ones left empty; throws when the
        // text is not a JSON object or a known key holds something other
        // than a string.
        static GameVersion FromJson(const std::string& text);
    };

    engine::Ref<engine::GameObject> outdatedWindow;

    static void RegisterOperations();
    void Show();
    void Hide();

    // Where the record is asked for: the environment variable
    // GLOAMWICK_VERSION_URL when set, else the build's setting of that name.
    // Empty: there is nothing to ask.
    static std::string LatestVersionUrl();

private:
    engine::Routine GetLastVersion();
};

}  // namespace Gloamwick::OtherLevels

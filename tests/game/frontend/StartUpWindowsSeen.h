#pragma once
// A returning player of this version: the test-build notice acknowledged and
// the changelog seen, so the main menu opens free. Call on a running engine.

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace Gloamwick::testing {

inline void MarkStartUpWindowsSeen() {
    engine::PlayerPrefs::SetString("Version", engine::Application::version());
    engine::PlayerPrefs::SetInt("DisableBetaWarning", 1);
    engine::PlayerPrefs::SetString("oldVersion", engine::Application::version());
}

}  // namespace Gloamwick::testing

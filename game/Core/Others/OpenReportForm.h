#pragma once

#include "engine/GameObject.h"

// The report button: opens the game's report form in the system's browser.
// The form's address is a setting of the game ("ReportForm" in
// Resources/Settings/Links), so it can move without a new build of the scenes.
class OpenReportForm : public engine::Behaviour {
public:
    static void RegisterOperations();

    // Read at each press; a missing or unusable setting is logged and nothing
    // opens.
    void OpenForm();
};

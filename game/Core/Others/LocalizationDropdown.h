#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"

// Puts translated texts on the options of the dropdown of its object when the
// scene starts: option i shows key i of the default string table.
class LocalizationDropdown : public engine::Behaviour {
public:
    static void RegisterOperations();

    // One per option, in option order. Keys beyond the options are ignored;
    // fewer keys than options leave every option as it was.
    std::vector<std::string> keys;

    // Also bound in scenes that want the texts again after a change of
    // language.
    void UpdateDropdown();

    void Start() override;
};

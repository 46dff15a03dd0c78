#pragma once

#include <string>

#include "engine/GameObject.h"

// Puts a translated text on the label of its object when the scene starts.
// The phone build shows the mobile wording; the text does not follow a later
// change of language.
class LocalizationPCMobile : public engine::Behaviour {
public:
    // Kept with the scene for a desktop build; nothing reads it.
    std::string textIdPC;
    // Key of the default string table.
    std::string textIdMobile;

    void Start() override;
};

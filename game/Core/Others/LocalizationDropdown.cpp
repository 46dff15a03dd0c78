#include "Core/Others/LocalizationDropdown.h"

#include "engine/Debug.h"
#include "engine/Localization.h"
#include "engine/Operations.h"
#include "engine/UI/Dropdown.h"

void LocalizationDropdown::RegisterOperations() {
    engine::RegisterOperation<LocalizationDropdown>("UpdateDropdown", &LocalizationDropdown::UpdateDropdown);
}

void LocalizationDropdown::Start() { UpdateDropdown(); }

void LocalizationDropdown::UpdateDropdown() {
    engine::Dropdown* dropdown = GetComponent<engine::Dropdown>();
    if (!dropdown) {
        // A scene that lost its list should be told apart from one that only
        // lacks translations.
        engine::Debug::LogError("LocalizationDropdown: no hay un Dropdown en " + gameObject()->name());
        return;
    }
    if (keys.empty()) {
        engine::Debug::LogWarning("No translations keys set to " + gameObject()->name());
        return;
    }
    // Translating only some options would leave the list in two languages.
    if (dropdown->options.size() > keys.size()) {
        engine::Debug::LogWarning("No [enough] translations keys set to " + gameObject()->name());
        return;
    }
    for (std::size_t i = 0; i < dropdown->options.size(); ++i)
        dropdown->options[i].text = engine::LocalizationSettings::GetLocalizedString(keys[i]);
    dropdown->RefreshShownValue();
}

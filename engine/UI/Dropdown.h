#pragma once
// A drop-down list of text options with one selected. Headless there is no
// open list to pick from: the selection changes through SetValue, which is
// what the player's pick amounts to, and the caption shows it.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/ValueEvent.h"
#include "engine/UI/Text.h"

namespace engine {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
    };

    std::vector<OptionData> options;
    // Shows the selected option's text; may be left unset.
    Ref<Text> captionText;
    // Raised with the new index; scene builders bind an operation taking it.
    ValueEvent<int> onValueChanged{"Dropdown.onValueChanged"};

    int value() const { return value_; }
    // Clamped to the options (0 when there are none). Only an actual change
    // raises onValueChanged, with the new index, before this returns; the
    // caption is refreshed either way.
    void SetValue(int value);
    // The same without raising the event: for code that shows a stored
    // choice and must not have it written back.
    void SetValueWithoutNotify(int value);

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& added);
    // Nothing left to select: the value goes back to 0 silently.
    void ClearOptions();

    // The caption shows the selected option's text, or nothing when there
    // are no options. Options may be edited in place, so the index is clamped
    // here too rather than trusted.
    void RefreshShownValue();

    void Start() override;

private:
    void Set(int value, bool notify);

    int value_ = 0;
};

}  // namespace engine

#include "engine/UI/Dropdown.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/Debug.h"

namespace engine {

void Dropdown::SetValue(int value) { Set(value, true); }

void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    const int count = static_cast<int>(options.size());
    const int clamped = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    const bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    if (options.empty()) {
        captionText->SetText("");
        return;
    }
    const int shown = std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    captionText->SetText(options[static_cast<std::size_t>(shown)].text);
}

void Dropdown::Start() {
    // The builder may have set the options and the caption in either order.
    RefreshShownValue();
}

}  // namespace engine

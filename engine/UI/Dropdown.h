#pragma once
// A drop-down list of text options with one selected. A click opens the
// option list over everything else: one item per option, below the control
// (above it when there is no room), on a transparent full-screen blocker. A
// click on an item selects that option and closes the list; a click anywhere
// else only closes it. Code changes the selection through SetValue.
//
// Each item is a control of its own (it lights up under the pointer as a
// button does), on a panel spanning the list. The scene that builds the
// dropdown gives them their look through `dressList` and `dressItem`.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/ValueEvent.h"

namespace engine {

class Image;

class Dropdown : public Selectable, public IPointerClickHandler {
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

    // The open list's size per item, in canvas units.
    float itemHeight = 60.0f;
    // The panel's margin round the items, in canvas units.
    float listPadding = 0.0f;
    // Called as the list opens: `panel` lies under the items (clear until
    // dressed; it never takes the pointer).
    std::function<void(Image& panel)> dressList;
    // Called for each item as the list opens: `item` is the option's control
    // with its Image, `label` its text (the item's size), `chosen`
    // whether it is the selected option. Unset, items are plain white.
    std::function<void(Selectable& item, Text& label, bool chosen)> dressItem;

    // Opens the list while the control is interactable, enabled and active.
    void OnPointerClick(const PointerEventData& data) override;
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's item for an option, null while closed or out of range.
    GameObject* ItemObject(int index) const;

    void Start() override;
    // A control that goes away takes its open list with it.
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class DropdownItem;
    void Set(int value, bool notify);
    void Pick(int index);

    Ref<GameObject> list_;
    std::vector<Ref<GameObject>> items_;

    int value_ = 0;
};

}  // namespace engine

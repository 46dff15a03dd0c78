/*
 * Keeps a selected index into the options and builds the open list afresh each time it is shown.
 * Show creates a separate top-level object that carries a full-canvas blocker, with a panel and
 * one item per option under it. A click on an item comes back through Pick, one on the blocker
 * through Hide. Setting the index goes through Set, which clamps it and refreshes the caption,
 * while list_ marks whether the list is open.
 */
#include "engine/UI/Dropdown.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

namespace engine {

// An item of the open list: a click picks its option.
class DropdownItem : public Selectable, public IPointerClickHandler {
public:
    // The list is not a child of the dropdown, so the reference is checked at each click in case
    // the owner is gone.
    Ref<Dropdown> owner;
    int index = 0;

    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* dropdown = owner.get()) dropdown->Pick(index);
    }
};

// The blocker round the open list: a click anywhere else only closes it.
class DropdownBlocker : public Behaviour, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;

    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* dropdown = owner.get()) dropdown->Hide();
    }
};

void Dropdown::SetValue(int value) { Set(value, true); }

void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    const int count = static_cast<int>(options.size());
    const int clamped = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    // Compared after clamping: with 3 options and index 2 selected, setting 9 clamps to 2 and
    // raises nothing. The value and caption are updated before the event, so listeners see the new
    // state.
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
    // Clamps only what is shown; value_ keeps its number if the options were shortened in place,
    // until the next Set or ClearOptions.
    const int shown = std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    captionText->SetText(options[static_cast<std::size_t>(shown)].text);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    // Interactability is tested in OnPointerClick and not here, so code can open the list of a
    // control that takes no clicks.
    if (list_ || !isActiveAndEnabled()) return;
    // A top-level object is drawn after everything created before it, so the
    // list lies over the rest of the screen.
    GameObject* root = GameObject::Create(gameObject()->name() + " List");
    auto* rootRect = RectTransform::Of(root);
    rootRect->SetPivot({0.0f, 0.0f});
    rootRect->SetSize({Input::kCanvasWidth, Input::kCanvasHeight});
    // Invisible but still a graphic, so a touch that misses the items lands here and not on the
    // screen beneath.
    auto* blocker = root->AddComponent<Image>();
    blocker->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    root->AddComponent<DropdownBlocker>()->owner = this;

    const RectTransform* own = RectTransform::Of(gameObject());
    const Rect at = own->WorldRect();
    const float count = static_cast<float>(options.size());
    // Canvas y grows upwards from 0 at the bottom edge. With at.y 200, items 60 high and no
    // padding, 3 options end at 20 and open below; 4 would end at -40, so they open above.
    const bool below = at.y - count * itemHeight - listPadding >= 0.0f;
    // Made before the items, so it is drawn under them.
    GameObject* panelObject = GameObject::Create("Panel", root);
    auto* panelRect = RectTransform::Of(panelObject);
    const float listHeight = count * itemHeight;
    panelRect->SetSize({at.width + 2.0f * listPadding, listHeight + 2.0f * listPadding});
    panelRect->SetAnchoredPosition(
        {at.x + at.width * 0.5f, below ? at.y - listHeight * 0.5f : at.y + at.height + listHeight * 0.5f});
    auto* panel = panelObject->AddComponent<Image>();
    panel->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    // A click on the margin round the items passes through to the blocker and closes the list.
    panel->raycastTarget = false;
    if (dressList) dressList(*panel);
    items_.clear();
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), root);
        auto* rect = RectTransform::Of(item);
        const float step = static_cast<float>(i) + 0.5f;
        // Option 0 is topmost in both directions. For a control from y 100 to 160 with 3 items 60
        // high opening above, item 0 is centred at 310 and item 2 at 190.
        const float y = below ? at.y - step * itemHeight : at.y + at.height + (count - step) * itemHeight;
        rect->SetSize({at.width, itemHeight});
        rect->SetAnchoredPosition({at.x + at.width * 0.5f, y});
        const bool chosen = static_cast<int>(i) == value_;
        item->AddComponent<Image>()->SetColor(chosen ? Color{0.8f, 0.8f, 0.8f, 1.0f} : Color::white);
        auto* label = GameObject::Create("Item " + std::to_string(i) + " Label", item)->AddComponent<Text>();
        label->SetSize(at.width, itemHeight);
        label->SetText(options[i].text);
        label->raycastTarget = false;
        auto* pick = item->AddComponent<DropdownItem>();
        pick->owner = this;
        pick->index = static_cast<int>(i);
        if (dressItem) dressItem(*pick, *label, chosen);
        items_.emplace_back(item);
    }
    // Set last, so while the dress callbacks run IsExpanded is still false and ItemObject returns
    // null.
    list_ = root;
}

void Dropdown::Hide() {
    // Does nothing on a closed list, so Pick, OnDisable and OnDestroy can each call it without
    // checking.
    if (GameObject* root = list_.get()) Object::Destroy(root);
    list_.reset();
    items_.clear();
}

GameObject* Dropdown::ItemObject(int index) const {
    if (!list_ || index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

void Dropdown::Pick(int index) {
    // Closed first: a listener may rebuild the options or hide the screen.
    Hide();
    SetValue(index);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Start() {
    // The builder may have set the options and the caption in either order.
    RefreshShownValue();
}

}  // namespace engine

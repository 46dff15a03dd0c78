#include "Levels/MainMenu/ChangelogItem.h"

#include "engine/Operations.h"
#include "engine/Space/Transform.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Gloamwick::OtherLevels {

void ChangelogItem::RegisterOperations() {
    engine::RegisterOperation<ChangelogItem>("ShowHideContent", &ChangelogItem::ShowHideContent);
}

void ChangelogItem::Start() {
    rectTransform = engine::RectTransform::Of(gameObject());
    // Toggled twice: the arrow and the content take the state the item was
    // given.
    showContent = !showContent;
    ShowHideContent();
}

void ChangelogItem::Update() {
    float height = engine::RectTransform::Of(title->gameObject())->size().y;
    if (showContent) height += engine::RectTransform::Of(content->gameObject())->size().y;
    rectTransform->SetSize(rectTransform->size().x, height);
}

void ChangelogItem::ShowHideContent() {
    showContent = !showContent;
    showButton->gameObject()->transform()->SetLocalEulerAngles(showContent ? showRotation : hideRotation);
    content->gameObject()->SetActive(showContent);
}

void ChangelogItem::SetTitle(const std::string& newTitle) { title->SetText(newTitle); }

void ChangelogItem::SetContent(const std::string& newContent) {
    content->SetText(newContent);
    // A long line wraps at the content's width, so the lines shown are more
    // than the line breaks.
    content->SetSize(content->width(), content->preferredHeight());
}

}  // namespace Gloamwick::OtherLevels

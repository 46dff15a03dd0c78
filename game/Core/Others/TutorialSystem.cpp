/*
 * Pages through the tutorial by index. StartTutorial, Next and Back only move display, and
 * SetDisplay then redraws the dots, buttons and pages from it. Going past the last page, or having
 * no pages at all, leads to End, which hides the frame and raises the finish event.
 */
#include "Core/Others/TutorialSystem.h"

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/UI/Button.h"

void TutorialSystem::RegisterOperations() {
    engine::RegisterOperation<TutorialSystem>("StartTutorial", &TutorialSystem::StartTutorial);
    engine::RegisterOperation<TutorialSystem>("Next", &TutorialSystem::Next);
    engine::RegisterOperation<TutorialSystem>("Back", &TutorialSystem::Back);
}

void TutorialSystem::Awake() {
    if (!instance_) instance_ = this;
}

void TutorialSystem::Start() {
    if (PlayOnAwake)
        StartTutorial();
    else
        frame->SetActive(false);
}

void TutorialSystem::StartTutorial() {
    display = 0;
    frame->SetActive(true);
    SetDisplay();
}

void TutorialSystem::SetDisplay() {
    // Keeps the indexing below in range. The finish event still fires, so whoever waits for it is
    // not left hanging.
    if (displays.empty()) {
        engine::Debug::LogError("No se ha añadido dinguna pantalla de tutorial");
        End();
        return;
    }
    // A copy: destroying detaches nothing before the end of the frame, but
    // the list must not be walked while it may change.
    const std::vector<engine::GameObject*> old = dots->children();
    for (engine::GameObject* dot : old)
        if (dot->IsAlive()) engine::Object::Destroy(dot);
    for (int i = 0; i < static_cast<int>(displays.size()); ++i)
        (i == display ? prefab_filledDot : prefab_emptyDot).Instantiate(dots.get());
    next->gameObject()->SetActive(true);
    back->gameObject()->SetActive(display != 0);
    for (const auto& page : displays) page->SetActive(false);
    displays[static_cast<std::size_t>(display)]->SetActive(true);
}

void TutorialSystem::Next() {
    ++display;
    if (display < static_cast<int>(displays.size()))
        SetDisplay();
    else
        End();
}

void TutorialSystem::Back() {
    --display;
    // Wraps to the last page: with 4 pages, going back from 0 gives -1 and then 3. With no pages
    // display stays at -1, and SetDisplay ends before using it.
    if (display < 0) display = static_cast<int>(displays.size()) - 1;
    SetDisplay();
}

void TutorialSystem::End() {
    frame->SetActive(false);
    if (onFinish) onFinish->Invoke();
}

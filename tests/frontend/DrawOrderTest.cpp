// What the window draws on top is what a touch finds first: a pop-up kept
// from an earlier scene over the scene's full-screen window, a later sibling
// over an earlier one and over the earlier one's children, and a subtree
// switched off neither drawn nor touched. Read back from the drawn pixels and
// from the event system at the same canvas points.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "frontend/Frontend.h"
#include "frontend/OffscreenShot.h"
#include "support/TestEngine.h"

namespace {

using engine::Color32;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

engine::GameObject* Plate(const std::string& name, engine::GameObject* parent, glm::vec2 offset, glm::vec2 size,
                          engine::Color colour) {
    auto* object = engine::GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchoredPosition(offset);
    rect->SetSize(size);
    object->AddComponent<engine::Image>()->SetColor(colour);
    return object;
}

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const engine::Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

TEST(DrawOrderTest, WhatIsDrawnOnTopIsWhatATouchFinds) {
    // The pop-up is made first, in a scene before the window's, and kept.
    engine::SceneManager::RegisterScene("Draw Order Start", [] {
        engine::Object::DontDestroyOnLoad(Plate("Popup", nullptr, {300.0f, 300.0f}, {200.0f, 200.0f}, kRed));
    });
    engine::SceneManager::RegisterScene("Draw Order Window", [] {
        engine::GameObject* window = Plate("Window", nullptr, {960.0f, 540.0f}, {1920.0f, 1080.0f}, kBlue);
        // x 760 to 1160 and 960 to 1360 on the canvas, both y 440 to 640.
        engine::GameObject* earlier = Plate("Earlier", window, {0.0f, 0.0f}, {400.0f, 200.0f}, kGreen);
        Plate("Later", window, {200.0f, 0.0f}, {400.0f, 200.0f}, kYellow);
        // Wholly under the later sibling: x 1060 to 1260, y 490 to 590.
        Plate("EarlierChild", earlier, {200.0f, 0.0f}, {200.0f, 100.0f}, kMagenta);
        // Switched off, with a child of its own switched on: x 210 to 510, y 640 to 940.
        engine::GameObject* hidden = Plate("Hidden", window, {-600.0f, 250.0f}, {300.0f, 300.0f}, kWhite);
        Plate("HiddenChild", hidden, {0.0f, 0.0f}, {100.0f, 100.0f}, kCyan);
        hidden->SetActive(false);
    });
    engine::testing::TestEngine t;
    t.engine().LoadFirstScene("Draw Order Start");
    engine::SceneManager::LoadScene("Draw Order Window");
    // Loaded in the first frame, its meshes made in the next.
    t.RunFrames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Draw Order Window");
    ASSERT_NE(engine::GameObject::Find("Popup"), nullptr) << "kept across the load";

    const frontend::Picture p = frontendtest::OffscreenShot(t.dataDir() / "order.png", kWidth, kHeight);
    ASSERT_EQ(p.width, kWidth);
    struct Case {
        const char* label;
        glm::vec2 at;  // on the canvas, origin bottom-left
        const char* touched;
        Color32 drawn;
    };
    const Case cases[] = {
        {"the kept pop-up over the scene's window", {300.0f, 300.0f}, "Popup", {255, 0, 0, 255}},
        {"the earlier sibling where it is alone", {800.0f, 540.0f}, "Earlier", {0, 255, 0, 255}},
        {"the later sibling over the earlier one", {1000.0f, 540.0f}, "Later", {255, 255, 0, 255}},
        {"the later sibling over the earlier one's child", {1200.0f, 540.0f}, "Later", {255, 255, 0, 255}},
        {"the switched-off subtree's parent", {250.0f, 900.0f}, "Window", {0, 0, 255, 255}},
        {"the switched-off subtree's own child", {360.0f, 790.0f}, "Window", {0, 0, 255, 255}},
        {"the window alone", {1700.0f, 100.0f}, "Window", {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject* under = engine::EventSystem::ObjectUnder(c.at);
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->name(), c.touched);
        EXPECT_EQ(p.At(static_cast<int>(c.at.x), kHeight - static_cast<int>(c.at.y)), c.drawn);
    }
}

}  // namespace

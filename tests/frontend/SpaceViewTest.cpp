// The view of a level in space, drawn offscreen from the engine's own
// camera, transforms, colliders and lights.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Collider.h"
#include "engine/Space/Transform.h"
#include "frontend/Frontend.h"
#include "support/TestEngine.h"

namespace {

class SpaceViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* eye = engine::GameObject::Create("Main Camera");
        eye->AddComponent<engine::Camera>();
        box = engine::GameObject::Create("Crate");
        box->transform()->SetPosition({0.0f, 0.0f, 5.0f});
        box->AddComponent<engine::BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
        t.Step();
    }
    // The picture as the window would show it now, 320 by 180.
    frontend::Picture Draw() {
        frontend::Frontend::Options options;
        options.window = false;
        options.sound = false;
        options.width = 320;
        options.height = 180;
        std::string error;
        auto screen = frontend::Frontend::Open(options, error);
        EXPECT_TRUE(screen) << error;
        if (!screen) return {};
        const auto file = t.dataDir() / ("shot" + std::to_string(++shots) + ".png");
        screen->AddScreenshot(file, 0.0);
        screen->Draw();
        auto picture = frontend::LoadPng(file, error);
        EXPECT_TRUE(picture) << error;
        return picture ? *picture : frontend::Picture{};
    }
    static int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }

    engine::testing::TestEngine t;
    engine::GameObject* box = nullptr;
    int shots = 0;
};

TEST_F(SpaceViewTest, ABoxAheadOfTheCameraIsDrawnWhereTheCameraSeesIt) {
    const frontend::Picture p = Draw();
    ASSERT_EQ(p.width, 320);
    // Lit by the lamp at the camera when the scene has no light of its own.
    EXPECT_GT(Brightness(p.At(160, 90)), 150);
    EXPECT_LT(Brightness(p.At(5, 5)), 20);
    // Moved to the camera's right, it is drawn right of the centre.
    box->transform()->SetPosition({3.0f, 0.0f, 5.0f});
    const frontend::Picture moved = Draw();
    EXPECT_LT(Brightness(moved.At(160, 90)), 20);
    EXPECT_GT(Brightness(moved.At(160 + 100, 90)), 150);
    // Behind the camera it is not drawn at all.
    box->transform()->SetPosition({0.0f, 0.0f, -5.0f});
    const frontend::Picture behind = Draw();
    for (int x = 0; x < 320; x += 16) EXPECT_LT(Brightness(behind.At(x, 90)), 20) << x;
}

TEST_F(SpaceViewTest, InTheDarkABoxIsSeenOnlyWhileALightShinesOnIt) {
    auto* torch = engine::GameObject::Create("Flashlight");
    auto* light = torch->AddComponent<engine::Light>();
    // Pointing away from the box: only the scene's faint ambient light reaches it.
    torch->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
    const int dark = Brightness(Draw().At(160, 90));
    torch->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    const int lit = Brightness(Draw().At(160, 90));
    light->SetEnabled(false);
    const int switchedOff = Brightness(Draw().At(160, 90));
    EXPECT_LT(dark, 80);
    EXPECT_GT(lit, dark * 4);
    // Off, the scene still has a light of its own: the camera's lamp does not stand in.
    EXPECT_LE(switchedOff, dark);
}

}  // namespace

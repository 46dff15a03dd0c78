/*
 * Casts rays at box and sphere colliders, looks up the layers that filter them, and taps a canvas
 * to see whether a press ends at a UI graphic or at a collider behind it. The ray and layer tests
 * place colliders straight into the engine their fixture holds and check hits against distances
 * worked out by hand. The tap tests load a scene whose body is the function stored in g_build, so
 * that has to be set before the load; listeners on its buttons append names to g_clicks, which the
 * tests compare in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Collider.h"
#include "engine/Space/LayerMask.h"
#include "engine/Space/Physics.h"
#include "engine/Space/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
namespace pointer = engine::testing;

namespace {

// The layer names are registered once, before the first test's engine exists, and one engine after
// another relies on them, so the names have to outlive an engine.
class PhysicsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LayerMask::Register("Drossa Head");
        LayerMask::Register("Cupcake");
    }

    // Returns the collider so that a test can still change its size or radius. A layer name that
    // is not defined would log an error and leave -1 on the object, so it has to be registered
    // above or be known already, as "Default" and "Ignore Raycast" are.
    template <class C = BoxCollider>
    C* Make(const std::string& name, glm::vec3 at, const std::string& layer = "Default") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->layer = LayerMask::NameToLayer(layer);
        return go->AddComponent<C>();
    }

    TestEngine t;
};

TEST_F(PhysicsTest, RayHitsTheNearestColliderOnTheMaskedLayerOnly) {
    Make("Near cupcake", {0, 0, 3}, "Cupcake");
    auto* head = Make<SphereCollider>("Head", {0, 0, 6}, "Drossa Head");
    auto* far = Make("Far cupcake", {0, 0, 9}, "Cupcake");
    auto* nearest = Make("Wall", {0, 0, 1.5f});
    nearest->size = {4, 4, 0.2f};

    // The direction has length 2, yet the distance is in world units: a default sphere of radius
    // 0.5 centred at z 6 is met at 6 - 0.5 = 5.5, not at 2.75. The near cupcake and the wall lie
    // in front and are passed over because the mask has just the head's bit.
    const auto onHead = Physics::Raycast({0, 0, 0}, {0, 0, 2}, 20.0f, LayerMask::GetMask("Drossa Head"));
    ASSERT_TRUE(onHead);
    EXPECT_EQ(onHead->collider, head);
    EXPECT_EQ(onHead->gameObject(), head->gameObject());
    EXPECT_EQ(onHead->transform(), head->transform());
    EXPECT_NEAR(onHead->distance, 5.5f, 1e-4f);
    EXPECT_NEAR(onHead->point.z, 5.5f, 1e-4f);
    EXPECT_NEAR(onHead->normal.z, -1.0f, 1e-4f);

    const auto onCupcake = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::GetMask("Cupcake"));
    ASSERT_TRUE(onCupcake);
    EXPECT_EQ(onCupcake->gameObject()->name(), "Near cupcake");
    EXPECT_NEAR(onCupcake->distance, 2.5f, 1e-4f);

    const auto anything = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(anything);
    EXPECT_EQ(anything->gameObject()->name(), "Wall");

    // Switched-off colliders and hidden objects are not there.
    nearest->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->gameObject()->name(), "Near cupcake");
    GameObject::Find("Near cupcake")->SetActive(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::GetMask("Cupcake"))->collider, far);
    // No frame is stepped between the destruction and the next ray, so a destroyed object has to
    // be out of the ray's reach at once.
    Object::Destroy(far->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::GetMask("Cupcake")));
}

TEST_F(PhysicsTest, RayMissesPastTheMaximumDistanceBehindTheOriginAndFromInside) {
    auto* box = Make("Box", {0, 0, 20.4f});  // its face at 19.9
    // The limit is compared with the distance to the surface: 19.9 passes a limit of 20 and fails
    // one of 19.8, though the centre at 20.4 is beyond both.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 19.8f));
    box->transform()->SetPosition({0, 0, 20.6f});  // face at 20.1
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));     // behind
    EXPECT_FALSE(Physics::Raycast({0, 0, 20.6f}, {0, 0, 1}, 100.0f));  // from inside
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, 100.0f));      // beside

    auto* ball = Make<SphereCollider>("Ball", {0, 0, -10});
    ball->radius = 1.0f;
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f)->distance, 9.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 8.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, -1}, 100.0f));  // from inside
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, {0, 0, -1}, 100.0f));  // behind

    // Nonsense rays hit nothing rather than everything.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, NAN}, 100.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsRotationAndScale) {
    auto* parent = GameObject::Create("Rig");
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* slab = GameObject::Create("Slab", parent)->AddComponent<BoxCollider>();
    slab->size = {4, 1, 0.5f};
    slab->transform()->SetLocalPosition({0, 0, 5});  // world z 10
    // A long thin slab turned a quarter about y: along z it is now 8 deep.
    slab->transform()->SetLocalEulerAngles({0, 90, 0});
    // The slab's 4 along x, doubled by the rig, lies along z after the turn: 8 deep around z 10,
    // so the near face is at 10 - 4 = 6.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 6.0f, 1e-4f);
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({1.0f, 0, 0}, {0, 0, 1}));  // 0.5 wide, doubled: edges at +-0.5
    slab->center = {1, 0, 0};  // in its own axes, so along world -z after the turn, doubled
    // The offset of 1 becomes 2 along -z: the centre moves from 10 to 8 and the near face from 6
    // to 4.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.0f, 1e-4f);

    // The ray along x meets the ball alone, as the slab begins at z 4. A sphere stays a sphere
    // under uneven scale: 0.5 times 3 gives 1.5, so the hit is at 10 - 1.5 = 8.5 although the
    // scale along the ray is 1.
    auto* ball = Make<SphereCollider>("Ball", {10, 0, 0});
    ball->transform()->SetLocalScale({1, 3, 1});  // the largest scale: radius 1.5
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0})->distance, 8.5f, 1e-4f);
}

TEST_F(PhysicsTest, LayersAreLookedUpByNameAndAnUnknownNameIsAnError) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    const int head = LayerMask::NameToLayer("Drossa Head");
    const int cupcake = LayerMask::NameToLayer("Cupcake");
    EXPECT_GE(head, 8);
    EXPECT_NE(head, cupcake);
    EXPECT_EQ(LayerMask::Register("Cupcake"), cupcake);  // the same layer again
    EXPECT_EQ(LayerMask::LayerToName(cupcake), "Cupcake");
    EXPECT_EQ(LayerMask::GetMask("Drossa Head", "Cupcake"), (1 << head) | (1 << cupcake));
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);

    EXPECT_EQ(LayerMask::NameToLayer("Cupcakes"), -1);
    EXPECT_EQ(t.log().Count("Layer \"Cupcakes\" is not defined", LogType::Error), 1);
    // An unknown name adds no bit and one error, while the other names in the same call still
    // count. One lookup and two masks make the three errors counted below.
    EXPECT_EQ(LayerMask::GetMask("Cupcakes"), 0);
    EXPECT_EQ(LayerMask::GetMask("Cupcakes", "Cupcake"), 1 << cupcake);
    EXPECT_EQ(t.log().Count("Layer \"Cupcakes\" is not defined", LogType::Error), 3);

    // A mask of nothing hits nothing, however many colliders lie ahead.
    Make("Cupcake", {0, 0, 3}, "Cupcake");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::GetMask("Cupcakes")));
    // "Ignore Raycast" is left out unless a mask names it.
    Make("Ghost", {0, 0, 1}, "Ignore Raycast");
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->gameObject()->name(), "Cupcake");
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kAllLayers)->gameObject()->name(), "Ghost");
    EXPECT_EQ(LayerMask::Register(""), -1);
}

// ---------------------------------------------------------------- taps

std::function<void()> g_build;
// Names of the clicked objects in click order. Like g_build it outlives a single test, so SetUp
// and TearDown reset the two.
std::vector<std::string> g_clicks;

// Hides the base class's suite setup, so the two custom layers are not registered for this suite.
// The scene name is registered once, while its body is looked up in g_build at each load; an empty
// g_build gives an empty scene.
class SpaceTapTest : public PhysicsTest {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Space Tap Test", [] {
            if (g_build) g_build();
        });
    }
    void SetUp() override { g_clicks.clear(); }
    void TearDown() override { g_build = nullptr; }

    static Button* Clickable(GameObject* go) {
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener([name = go->name()] { g_clicks.push_back(name); });
        return button;
    }

    // A camera at the origin looking along +z, a cake 5 ahead, and a button
    // over the left half of the canvas.
    void Load() {
        // The cake has a button and a collider but no image, so a tap reaches it through a ray
        // from the camera. Pause has an image and, with its pivot in the corner, covers x 0 to
        // 960: it ends at the middle of the canvas, where the cake appears.
        g_build = [] {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            GameObject::Create("Main Camera")->AddComponent<Camera>();
            auto* cake = GameObject::Create("Cake");
            cake->transform()->SetPosition({0, 0, 5});
            cake->AddComponent<SphereCollider>();
            Clickable(cake);
            auto* button = GameObject::Create("Pause");
            auto* rect = RectTransform::Of(button);
            rect->SetPivot({0, 0});
            rect->SetSize({960, 1080});
            button->AddComponent<Image>();
            Clickable(button);
        };
        t.engine().LoadFirstScene("Space Tap Test");
        t.Step();
    }
};

TEST_F(SpaceTapTest, ATapOnOpenSpaceReachesTheColliderAndOneUnderAButtonReachesTheButton) {
    Load();
    pointer::Click(t, "Cake");  // aimed where the camera shows it: the canvas centre
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"Cake"}));

    // Move the cake behind the button, on the left of the view.
    GameObject::Find("Cake")->transform()->SetPosition({-2, 0, 5});
    const glm::vec2 onCake = pointer::CentreOf(GameObject::Find("Cake"));
    EXPECT_LT(onCake.x, 960.0f);
    pointer::PressAt(t, onCake);
    pointer::ReleaseAt(t, onCake);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"Cake", "Pause"}));

    // With the button hidden the cake is reachable there again.
    GameObject::Find("Pause")->SetActive(false);
    pointer::Click(t, "Cake");
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"Cake", "Pause", "Cake"}));

    // A graphic that answers nothing still covers space.
    GameObject::Find("Cake")->transform()->SetPosition({0, 0, 5});
    const glm::vec2 centre{960, 540};
    auto* blocker = GameObject::Create("Blocker");
    RectTransform::Of(blocker)->SetSize({400, 400});
    RectTransform::Of(blocker)->SetAnchoredPosition(centre);
    blocker->AddComponent<Image>();
    pointer::PressAt(t, centre);
    pointer::ReleaseAt(t, centre);
    EXPECT_EQ(g_clicks.size(), 3u);
    Object::Destroy(blocker);
    pointer::PressAt(t, centre);
    pointer::ReleaseAt(t, centre);
    EXPECT_EQ(g_clicks.size(), 4u);

    // Empty space takes nothing, and without a main camera space is not touched.
    pointer::PressAt(t, {1900, 20});
    pointer::ReleaseAt(t, {1900, 20});
    // The cake is still at the centre and was clicked there a moment ago; with the camera's object
    // inactive there is no view to cast the ray from.
    GameObject::Find("Main Camera")->SetActive(false);
    pointer::PressAt(t, centre);
    pointer::ReleaseAt(t, centre);
    EXPECT_EQ(g_clicks.size(), 4u);
}

TEST_F(SpaceTapTest, APressOnTheColliderReleasedOffItIsNoClick) {
    Load();
    // Straight ahead of the camera is the middle of a 1920 by 1080 canvas. The release lands on
    // empty space near a corner.
    const glm::vec2 onCake = pointer::CentreOf(GameObject::Find("Cake"));
    EXPECT_NEAR(onCake.x, 960.0f, 1e-3f);
    EXPECT_NEAR(onCake.y, 540.0f, 1e-3f);
    pointer::PressAt(t, onCake);
    pointer::ReleaseAt(t, {1900, 20});
    EXPECT_TRUE(g_clicks.empty());
}

}  // namespace

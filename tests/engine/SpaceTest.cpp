/*
 * Builds small object hierarchies, cameras, particle systems and animators inside a TestEngine and
 * compares what they report with values worked out by hand. The SpaceTest fixture owns the engine
 * and CameraTest extends it with a way to place a camera; the SpaceVectors tests call free
 * functions and need no engine. Transform tests chain parents and children so that local values
 * must pass through rotation and scale in both directions. Frames run just where a test calls
 * RunSeconds, so other checks read results straight after the calls that set them. Angles are in
 * degrees, forward is +z and the canvas is 1920 by 1080.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Space/Camera.h"
#include "engine/Space/ParticleSystem.h"
#include "engine/Space/Transform.h"
#include "engine/Space/Vector.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// An absolute tolerance. The compared coordinates stay around ten, where neighbouring floats lie
// about 1e-6 apart, so this leaves room for the error that several chained rotations add up.
constexpr float kEps = 1e-4f;

// Compares axis by axis with non-fatal checks, so one failure still shows the other two axes. A
// failure is reported at the lines in here, not at the caller's.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class SpaceTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so the engine exists before the body creates
    // its first object and goes away with it.
    TestEngine t;
};

TEST_F(SpaceTest, WorldPositionGoesThroughTwoRotatedAndScaledParents) {
    auto* root = GameObject::Create("Root");
    auto* middle = GameObject::Create("Middle", root);
    auto* leaf = GameObject::Create("Leaf", middle);
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalEulerAngles({0, 90, 0});  // its forward (+z) turns to +x
    middle->transform()->SetLocalPosition({0, 0, 2});    // 2 ahead of the root: world (12, 0, 0)
    middle->transform()->SetLocalScale({2, 2, 2});
    middle->transform()->SetLocalEulerAngles({0, 90, 0});  // now facing -z in the world
    leaf->transform()->SetLocalPosition({0, 1, 1});        // scaled by 2, along middle's forward

    ExpectNear(middle->transform()->position(), {12, 0, 0});
    // The local (0, 1, 1) doubles to (0, 2, 2). Two quarter turns face the middle object
    // backwards, making that (0, 2, -2), and adding its place (12, 0, 0) gives (12, 2, -2).
    ExpectNear(leaf->transform()->position(), {12, 2, -2});
    ExpectNear(leaf->transform()->forward(), {0, 0, -1});
    ExpectNear(leaf->transform()->lossyScale(), {2, 2, 2});

    // The parent moving carries the child at once.
    root->transform()->Translate({0, 5, 0}, Space::World);
    // No step runs between the move and this read, so a cached world position would still show y =
    // 2 here instead of 7.
    ExpectNear(leaf->transform()->position(), {12, 7, -2});

    // Setting the world position finds the local one back through the chain.
    leaf->transform()->SetPosition({0, 0, 0});
    ExpectNear(leaf->transform()->position(), {0, 0, 0});
    // A local position is expressed in the parent's frame, so taking the world origin into the
    // middle object's frame must give the same numbers as the leaf's local position.
    ExpectNear(middle->transform()->InverseTransformPoint({0, 0, 0}), leaf->transform()->localPosition());
    ExpectNear(leaf->transform()->TransformPoint({0, 0, 0}), {0, 0, 0});

    // The matrix the front end draws with agrees.
    const glm::vec4 viaMatrix = leaf->transform()->localToWorldMatrix() * glm::vec4(0, 0, 1, 1);
    // The w of 1 above lets the matrix's translation take part; with 0 the product would be a
    // direction and miss the leaf's place.
    ExpectNear(glm::vec3(viaMatrix), leaf->transform()->TransformPoint({0, 0, 1}));
}

TEST_F(SpaceTest, WorldRotationIsSetAndReadThroughTheParent) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent);
    parent->transform()->SetLocalEulerAngles({0, 45, 0});
    child->transform()->SetRotation(Euler({0, 90, 0}));
    // The parent already supplies 45 of the 90 degrees asked for in world space, so 90 - 45 = 45
    // is left for the child.
    ExpectNear(child->transform()->localEulerAngles(), {0, 45, 0});
    ExpectNear(child->transform()->eulerAngles(), {0, 90, 0});
    ExpectNear(child->transform()->right(), {0, 0, -1});
    ExpectNear(child->transform()->up(), {0, 1, 0});
}

TEST_F(SpaceTest, TranslateInOwnSpaceFollowsTheRotationAndInWorldSpaceDoesNot) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalScale({3, 3, 3});  // scale does not stretch a translation
    auto* pusher = GameObject::Create("Pusher", parent);
    pusher->transform()->SetEulerAngles({0, 90, 0});
    const glm::vec3 start = pusher->transform()->position();

    // Its own left is the world's +z after a quarter turn to the right.
    pusher->transform()->Translate(Vector3::left * 2.0f);
    // Applying the parent's scale would make this 6 instead of 2.
    ExpectNear(pusher->transform()->position() - start, {0, 0, 2});

    pusher->transform()->Translate(Vector3::left * 2.0f, Space::World);
    // Both moves add up: (0, 0, 2) from the first and (-2, 0, 0) from the second, which ignores
    // the quarter turn.
    ExpectNear(pusher->transform()->position() - start, {-2, 0, 2});
}

TEST_F(SpaceTest, LookAtPointsForwardAtTheTarget) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalEulerAngles({10, 30, 5});
    auto* looker = GameObject::Create("Looker", parent);
    looker->transform()->SetLocalPosition({1, 2, 3});
    const std::vector<glm::vec3> targets{{5, 2, 3}, {-4, 7, 1}, {1, 2, -9}, {0.5f, -3, 3}};
    for (const glm::vec3 target : targets) {
        looker->transform()->LookAt(target);
        // The direction is taken from the world position read back, because the rotated parent
        // moves the looker away from its local (1, 2, 3).
        const glm::vec3 expected = glm::normalize(target - looker->transform()->position());
        ExpectNear(looker->transform()->forward(), expected);
        // Kept upright: its right stays level.
        EXPECT_NEAR(looker->transform()->right().y, 0.0f, kEps);
        // A looker hanging upside down would also have a level right, so the sign of up rules that
        // out.
        EXPECT_GT(looker->transform()->up().y, 0.0f);
    }

    // Straight up along the world's up, and at its own place.
    const glm::vec3 at = looker->transform()->position();
    // Here the view direction is parallel to the up hint, so their cross product is zero and gives
    // no right axis; forward must still come out exact.
    looker->transform()->LookAt(at + glm::vec3(0, 4, 0));
    ExpectNear(looker->transform()->forward(), {0, 1, 0});
    const glm::quat before = looker->transform()->rotation();
    // A target at its own place gives a zero-length direction that cannot be normalised, so the
    // rotation has to stay as it was.
    looker->transform()->LookAt(at);
    EXPECT_NEAR(glm::dot(before, looker->transform()->rotation()), 1.0f, kEps);

    auto* other = GameObject::Create("Other");
    other->transform()->SetPosition({1, 2, 13});
    looker->transform()->LookAt(*other->transform());
    ExpectNear(looker->transform()->forward(), glm::normalize(glm::vec3(1, 2, 13) - at));
}

TEST_F(SpaceTest, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({5, 0, 0});
    b->transform()->SetEulerAngles({0, 90, 0});
    b->transform()->SetLocalScale({2, 2, 2});
    a->transform()->SetPosition({1, 1, 1});

    // Keeping the world place is the default. Under a parent scaled by 2, the local scale must
    // become 0.5 for the world scale to stay 1.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->parent(), b);
    ExpectNear(a->transform()->position(), {1, 1, 1});
    ExpectNear(a->transform()->lossyScale(), {1, 1, 1});

    // With false the local values are carried over as they are. Without a parent, local and world
    // position are then the same thing.
    a->transform()->SetParent(nullptr, false);
    EXPECT_EQ(a->parent(), nullptr);
    ExpectNear(a->transform()->position(), a->transform()->localPosition());
}

TEST(SpaceVectors, MoveTowardsNeverOvershoots) {
    const glm::vec3 target{3, 4, 0};
    glm::vec3 at{0, 0, 0};
    int steps = 0;
    // The cap turns a step that never lands exactly on the target into a failed check instead of
    // an endless loop.
    while (at != target && steps < 100) {
        const float before = Distance(at, target);
        at = MoveTowards(at, target, 0.3f);
        ++steps;
        EXPECT_LE(Distance(at, target), before);
        // The dot product with the unit direction equals the length of the position just when the
        // position lies on the ray from the start to the target.
        EXPECT_NEAR(glm::dot(glm::normalize(target), at), glm::length(at), kEps);  // on the line
    }
    EXPECT_EQ(at, target);  // lands exactly
    EXPECT_EQ(steps, 17);   // 5 units in steps of 0.3: 16 full ones and a last short one
    EXPECT_EQ(MoveTowards(target, target, 1.0f), target);
    // The gap is a hair under one step, so the result must be the target itself and not a sum that
    // comes close to it.
    EXPECT_EQ(MoveTowards(glm::vec3(0, 0, 5), glm::vec3(0, 0, 5.1f), 0.1f), glm::vec3(0, 0, 5.1f));
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    // The step size is positive in both directions: going down, 1 - 0.5 = 0.5.
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
}

TEST(SpaceVectors, LerpClampsAndDistanceIsStraightLine) {
    const glm::vec3 a{0, 0, 0}, b{10, -10, 2};
    ExpectNear(Lerp(a, b, 0.25f), {2.5f, -2.5f, 0.5f});
    ExpectNear(Lerp(a, b, -1.0f), a);
    ExpectNear(Lerp(a, b, 7.0f), b);
    EXPECT_FLOAT_EQ(Lerp(0.25f, 1.0f, 0.5f), 0.625f);
    EXPECT_FLOAT_EQ(Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    // The angles come back from the quaternion between 0 and 360, so -30 reads as 330 and 370 as
    // 10.
    ExpectNear(EulerAngles(Euler({-30, 370, 15})), {330, 10, 15});
}

// ---------------------------------------------------------------- camera

class CameraTest : public SpaceTest {
protected:
    // Takes the pose in world space and leaves the lens fields at their defaults, so a test that
    // depends on the field of view or clip planes sets them itself.
    Camera* MakeCamera(glm::vec3 at, glm::vec3 euler) {
        auto* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, CentreRayIsTheForwardAndCornerRaysPassThroughTheFrustumCorners) {
    Camera* camera = MakeCamera({1, 2, 3}, {20, -40, 0});
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 40.0f;
    const Transform* t = camera->transform();

    // Half of 1920 by 1080 is the canvas centre. The ray starts on the near plane, 0.5 ahead of
    // the camera, not at the camera itself.
    const Ray centre = camera->ScreenPointToRay(glm::vec2{960, 540});
    ExpectNear(centre.direction, t->forward());
    ExpectNear(centre.origin, t->position() + t->forward() * 0.5f);

    // The field of view is the full vertical angle, so half of 50 is used: tan(25°) * 40 is about
    // 18.65 up, and 16:9 makes that about 33.16 sideways.
    const float halfHeight = std::tan(glm::radians(25.0f)) * 40.0f;
    const float halfWidth = halfHeight * 1920.0f / 1080.0f;
    struct Corner {
        glm::vec2 canvas;
        float x, y;
    };
    // Canvas y grows upwards: (0, 0) is the bottom left corner, hence -1 on both axes.
    for (const Corner& c :
         {Corner{{0, 0}, -1, -1}, Corner{{1920, 1080}, 1, 1}, Corner{{0, 1080}, -1, 1}, Corner{{1920, 0}, 1, -1}}) {
        const glm::vec3 farCorner =
            t->position() + t->forward() * 40.0f + t->right() * (c.x * halfWidth) + t->up() * (c.y * halfHeight);
        const Ray ray = camera->ScreenPointToRay(c.canvas);
        // Measuring from the ray's start on the near plane gives the same direction as from the
        // eye, since the eye and both planes' corners lie on one line.
        const glm::vec3 toCorner = farCorner - ray.origin;
        ExpectNear(ray.direction, glm::normalize(toCorner));
        // Back on the canvas: the same corner, at the far plane's depth.
        const glm::vec3 screen = camera->WorldToScreenPoint(farCorner);
        // The tolerance is in canvas units, and with values up to 1920 float error is far larger
        // than for world positions.
        EXPECT_NEAR(screen.x, c.canvas.x, 0.05f);
        EXPECT_NEAR(screen.y, c.canvas.y, 0.05f);
        EXPECT_NEAR(screen.z, 40.0f, 1e-3f);
    }
    // The z of a screen point is the signed distance along forward, so callers can tell points
    // behind the camera by its sign.
    EXPECT_LT(camera->WorldToScreenPoint(t->position() - t->forward()).z, 0.0f);  // behind
}

TEST_F(CameraTest, OrthographicRaysRunParallelFromTheNearPlane) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera->orthographic = true;
    camera->orthographicSize = 3.0f;
    const Ray corner = camera->ScreenPointToRay(glm::vec2{1920, 0});
    ExpectNear(corner.direction, {0, 0, 1});
    // The orthographic size is half the view's height, so the right edge is 3 * 16 / 9, about
    // 5.33. The 0.3 is the default near plane.
    ExpectNear(corner.origin, {3.0f * 16.0f / 9.0f, -3.0f, 0.3f});
    const glm::vec3 back = camera->WorldToScreenPoint({-3.0f * 16.0f / 9.0f, 3.0f, 7.0f});
    // Depth counts from the camera, not from the near plane: z = 7 in the world reads as 7, not
    // 6.7.
    ExpectNear(back, {0, 1080, 7}, 1e-2f);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveEnabledOneMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* texture = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Cameras start out marked as main, so this one has to opt out. It was created first and would
    // otherwise win.
    texture->isMainCamera = false;
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Switching off the whole object rules a camera out just as disabling the component did for
    // the first one.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The aspect belongs to the canvas, so it can be read even while no main camera is available.
    EXPECT_FLOAT_EQ(Camera::aspect(), 1920.0f / 1080.0f);
}

// ---------------------------------------------------------------- particles and animator

TEST_F(SpaceTest, ParticlesPlayStopRestartAndEndARunThatDoesNotLoop) {
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    // Sits below the sparks so that Play and Stop on the parent reach it too.
    auto* child = GameObject::Create("Embers", sparks->gameObject())->AddComponent<ParticleSystem>();
    EXPECT_FALSE(sparks->isPlaying());

    sparks->Play();
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    t.RunSeconds(1.0);
    // The bound is a little under one second to leave room for how frames divide the time.
    EXPECT_GT(sparks->time(), 0.9f);

    // Stop then Play in one frame: a restart, told by the count and the time.
    sparks->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // Passing false keeps the call to this system; the child stays stopped.
    sparks->Play(false);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(sparks->playCount(), 2);
    EXPECT_EQ(sparks->time(), 0.0f);

    sparks->loop = false;
    sparks->duration = 0.5f;
    // The run restarted at time 0, so 0.6 seconds carry it past its 0.5 and it stops by itself.
    t.RunSeconds(0.6);
    EXPECT_FALSE(sparks->isPlaying());

    child->duration = 0.5f;
    child->Play();
    t.RunSeconds(1.2);
    EXPECT_TRUE(child->isPlaying());  // looping
    // Time wraps at each end: 1.2 seconds hold two full runs of 0.5 and leave about 0.2.
    EXPECT_LT(child->time(), 0.5f);
}

TEST_F(SpaceTest, AnimatorPlaysAStateOnItsLayer) {
    auto* animator = GameObject::Create("Flashlight")->AddComponent<Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->AddState("Break Flashlight", 0.5f);
    animator->AddInteger("Flashing");
    animator->AddFloat("TimeFlashed");
    animator->AddTrigger("CenterToFront");

    animator->Play("Break Flashlight", 0);
    EXPECT_EQ(animator->CurrentStateName(), "Break Flashlight");
    // A layer of -1 leaves the layer open, and the last argument is a normalised start, so the
    // time reads 0.5 before any frame has run.
    animator->Play("Idle", -1, 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    // The states sit on layer 0. A layer that does not exist is logged, and the state playing
    // before stays current.
    animator->Play("Break Flashlight", 1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(t.log().Contains("layer 1 does not exist"));

    animator->SetInteger("Flashing", 1);
    animator->SetFloat("TimeFlashed", 0.25f);
    animator->SetTrigger("CenterToFront");
    EXPECT_EQ(animator->GetInteger("Flashing"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("TimeFlashed"), 0.25f);
    EXPECT_TRUE(animator->IsTriggerSet("CenterToFront"));
}

}  // namespace

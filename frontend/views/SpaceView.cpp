// Levels in space: the scene's boxes (box colliders, and renderers as unit
// cubes) seen from the main camera, shaded by the scene's lights, or by a
// lamp at the camera when the scene has no light at all. A light shines along its
// object's forward as a spot, as the flashlights and ceiling lamps do, so a
// thing in the dark is seen only once a light reaches it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Collider.h"
#include "engine/Space/Transform.h"
#include "frontend/Painter.h"
#include "frontend/views/Shapes.h"
#include "frontend/views/Views.h"

namespace frontend {
namespace {

constexpr float kAmbient = 0.08f;
constexpr float kSpotCosine = 0.85f;  // about 32 degrees off the beam's axis
constexpr float kLightRange = 25.0f;

struct Lamp {
    glm::vec3 position;
    glm::vec3 forward;
    float intensity;
    bool spot;
};

struct Face {
    std::array<glm::vec2, 4> corners;
    float depth;
    engine::Color32 color;
};

// A muted colour of its own for each object, so two boxes side by side differ.
glm::vec3 BaseColour(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return {0.35f + static_cast<float>(h & 0xFF) / 255.0f * 0.5f,
            0.35f + static_cast<float>((h >> 8) & 0xFF) / 255.0f * 0.5f,
            0.35f + static_cast<float>((h >> 16) & 0xFF) / 255.0f * 0.5f};
}

float Lighting(const std::vector<Lamp>& lamps, glm::vec3 point, glm::vec3 normal) {
    float light = kAmbient;
    for (const Lamp& l : lamps) {
        glm::vec3 toLamp = l.position - point;
        const float distance = glm::length(toLamp);
        if (distance < 1e-4f) continue;
        toLamp /= distance;
        const float facing = std::max(0.0f, glm::dot(normal, toLamp));
        float cone = 1.0f;
        if (l.spot) {
            const float along = glm::dot(-toLamp, l.forward);
            cone = std::clamp((along - kSpotCosine) / (1.0f - kSpotCosine) * 2.0f, 0.0f, 1.0f);
        }
        const float falloff = std::clamp(1.0f - distance / kLightRange, 0.0f, 1.0f);
        light += l.intensity * facing * cone * falloff;
    }
    return std::min(light, 1.2f);
}

void AddBox(const engine::Camera& camera, const std::vector<Lamp>& lamps, const glm::mat4& toWorld, glm::vec3 centre,
            glm::vec3 size, glm::vec3 colour, std::vector<Face>& faces) {
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    std::array<glm::vec3, 8> world;
    std::array<glm::vec3, 8> screen;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local =
            centre + size * glm::vec3{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        world[static_cast<std::size_t>(i)] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        screen[static_cast<std::size_t>(i)] = camera.WorldToScreenPoint(world[static_cast<std::size_t>(i)]);
    }
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const glm::vec3 eye = camera.gameObject()->transform()->position();
    for (const auto& f : kFaces) {
        const glm::vec3& a = world[static_cast<std::size_t>(f[0])];
        const glm::vec3& b = world[static_cast<std::size_t>(f[1])];
        const glm::vec3& c = world[static_cast<std::size_t>(f[2])];
        glm::vec3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (length < 1e-8f) continue;
        normal /= length;
        glm::vec3 mid{0.0f};
        for (int k : f) mid += world[static_cast<std::size_t>(k)] * 0.25f;
        // Faces turned away, or reaching behind the near plane, are not drawn.
        if (glm::dot(normal, eye - mid) <= 0.0f) continue;
        bool visible = true;
        float depth = 0.0f;
        Face face;
        for (int k = 0; k < 4; ++k) {
            const glm::vec3& s = screen[static_cast<std::size_t>(f[k])];
            if (s.z <= camera.nearClipPlane) visible = false;
            face.corners[static_cast<std::size_t>(k)] = {s.x, s.y};
            depth += s.z * 0.25f;
        }
        if (!visible || depth > camera.farClipPlane) continue;
        face.depth = depth;
        const glm::vec3 lit = colour * Lighting(lamps, mid, normal);
        face.color = {static_cast<std::uint8_t>(std::clamp(lit.r, 0.0f, 1.0f) * 255.0f),
                      static_cast<std::uint8_t>(std::clamp(lit.g, 0.0f, 1.0f) * 255.0f),
                      static_cast<std::uint8_t>(std::clamp(lit.b, 0.0f, 1.0f) * 255.0f), 255};
        faces.push_back(face);
    }
}

}  // namespace

void DrawSpaceView(Painter& p, const engine::Camera& camera) {
    p.Rect({0.0f, 0.0f}, {kCanvasW, kCanvasH}, {3, 3, 5, 255});
    std::vector<Lamp> lamps;
    const auto lights = engine::FindObjectsOfType<engine::Light>();
    for (const engine::Light* light : lights) {
        if (!light->enabled() || light->intensity <= 0.0f) continue;
        const engine::Transform* t = light->gameObject()->transform();
        lamps.push_back({t->position(), t->forward(), light->intensity, true});
    }
    const engine::Transform* eye = camera.gameObject()->transform();
    // A scene with lights of its own is dark where they do not reach, even
    // with all of them off.
    if (lights.empty()) lamps.push_back({eye->position(), eye->forward(), 0.9f, false});

    std::vector<Face> faces;
    for (engine::GameObject* g : engine::SceneObjects()) {
        if (!g->IsAlive() || !g->activeInHierarchy()) continue;
        const glm::mat4 toWorld = g->transform()->localToWorldMatrix();
        const glm::vec3 colour = BaseColour(g->name());
        bool boxed = false;
        for (const engine::BoxCollider* box : g->GetComponents<engine::BoxCollider>()) {
            if (!box->enabled()) continue;
            AddBox(camera, lamps, toWorld, box->center, box->size, colour, faces);
            boxed = true;
        }
        for (const engine::SphereCollider* ball : g->GetComponents<engine::SphereCollider>()) {
            if (!ball->enabled()) continue;
            AddBox(camera, lamps, toWorld, ball->center, glm::vec3(ball->radius * 2.0f), colour, faces);
            boxed = true;
        }
        if (boxed) continue;
        for (const engine::Renderer* renderer : g->GetComponents<engine::Renderer>())
            if (renderer->enabled()) {
                AddBox(camera, lamps, toWorld, glm::vec3{0.0f}, glm::vec3{1.0f}, colour, faces);
                break;
            }
    }
    // Far faces first, so nearer ones cover them.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    for (const Face& f : faces) p.Polygon({f.corners[0], f.corners[1], f.corners[2], f.corners[3]}, f.color);
}

}  // namespace frontend

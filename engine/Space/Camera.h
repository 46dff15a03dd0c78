#pragma once
// A camera in space: what the player sees, and how a point on the canvas
// (1920 by 1080, origin bottom-left, as the pointer reports it) becomes a ray
// into the scene. Headless nothing is drawn; the camera keeps its settings
// for the game to read and a front end to draw from. It looks along its
// transform's forward, with its up as the canvas's up; its scale plays no
// part.

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Space/Physics.h"

namespace engine {

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the height of the view in world units (orthographic cameras); the
    // game also reads it as a measure of the screen in either mode.
    float orthographicSize = 5.0f;
    // Camera::main considers only cameras marked as the main camera; a
    // builder clears this on a camera that only draws into a texture.
    bool isMainCamera = true;

    // Width over height of the canvas the camera draws on.
    static float aspect();

    // The first active and enabled camera marked as the main camera, in
    // creation order; null when there is none.
    static Camera* main();

    // The ray from the near plane through a canvas point. Perspective: it
    // starts where the line from the camera through the point crosses the near
    // plane; orthographic: at the point on the near plane, straight ahead.
    Ray ScreenPointToRay(glm::vec2 canvasPoint) const;
    Ray ScreenPointToRay(glm::vec3 canvasPoint) const { return ScreenPointToRay(glm::vec2(canvasPoint)); }
    // Canvas x and y of a world point, and in z its distance ahead of the
    // camera along its forward. A z of 0 or less lies behind the camera and
    // its x and y mean nothing (0 for a point in the camera's own plane).
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
};

}  // namespace engine

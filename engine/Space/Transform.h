#pragma once
// Where an object is in space. Every object has one (GameObject::transform(),
// made on first use); its parent is the transform of the object's parent, so
// the space hierarchy is the object hierarchy.
//
// The transform keeps the local values (position, rotation, scale relative
// to the parent); the world values are worked out through the parents each
// time they are read, so a parent that moves carries its children at once.
// Axes: +z is the object's forward, +x its right, +y its up. Single
// precision throughout, as the game's own arithmetic is.
//
// GameObject::Create(name, parent) and GameObject::SetParent keep the local
// values, so the object moves with its new parent; Transform::SetParent can
// keep its place in the world instead.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Space/Vector.h"

namespace engine {

// Which axes a translation is measured in.
enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    // The parent object's transform; null for a top-level object.
    Transform* parent() const;
    // Moves the object under `parent` (null: top level). With
    // worldPositionStays the object keeps its place, rotation and scale in the
    // world; without, it keeps its local values and moves with the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // ---- Relative to the parent.
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position) { localPosition_ = position; }
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(glm::vec3 scale) { localScale_ = scale; }
    glm::vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = Euler(degrees); }

    // ---- In the world.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(glm::vec3 position, const glm::quat& rotation);
    // The scales multiplied through the parents; exact while no rotated
    // parent is scaled unevenly.
    glm::vec3 lossyScale() const;

    // The object's own axes in the world, unit length.
    glm::vec3 forward() const { return rotation() * Vector3::forward; }
    glm::vec3 right() const { return rotation() * Vector3::right; }
    glm::vec3 up() const { return rotation() * Vector3::up; }

    // ---- Moving.
    // Self: the translation is measured along the object's own axes (its
    // rotation in the world, not its scale); World: along the world's.
    void Translate(glm::vec3 translation, Space relativeTo = Space::Self);
    // Turns the object so that its forward points at the world position and
    // its up is as near to worldUp as that allows. Looking at its own position
    // changes nothing; looking straight along worldUp turns it the shortest
    // way.
    void LookAt(glm::vec3 worldPosition, glm::vec3 worldUp = Vector3::up);
    void LookAt(const Transform& target, glm::vec3 worldUp = Vector3::up);

    // ---- Between local and world space.
    // A point: through every position, rotation and scale.
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    // A direction: rotation only, so its length stays.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const { return rotation() * localDirection; }
    // A vector: rotation and scale, no position.
    glm::vec3 TransformVector(glm::vec3 localVector) const;
    glm::vec3 InverseTransformVector(glm::vec3 worldVector) const;
    glm::mat4 localToWorldMatrix() const;

private:
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f, 0.0f, 0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine

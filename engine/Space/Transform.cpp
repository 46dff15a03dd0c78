/*
 * Stores position, rotation and scale relative to the parent and works out world values on each
 * request by walking up the parents, so moving a parent needs no update below it. The parent is
 * found through the owning GameObject. World setters convert into the parent's space and write the
 * local fields.
 */
#include "engine/Space/Transform.h"

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// A scale of 0 along an axis flattens it; going back gives 0 there rather
// than a division by zero.
glm::vec3 Unscale(glm::vec3 v, glm::vec3 scale) {
    // With scale (2, 0, 1), the vector (4, 3, 5) gives (2, 0, 5).
    for (int i = 0; i < 3; ++i) v[i] = scale[i] != 0.0f ? v[i] / scale[i] : 0.0f;
    return v;
}

}  // namespace

namespace detail {
void TransformDeleter::operator()(Transform* transform) const { delete transform; }
}  // namespace detail

Transform* GameObject::transform() const {
    // Made on first request, also through a const object, hence the const_cast.
    if (!transform_) transform_.reset(new Transform(const_cast<GameObject*>(this)));
    return transform_.get();
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The world values must be read before the owner changes parent, as they are worked out
    // through the old one.
    const glm::vec3 position = this->position();
    const glm::quat rotation = this->rotation();
    const glm::vec3 scale = lossyScale();
    owner_->SetParent(parent ? parent->gameObject() : nullptr);
    if (!worldPositionStays) return;
    SetPositionAndRotation(position, rotation);
    const Transform* p = this->parent();
    // World scale 2 under a parent of world scale 4 gives local scale 0.5.
    localScale_ = p ? Unscale(scale, p->lossyScale()) : scale;
}

// Kept at unit length, as rotating a vector by a quaternion needs.
void Transform::SetLocalRotation(const glm::quat& rotation) { localRotation_ = glm::normalize(rotation); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(position) : position;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(glm::vec3 position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplied axis by axis without the rotations, so for a turned child under an unevenly scaled
// parent it only approximates the real stretch.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(glm::vec3 translation, Space relativeTo) {
    const glm::vec3 delta = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    // The same as moving the world position by delta, with one walk up the
    // parents fewer: a parent maps a vector the same way wherever it starts.
    const Transform* p = parent();
    localPosition_ += p ? p->InverseTransformVector(delta) : delta;
}

void Transform::LookAt(glm::vec3 worldPosition, glm::vec3 worldUp) {
    const glm::vec3 toTarget = worldPosition - position();
    const float length = glm::length(toTarget);
    // Negated so that NaN is caught too; a target at the transform's own position leaves the
    // rotation as it is.
    if (!(length > 1e-6f) || !std::isfinite(length)) return;
    const glm::vec3 forward = toTarget / length;
    glm::vec3 right = glm::cross(worldUp, forward);
    const float rightLength = glm::length(right);
    // worldUp is parallel to the new forward, or zero, and gives no right axis: the present
    // forward is turned the shortest way onto the target instead.
    if (!(rightLength > 1e-6f)) {
        SetRotation(glm::rotation(this->forward(), forward) * rotation());
        return;
    }
    right /= rightLength;
    const glm::vec3 up = glm::cross(forward, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

void Transform::LookAt(const Transform& target, glm::vec3 worldUp) { LookAt(target.position(), worldUp); }

// Scale, then rotation, then position, then the same in the parent. Unrotated and without a
// parent, at position (1, 0, 0) with scale 2, the point (1, 0, 0) becomes (3, 0, 0).
glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, so the outermost parent comes first.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    const Transform* p = parent();
    const glm::vec3 inParent = p ? p->InverseTransformPoint(worldPoint) : worldPoint;
    return Unscale(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

glm::vec3 Transform::TransformVector(glm::vec3 localVector) const {
    const glm::vec3 inParent = localRotation_ * (localScale_ * localVector);
    const Transform* p = parent();
    return p ? p->TransformVector(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 worldVector) const {
    const Transform* p = parent();
    const glm::vec3 inParent = p ? p->InverseTransformVector(worldVector) : worldVector;
    return Unscale(glm::inverse(localRotation_) * inParent, localScale_);
}

// The rightmost factor applies first, which gives the same order as TransformPoint.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

}  // namespace engine

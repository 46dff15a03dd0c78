#pragma once
// What the event system hands to the components that answer the pointer. A
// component answers by deriving from the handler kinds it needs; only active
// and enabled components are asked.

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    // Canvas coordinates of the pointer now, and where it was pressed.
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 pressPosition{0.0f, 0.0f};
    // The object that took the press (null before one has).
    GameObject* pointerPress = nullptr;
    // The object the pointer is over, as enter and exit are told (null when
    // over nothing that answers them).
    GameObject* pointerEnter = nullptr;
};

// Sent when the pointer comes over the object (the nearest one under it that
// answers), and when it leaves it again: how a control knows it is
// highlighted.
class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& data) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& data) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Sent when the pointer is released over the object that took the press.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

}  // namespace engine

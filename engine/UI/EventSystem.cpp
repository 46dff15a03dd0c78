#include "engine/UI/EventSystem.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Instances.h"
#include "engine/SceneManager.h"
#include "engine/Space/Physics.h"
#include "engine/UI/DrawOrder.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace engine {
namespace {

bool Answers(Component* c) { return c->isActiveAndEnabled(); }

// The lists the queries below fill, kept from one touch to the next. A
// handler may start another pass of Execute, so that one takes its list.
std::vector<Component*>& FoundComponents() {
    static std::vector<Component*> found;
    return found;
}
std::vector<Ref<Component>>& HandlerSnapshot() {
    static std::vector<Ref<Component>> handlers;
    return handlers;
}

// The object itself or its nearest ancestor with a live handler of kind I.
template <class I>
GameObject* HandlerOf(GameObject* start) {
    std::vector<Component*>& found = FoundComponents();
    for (GameObject* g = start; g; g = g->parent()) {
        g->GetComponents(found);
        for (Component* c : found)
            if (detail::ComponentCast<I>(c) && Answers(c)) return g;
    }
    return nullptr;
}

// Every handler of kind I on the object, each guarded so that one failing
// handler neither stops the others nor leaves the press half recorded.
template <class I, class Call>
void Execute(GameObject* object, const char* operation, Call call, bool onHiddenObject = false) {
    if (!object || !object->IsAlive()) return;
    // A snapshot: a handler may add or destroy components.
    std::vector<Ref<Component>> handlers = std::move(HandlerSnapshot());
    handlers.clear();
    std::vector<Component*>& found = FoundComponents();
    object->GetComponents(found);
    handlers.insert(handlers.end(), found.begin(), found.end());
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !(onHiddenObject ? c->enabled() : Answers(c))) continue;
        I* handler = detail::ComponentCast<I>(c);
        if (!handler) continue;
        try {
            call(*handler);
        } catch (...) {
            LogCurrentException(DisplayTypeName(typeid(*c)) + "." + operation);
        }
    }
    handlers.clear();
    HandlerSnapshot() = std::move(handlers);
}

// The last raycast target under the point in drawing order: the topmost.
struct TopmostUnder {
    glm::vec2 point;
    Graphic* topmost = nullptr;

    bool Enter(GameObject* object, glm::vec2 pivot) {
        // Done with before the children are entered, so one list serves them all.
        static std::vector<Graphic*> graphics;
        object->GetComponents(graphics);
        for (Graphic* g : graphics) {
            if (!g->raycastTarget || !g->enabled()) continue;
            Rect r = g->rect();
            r.x += pivot.x;
            r.y += pivot.y;
            if (RectTransform::RectContains(r, point)) topmost = g;
        }
        return true;
    }
};

}  // namespace

GameObject* EventSystem::ObjectUnder(glm::vec2 canvasPoint) {
    if (Graphic* hit = Raycast(canvasPoint)) return hit->gameObject();
    const auto inSpace = Physics::RaycastFromMainCamera(canvasPoint);
    return inSpace ? inSpace->gameObject() : nullptr;
}

EventSystem* EventSystem::current() {
    if (!Engine::Current()) return nullptr;
    for (EventSystem* e : Instances<EventSystem>::All())
        if (e->IsAlive() && e->enabled() && e->gameObject() && e->gameObject()->activeInHierarchy()) return e;
    return nullptr;
}

EventSystem::EventSystem() { Instances<EventSystem>::Add(this); }

EventSystem::~EventSystem() { Instances<EventSystem>::Remove(this); }

Graphic* EventSystem::Raycast(glm::vec2 canvasPoint) {
    TopmostUnder under{canvasPoint};
    WalkCanvasInDrawOrder(under);
    return under.topmost;
}

void EventSystem::Awake() {
    Engine* engine = Engine::Current();
    if (!engine || engine->stage() != FrameStage::SceneLoad) return;
    for (Component* c : SceneComponents()) {
        if (c == this) break;
        if (c->IsAlive() && c->gameObject()->scene() == gameObject()->scene()) {
            Debug::LogWarning("EventSystem on \"" + gameObject()->name() +
                              "\" is not the first component of its scene (\"" + c->gameObject()->name() +
                              "\" comes before it): the components before it hear UI input a frame late");
            break;
        }
    }
}

void EventSystem::Update() {
    if (current() != this) return;
    ReleaseHidden();
    const glm::vec2 at = Input::pointerPosition();
    GameObject* hovered = hovered_.get();
    const bool hoveredGone = hovering_ && (!hovered || !hovered->activeInHierarchy());
    if (at != hoveredAt_ || hoveredGone || Input::GetPointerDown() || Input::GetPointerUp()) Hover(at);
    if (Input::GetPointerDown()) Press(at);
    if (Input::GetPointerUp()) Release(at);
}

void EventSystem::Press(glm::vec2 at) {
    GameObject* over = ObjectUnder(at);
    data_ = {};
    data_.position = at;
    data_.pressPosition = at;
    GameObject* pressed = HandlerOf<IPointerDownHandler>(over);
    GameObject* click = HandlerOf<IPointerClickHandler>(over);
    // An object that only clicks still owns the press, so its release and
    // click find it.
    if (!pressed) pressed = click;
    data_.pointerPress = pressed;
    pressed_ = pressed;
    clickTarget_ = click;
    Execute<IPointerDownHandler>(pressed, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Release(glm::vec2 at) {
    // Looked up before the release is told, as the handlers may change what
    // lies under the pointer.
    GameObject* over = ObjectUnder(at);
    GameObject* clickUnderPointer = HandlerOf<IPointerClickHandler>(over);
    GameObject* pressed = pressed_.get();
    GameObject* click = clickTarget_.get();
    pressed_.reset();
    clickTarget_.reset();
    data_.position = at;
    data_.pointerPress = pressed;
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (click && click == clickUnderPointer)
        Execute<IPointerClickHandler>(click, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    data_.pointerPress = nullptr;
}

void EventSystem::Hover(glm::vec2 at) {
    hoveredAt_ = at;
    GameObject* now = HandlerOf<IPointerEnterHandler>(ObjectUnder(at));
    if (now && now == hovered_.get()) return;
    LeaveHovered();
    if (!now) return;
    hovered_ = now;
    hovering_ = true;
    data_.position = at;
    data_.pointerEnter = now;
    Execute<IPointerEnterHandler>(now, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void EventSystem::LeaveHovered() {
    GameObject* old = hovered_.get();
    hovered_.reset();
    hovering_ = false;
    data_.pointerEnter = nullptr;
    // One switched off has already forgotten the pointer (Selectable's
    // OnDisable); one still live is told it has left.
    if (old && old->activeInHierarchy())
        Execute<IPointerExitHandler>(old, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
}

void EventSystem::ReleaseHidden() {
    GameObject* pressed = pressed_.get();
    if (!pressed || pressed->activeInHierarchy()) return;
    // A control hidden while held (its panel switched off under the finger)
    // is told of the release at once, with no click, so a hold it started
    // never outlives it.
    pressed_.reset();
    clickTarget_.reset();
    data_.pointerPress = pressed;
    Execute<IPointerUpHandler>(
        pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); }, true);
    data_.pointerPress = nullptr;
}

void EventSystem::OnDisable() {
    GameObject* hovered = hovered_.get();
    hovered_.reset();
    hovering_ = false;
    GameObject* pressed = pressed_.get();
    pressed_.reset();
    clickTarget_.reset();
    if (!pressed && !hovered) return;
    // A scene being unloaded takes its controls with it: nothing to tell, and
    // no handler should act in the middle of the load.
    if (Engine* engine = Engine::Current(); engine && engine->stage() == FrameStage::SceneLoad) return;
    if (hovered && hovered->activeInHierarchy())
        Execute<IPointerExitHandler>(hovered, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    if (!pressed) return;
    data_.pointerPress = pressed;
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    data_.pointerPress = nullptr;
}

}  // namespace engine

#include "engine/Engine.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/StateHolders.h"
#include "engine/Time.h"
#include "engine/UI/Graphic.h"

namespace engine {
namespace {

Engine* g_current = nullptr;
std::uint64_t g_nextId = 1;

std::map<std::string, SceneManager::Builder>& SceneRegistry() {
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}

double g_backgroundLoadSeconds = 0.5;

// Waits of a number of seconds end once their time has passed; the tolerance
// only absorbs the rounding of summing 1/fps steps.
constexpr double kTimeTolerance = 1e-9;

std::string Where(const Object* object, const char* operation) {
    return DisplayTypeName(typeid(*object)) + "." + operation;
}

void DestroyHandles(RoutineEntry& entry) {
    while (!entry.stack.empty()) {
        entry.stack.back().destroy();
        entry.stack.pop_back();
    }
}

}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() : control_(std::make_shared<ObjectControl>()), id_(g_nextId++) {}
Object::~Object() { control_->alive = false; }

void Object::Destroy(Object* object) {
    if (!object) return;
    if (Engine* e = Engine::Current()) e->DestroyObject(object);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (Engine* e = Engine::Current()) e->KeepAcrossLoads(object);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) { SetName(std::move(name)); }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine* e = Engine::Current();
    if (!e) throw std::logic_error("GameObject::Create needs a running engine");
    return e->CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(const std::string& name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* go : e->GameObjects())
        if (go->IsAlive() && go->name() == name && go->activeInHierarchy()) return go;
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (Engine* e = Engine::Current()) e->ActiveChanged(this, was);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("GameObject::SetParent would make a cycle");
    const bool was = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        scene_ = parent_->scene_;
    }
    if (Engine* e = Engine::Current()) e->ActiveChanged(this, was);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* child : children_)
        if (child->IsAlive() && child->name() == name) return child;
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hasUpdate_ = hasUpdate;
    raw->hasLateUpdate_ = hasLateUpdate;
    raw->SetName(name());
    components_.push_back(std::move(component));
    if (Engine* e = Engine::Current()) e->OnComponentAttached(raw);
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled() && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (Engine* e = Engine::Current()) e->EnabledChanged(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    if (Engine* e = Engine::Current()) e->StopRoutine(this, routine);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->StopRoutines(this);
}

bool Coroutine::IsRunning() const {
    auto entry = entry_.lock();
    return entry && !entry->finished;
}

RoutineEntry::~RoutineEntry() { DestroyHandles(*this); }

std::string RoutineOperationName(const std::source_location& origin) {
    std::string f = origin.function_name();
    const auto paren = f.find('(');
    if (paren != std::string::npos) f.resize(paren);
    const auto colon = f.rfind("::");
    if (colon != std::string::npos) f = f.substr(colon + 2);
    const auto space = f.rfind(' ');
    if (space != std::string::npos) f = f.substr(space + 1);
    return f.empty() ? std::string("Routine") : f;
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    SceneRegistry()[name] = std::move(builder);
}
bool SceneManager::HasScene(const std::string& name) { return SceneRegistry().contains(name); }
std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : SceneRegistry()) names.push_back(name);
    return names;
}
void SceneManager::LoadScene(const std::string& name) {
    if (Engine* e = Engine::Current()) e->RequestSceneLoad(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Engine* e = Engine::Current();
    return e ? e->RequestSceneLoadAsync(name) : nullptr;
}
std::string SceneManager::GetActiveSceneName() {
    Engine* e = Engine::Current();
    return e ? e->ActiveSceneName() : std::string();
}
void SceneManager::SetBackgroundLoadSeconds(double seconds) { g_backgroundLoadSeconds = std::max(0.0, seconds); }
double SceneManager::BackgroundLoadSeconds() { return g_backgroundLoadSeconds; }

// ---------------------------------------------------------------- Engine

Engine::Engine(Options options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    Time::Reset();
    ResetStateHolders();
    prefs_ = std::make_unique<PreferenceStore>(options_.dataFolder);
    prefs_->Load();
    PlayerPrefs::Bind(prefs_.get());
    auto kept = std::make_unique<SceneData>();
    kept->name = "DontDestroyOnLoad";
    kept->handle = nextSceneHandle_++;
    kept->kept = true;
    keptScene_ = kept.get();
    scenes_.push_back(std::move(kept));
}

Engine::~Engine() {
    // Everything dies with the engine; components get their last calls.
    for (GameObject* go : gameObjects_)
        if (go->IsAlive() && !go->parent()) DestroyGameObject(go);
    routines_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    pendingStart_.clear();
    components_.clear();
    gameObjects_.clear();
    owned_.clear();
    PlayerPrefs::Bind(nullptr);
    g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

PreferenceStore& Engine::Prefs() { return *prefs_; }

void Engine::Shutdown() { prefs_->Save(); }

void Engine::Post(std::function<void()> callback, int framesLater) {
    posted_.push_back({Time::frameCount() + std::max(1, framesLater), std::move(callback)});
}

void Engine::RunPosted() {
    if (posted_.empty()) return;
    std::vector<Posted> due;
    std::vector<Posted> later;
    for (auto& p : posted_) (p.frame <= Time::frameCount() ? due : later).push_back(std::move(p));
    posted_ = std::move(later);
    for (auto& p : due) {
        try {
            p.callback();
        } catch (...) {
            LogCurrentException("Engine.PostedCallback");
        }
    }
}

void Engine::BeforeNextSceneLoad(std::function<void()> hook) { beforeSceneLoad_.push_back(std::move(hook)); }

std::size_t Engine::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& r) { return !r->finished; }));
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    raw->scene_ = building_ ? building_ : (activeScene_ ? activeScene_ : keptScene_);
    owned_.push_back(std::move(owned));
    gameObjects_.push_back(raw);
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(raw);
    }
    return raw;
}

void Engine::Guard(Component* component, const char* operation, void (Component::*call)()) {
    try {
        (component->*call)();
    } catch (...) {
        LogCurrentException(Where(component, operation));
    }
}

void Engine::OnComponentAttached(Component* component) {
    component->order_ = nextOrder_++;
    components_.push_back(component);
    if (component->hasUpdate_) updaters_.push_back(component);
    if (component->hasLateUpdate_) lateUpdaters_.push_back(component);
    if (building_) {
        pendingAwake_.push_back(component);
        return;
    }
    if (component->gameObject()->activeInHierarchy()) {
        Awaken(component);
        if (component->IsAlive() && component->enabled()) Enable(component);
    }
}

void Engine::Awaken(Component* component) {
    if (component->awoken_ || !component->IsAlive()) return;
    component->awoken_ = true;  // counts as done even when it throws
    Guard(component, "Awake", &Component::Awake);
}

void Engine::Enable(Component* component) {
    if (component->enableCalled_ || !component->IsAlive()) return;
    component->enableCalled_ = true;
    Guard(component, "OnEnable", &Component::OnEnable);
    RefreshUpdating(component);
    QueueStart(component);
}

// Kept in creation order, so that starts run in it whatever order the
// components were enabled in.
void Engine::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_ || !c->enableCalled_ || !c->IsAlive()) return;
    c->startQueued_ = true;
    if (pendingStart_.empty() || pendingStart_.back()->order_ < c->order_) {
        pendingStart_.push_back(c);
        return;
    }
    const auto at = std::lower_bound(pendingStart_.begin(), pendingStart_.end(), c->order_,
                                     [](const Component* queued, std::size_t order) { return queued->order_ < order; });
    pendingStart_.insert(at, c);
}

void Engine::Disable(Component* component) {
    if (!component->enableCalled_) return;
    component->enableCalled_ = false;
    component->updating_ = false;
    Guard(component, "OnDisable", &Component::OnDisable);
}

void Engine::RefreshUpdating(Component* c) {
    c->updating_ = c->IsAlive() && c->started_ && c->enableCalled_;
}

void Engine::ActiveChanged(GameObject* object, bool wasActiveInHierarchy) {
    if (building_ && object->scene_ == building_) return;  // awakened with the scene
    const bool now = object->activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    // Collect first: lifecycle calls may change the hierarchy under us. The
    // lists are the last pass's, given back at the end; a pass started from
    // one of those calls finds none and makes its own.
    std::vector<GameObject*> subtree = std::move(spareSubtree_);
    std::vector<GameObject*> todo = std::move(spareTodo_);
    std::vector<Component*> comps = std::move(spareComponents_);
    subtree.clear();
    todo.assign(1, object);
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        if (!g->IsAlive()) continue;
        if (g != object && !g->activeSelf_) continue;  // its state does not change
        subtree.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) todo.push_back(*it);
    }
    for (GameObject* g : subtree) {
        comps.clear();
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->IsAlive()) continue;
            if (now) {
                if (!g->activeInHierarchy()) break;
                Awaken(c);
                if (c->IsAlive() && c->enabled() && g->activeInHierarchy()) Enable(c);
            } else {
                EndRoutinesOf(c);
                Disable(c);
            }
        }
    }
    spareSubtree_ = std::move(subtree);
    spareTodo_ = std::move(todo);
    comps.clear();
    spareComponents_ = std::move(comps);
}

void Engine::EnabledChanged(Behaviour* behaviour) {
    if (!behaviour->IsAlive() || !behaviour->awoken_) return;
    if (behaviour->enabled()) {
        if (behaviour->gameObject()->activeInHierarchy()) Enable(behaviour);
    } else {
        Disable(behaviour);
    }
}

void Engine::DestroyObject(Object* object) {
    if (!object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(c);
    } else {
        object->MarkDead();
    }
    anyDead_ = true;
}

void Engine::DestroyComponent(Component* component) {
    if (!component->IsAlive()) return;
    EndRoutinesOf(component);
    Disable(component);
    const bool awoken = component->awoken_;
    component->MarkDead();
    component->updating_ = false;
    if (awoken) Guard(component, "OnDestroy", &Component::OnDestroy);
    anyDead_ = true;
}

void Engine::DestroyGameObject(GameObject* object) {
    if (!object->IsAlive()) return;
    std::vector<Component*> comps;
    for (auto& c : object->components_) comps.push_back(c.get());
    std::vector<GameObject*> children = object->children_;
    for (GameObject* child : children) DestroyGameObject(child);
    // Dead before its components hear of it, so nothing finds it meanwhile.
    object->MarkDead();
    for (Component* c : comps) DestroyComponent(c);
    anyDead_ = true;
}

void Engine::KeepAcrossLoads(GameObject* object) {
    if (!object->IsAlive()) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    if (root != object) Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping its root");
    std::vector<GameObject*> todo{root};
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        g->scene_ = keptScene_;
        for (GameObject* c : g->children_) todo.push_back(c);
    }
}

// ---------------------------------------------------------------- routines

Coroutine Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner->IsAlive() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() +
                        "' is inactive!");
        return {};
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->owner = owner;
    entry->ownerControl = owner->Control();
    entry->stack.push_back(routine.Release());
    routines_.push_back(entry);
    Drive(*entry);
    return Coroutine(entry);
}

void Engine::StopRoutine(Behaviour* owner, const Coroutine& routine) {
    auto entry = routine.entry().lock();
    if (entry && entry->owner == owner) EndRoutine(*entry);
}

void Engine::StopRoutines(Behaviour* owner) {
    for (auto& entry : routines_)
        if (entry->owner == owner) EndRoutine(*entry);
}

void Engine::EndRoutinesOf(const Component* component) {
    for (auto& entry : routines_)
        if (entry->owner == component) EndRoutine(*entry);
}

void Engine::EndRoutine(RoutineEntry& entry) {
    entry.finished = true;
    anyRoutineEnded_ = true;
}

void Engine::Drive(RoutineEntry& e) {
    e.running = true;
    while (!e.finished && !e.stack.empty()) {
        if (!e.ownerControl->alive) {
            e.finished = true;
            break;
        }
        Routine::Handle h = e.stack.back();
        auto& p = h.promise();
        p.request = RoutineRequest::None;
        h.resume();
        if (p.error) {
            const std::string where = Where(e.owner, RoutineOperationName(p.origin).c_str());
            try {
                std::rethrow_exception(p.error);
            } catch (...) {
                LogCurrentException(where);
            }
            e.finished = true;
            break;
        }
        if (h.done()) {
            h.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) e.finished = true;
            continue;  // the awaiting routine goes on in the same step
        }
        e.wait = p.request;
        e.waitBegan = Time::timeAsDouble();
        e.waitFrame = Time::frameCount();
        switch (p.request) {
            case RoutineRequest::Nested:
                if (p.nested) e.stack.push_back(std::exchange(p.nested, {}));
                continue;
            case RoutineRequest::Started: {
                auto other = p.awaited.lock();
                if (!other || other->finished || other.get() == &e) continue;
                e.awaited = p.awaited;
                e.awaitedEntry = other.get();
                break;
            }
            case RoutineRequest::Seconds:
                e.seconds = p.seconds;
                break;
            case RoutineRequest::Until:
                e.predicate = std::move(p.predicate);
                break;
            case RoutineRequest::EndOfFrame:
                // Awaited at or after this frame's end-of-frame point: the next one.
                e.endOfFrameTarget = Time::frameCount() + (stage_ >= FrameStage::EndOfFrame ? 1 : 0);
                anyEndOfFrameWait_ = true;
                break;
            default:
                break;
        }
        break;
    }
    e.running = false;
    if (e.finished) {
        DestroyHandles(e);
        anyRoutineEnded_ = true;
    }
}

bool Engine::WaitOver(RoutineEntry& e) const {
    const int frame = Time::frameCount();
    switch (e.wait) {
        case RoutineRequest::NextFrame:
            return frame > e.waitFrame;
        case RoutineRequest::Seconds:
            return frame > e.waitFrame &&
                   Time::timeAsDouble() - e.waitBegan + kTimeTolerance >= static_cast<double>(e.seconds);
        case RoutineRequest::Until:
            if (frame <= e.waitFrame) return false;
            return !e.predicate || e.predicate();
        case RoutineRequest::Started:
            return e.awaited.expired() || e.awaitedEntry->finished;
        default:
            return false;
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    if (endOfFrame) {
        if (!anyEndOfFrameWait_) return;
        anyEndOfFrameWait_ = false;  // set again by every wait still to come
    }
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // Kept alive by routines_ until the free stage, however the list grows meanwhile.
        RoutineEntry* entry = routines_[i].get();
        if (entry->finished || entry->running) continue;
        // An owner's routines end when it is destroyed or deactivated, so
        // only a condition, which runs the owner's code, needs to look; a
        // routine resumed finds out for itself.
        if (entry->wait == RoutineRequest::Until && !entry->ownerControl->alive) {
            EndRoutine(*entry);
            continue;
        }
        bool ready = false;
        if (entry->wait == RoutineRequest::EndOfFrame) {
            if (endOfFrame) ready = entry->endOfFrameTarget <= Time::frameCount();
            if (!ready) anyEndOfFrameWait_ = true;
        } else if (!endOfFrame) {
            try {
                ready = WaitOver(*entry);
            } catch (...) {
                LogCurrentException(Where(entry->owner, "WaitUntil"));
                EndRoutine(*entry);
            }
        }
        if (ready) Drive(*entry);
    }
}

// ---------------------------------------------------------------- frame

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // Components made during this stage start next frame. A Start may enable
    // (and so queue) others: those after it in creation order start in this
    // pass, those before it next frame.
    const std::size_t madeBefore = nextOrder_;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->order_ >= madeBefore || c->started_ || !c->enableCalled_ || !c->IsAlive()) continue;
        c->started_ = true;
        Guard(c, "Start", &Component::Start);
        RefreshUpdating(c);
    }
    // Disabled before their start, they queue again when enabled.
    std::erase_if(pendingStart_, [](Component* c) {
        if (!c->started_ && c->enableCalled_ && c->IsAlive()) return false;
        c->startQueued_ = false;
        return true;
    });
}

void Engine::RunUpdates(bool late) {
    const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->updating_) continue;
        if (late)
            Guard(c, "LateUpdate", &Component::LateUpdate);
        else
            Guard(c, "Update", &Component::Update);
    }
}

void Engine::FreeDead() {
    if (anyRoutineEnded_) {
        anyRoutineEnded_ = false;
        std::erase_if(routines_, [this](const std::shared_ptr<RoutineEntry>& r) {
            if (!r->finished) return false;
            if (r->running) {
                anyRoutineEnded_ = true;  // freed once it has returned
                return false;
            }
            DestroyHandles(*r);
            return true;
        });
    }
    if (!anyDead_) return;
    anyDead_ = false;
    const auto dead = [](const Component* c) { return !c->IsAlive(); };
    std::erase_if(components_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(gameObjects_, [](GameObject* g) { return !g->IsAlive(); });
    for (auto& go : owned_) {
        if (!go->IsAlive()) continue;
        std::erase_if(go->children_, [](GameObject* c) { return !c->IsAlive(); });
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& g) { return !g->IsAlive(); });
}

void Engine::RequestSceneLoad(const std::string& name) {
    if (!SceneManager::HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(const std::string& name) {
    if (!SceneManager::HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->startedAt = Time::timeAsDouble();
    asyncLoads_.push_back(op);
    return op;
}

void Engine::AdvanceAsyncLoads() {
    std::string activate;
    for (auto& op : asyncLoads_) {
        const double duration = SceneManager::BackgroundLoadSeconds();
        const double elapsed = Time::timeAsDouble() - op->startedAt;
        const bool loaded = duration <= 0.0 || elapsed + kTimeTolerance >= duration;
        op->progress = loaded ? 0.9f : static_cast<float>(0.9 * elapsed / duration);
        if (loaded && op->allowSceneActivation && activate.empty()) activate = op->sceneName;
    }
    if (activate.empty()) return;
    // Only the first ready load activates this frame; the others wait for theirs.
    auto it = std::find_if(asyncLoads_.begin(), asyncLoads_.end(),
                           [&](const auto& op) { return op->sceneName == activate && op->progress >= 0.9f &&
                                                        op->allowSceneActivation; });
    std::shared_ptr<AsyncOperation> op = *it;
    asyncLoads_.erase(it);
    LoadSceneNow(activate);
    op->progress = 1.0f;
    op->isDone = true;
}

void Engine::ApplySceneLoad() {
    auto hooks = std::move(beforeSceneLoad_);
    beforeSceneLoad_.clear();
    for (auto& hook : hooks) hook();
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        LoadSceneNow(name);
        return;
    }
    AdvanceAsyncLoads();
}

void Engine::LoadFirstScene(const std::string& name) {
    if (!SceneManager::HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    LoadSceneNow(name);
}

void Engine::LoadSceneNow(const std::string& name) {
    const auto builder = SceneRegistry().at(name);
    const FrameStage before = stage_;
    stage_ = FrameStage::SceneLoad;
    // The old scene goes first, whole, before anything of the new one exists.
    for (GameObject* go : std::vector<GameObject*>(gameObjects_))
        if (go->IsAlive() && !go->parent() && go->scene_ != keptScene_) DestroyGameObject(go);
    FreeDead();
    std::erase_if(scenes_, [&](const std::unique_ptr<SceneData>& s) { return s.get() != keptScene_; });

    auto scene = std::make_unique<SceneData>();
    scene->name = name;
    scene->handle = nextSceneHandle_++;
    SceneData* raw = scene.get();
    scenes_.push_back(std::move(scene));
    activeScene_ = raw;

    building_ = raw;
    try {
        builder();
    } catch (const std::exception& e) {
        Debug::LogError("Scene '" + name + "' could not be built: " + e.what());
    }
    building_ = nullptr;

    std::vector<Component*> awaken = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Component* c : awaken) {
        if (!c->IsAlive() || !c->gameObject()->activeInHierarchy()) continue;
        Awaken(c);
        if (c->IsAlive() && c->enabled() && c->gameObject()->activeInHierarchy()) Enable(c);
    }
    Debug::Trace("scene loaded: " + name);
    stage_ = before;
}

void Engine::Step(double dt) {
    Time::Advance(dt);
    stage_ = FrameStage::Start;
    RunStarts();
    stage_ = FrameStage::Input;
    Input::Sample();
    if (sampleInput) sampleInput();
    stage_ = FrameStage::Update;
    RunUpdates(false);
    stage_ = FrameStage::Routines;
    RunPosted();
    RunRoutines(false);
    stage_ = FrameStage::LateUpdate;
    RunUpdates(true);
    stage_ = FrameStage::UiRebuild;
    Graphic::RebuildDirtyGraphics();
    if (rebuildUi) rebuildUi();
    stage_ = FrameStage::Draw;
    if (draw) draw();
    stage_ = FrameStage::EndOfFrame;
    RunRoutines(true);
    stage_ = FrameStage::Free;
    FreeDead();
    stage_ = FrameStage::SceneLoad;
    ApplySceneLoad();
    stage_ = FrameStage::Idle;
}

}  // namespace engine

#pragma once
// What a front end's view of a level's space needs to know that the engine's
// own state does not say: which of the scene's objects are which, and the few
// values of the level's play that decide what the player's camera shows. The
// level's scene builder fills it; a view reads it and never changes the game.

#include <functional>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

class ViewTable : public Component {
public:
    // Which view draws the scene's space ("Office", ...).
    std::string view;
    std::map<std::string, Ref<GameObject>, std::less<>> objects;
    std::map<std::string, std::function<int()>, std::less<>> values;

    // The table of the loaded scenes, or null when none has one.
    static ViewTable* Current();

    // Null when the name is unknown or its object is gone.
    GameObject* Object(const std::string& name) const;
    // `fallback` when the name is unknown; a value that throws is logged once per call.
    int Value(const std::string& name, int fallback = 0) const;
};

}  // namespace engine

#pragma once

#include "engine/GameObject.h"

// Base of the presentation singletons; they are initialised before any manager
// so that they can already take work when the data starts loading.
class BaseSingelton : public engine::Behaviour {
public:
    virtual void Initialize() {}
};

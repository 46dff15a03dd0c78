#pragma once

#include "engine/GameObject.h"

// Base of the data managers that the start-up holder brings up.
class BaseManager : public engine::Behaviour {
public:
    virtual void Initialize() {}
};

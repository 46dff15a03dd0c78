#pragma once

#include <vector>

#include "Core/Managers/BaseManager.h"
#include "Core/Singeltons/BaseSingelton.h"
#include "engine/Object.h"

// The start-up holder: keeps the services alive for the whole run and brings
// them up once, singletons first, then managers, each in scene order.
class SingeltonsManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<BaseManager>> managers;
    std::vector<engine::Ref<BaseSingelton>> singeltons;

    bool isInitialized() const { return isInitialized_; }

    void Awake() override;

private:
    bool isInitialized_ = false;
};

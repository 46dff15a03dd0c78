#pragma once

#include "engine/GameObject.h"

namespace Gloamwick::OtherLevels {

// The label on its own object shows the running version.
class GetVersionScreen : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Gloamwick::OtherLevels

#pragma once

#include "engine/GameObject.h"

namespace Gloamwick::OtherLevels {

// A window of the main menu's start-up queue. `active` is its answer to the
// queue: true while it needs the player, false once it is closed or decided
// not to open.
class SecuencialWindow : public engine::Behaviour {
public:
    bool active = false;
};

}  // namespace Gloamwick::OtherLevels

#pragma once

namespace Gloamwick::Level1 {

// What the rest of the level may ask of Vantrel.
class IVantrel {
public:
    virtual ~IVantrel() = default;
    virtual void ShockDoor() = 0;
};

}  // namespace Gloamwick::Level1

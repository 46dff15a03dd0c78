#pragma once

namespace Gloamwick::Level1 {

// What the rest of the level may ask of Ruskel.
class IRuskel {
public:
    enum class State { None = 0, Left = 1, Right = 2 };

    virtual ~IRuskel() = default;
    virtual bool isSearching() const = 0;
    virtual State state() const = 0;
    virtual void PosterJumpscare() = 0;
    virtual void Flash(State flashSide) = 0;
    // Seconds before he next comes to a door; 0 while he is at one (and
    // while he is inactive, so he never holds Grumbo back).
    virtual float GetTimeForSpawn() const = 0;
};

}  // namespace Gloamwick::Level1

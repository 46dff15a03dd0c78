#pragma once

namespace Gloamwick::Level1 {

// What the rest of the level may ask of Grumbo.
class IGrumbo {
public:
    enum class State { None = 0, Left = 1, Right = 2 };
    enum class Skin { Default = 0, Gold = 1 };

    virtual ~IGrumbo() = default;
    virtual State state() const = 0;
    virtual void Flash(State flashState) = 0;
    virtual void ChangeSkin(Skin n_skin) = 0;
    // Seconds before he next comes to a door; 0 while he is at one.
    virtual float GetTimeForSpawn() const = 0;
};

}  // namespace Gloamwick::Level1

#pragma once
// What the game may ask about the machine it runs on. Headless there is no
// graphics device; a front end that opens one reports its name here.

#include <string>

namespace engine {

class SystemInfo {
public:
    static constexpr const char* kHeadlessDeviceName = "Null Device";

    static const std::string& graphicsDeviceName();
    static void SetGraphicsDeviceName(std::string name);

    static void Reset();
};

}  // namespace engine

/*
 * Keeps one graphics device name for the whole process, which starts as the headless name and can
 * be replaced or put back.
 */
#include "engine/SystemInfo.h"

namespace engine {
namespace {

std::string& DeviceName() {
    static std::string name = SystemInfo::kHeadlessDeviceName;
    return name;
}

}  // namespace

const std::string& SystemInfo::graphicsDeviceName() { return DeviceName(); }

void SystemInfo::SetGraphicsDeviceName(std::string name) { DeviceName() = std::move(name); }

void SystemInfo::Reset() { DeviceName() = kHeadlessDeviceName; }

}  // namespace engine

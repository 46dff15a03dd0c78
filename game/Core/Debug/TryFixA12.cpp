/*
 * Checks the graphics device's name once at start, then either flushes at the end of each frame or
 * removes the component.
 */
#include "Core/Debug/TryFixA12.h"

#include "engine/Application.h"
#include "engine/NamedRoutines.h"
#include "engine/SystemInfo.h"

void TryFixA12::RegisterOperations() {
    engine::RegisterRoutine<TryFixA12>("CallGLFlushAtEndOfFrames", &TryFixA12::CallGLFlushAtEndOfFrames);
}

void TryFixA12::Start() { StartCoroutine(StartRoutine()); }

engine::Routine TryFixA12::StartRoutine() {
    const std::string& device = engine::SystemInfo::graphicsDeviceName();
    if (device.find("GE8322") != std::string::npos || device.find("GE8320") != std::string::npos) {
        // This routine never finishes, so the wait keeps the component alive. It is started by
        // name, which must match the one in RegisterOperations.
        co_await engine::StartCoroutine(this, "CallGLFlushAtEndOfFrames");
        co_return;
    }
    engine::Object::Destroy(this);
}

engine::Routine TryFixA12::CallGLFlushAtEndOfFrames() {
    for (;;) {
        co_await engine::EndOfFrame{};
        engine::GL::Flush();
    }
}

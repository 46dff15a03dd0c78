#pragma once

namespace engine {

// Puts every engine service that holds process-wide state (localization,
// resources, random, quality, application, debug overlay, GL) back to how a
// fresh engine starts. The assets folder override is left alone: it belongs
// to whoever set it, usually a test.
void ResetStateHolders();

}  // namespace engine

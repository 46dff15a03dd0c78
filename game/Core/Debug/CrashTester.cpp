#include "Core/Debug/CrashTester.h"

#include <stdexcept>

void CrashTester::Start() { updatesBeforeException = 0; }

void CrashTester::Update() { throwExceptionEvery60Updates(); }

void CrashTester::throwExceptionEvery60Updates() {
    if (updatesBeforeException - 1 >= 0) {
        --updatesBeforeException;
        return;
    }
    // Reset before the throw, so the error does not disturb the count.
    updatesBeforeException = 60;
    throw std::runtime_error("test exception please ignore");
}

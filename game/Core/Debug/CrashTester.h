#pragma once

#include "engine/GameObject.h"

// Throws a test error on its first frame and then every 61st, to see crash
// reporting work. For tests and a developer's own scene only.
class CrashTester : public engine::Behaviour {
public:
    int updatesBeforeException = 0;

    void Start() override;
    void Update() override;

private:
    void throwExceptionEvery60Updates();
};

/*
 * Adds up the time a cupcake stays flagged as lit and, at maxTimeFlash, reports it and destroys
 * its object.
 */
#include "Levels/Level3/EasterEggs/Cupcake.h"

#include "Levels/Level3/EasterEggs/GoldenDrossa.h"
#include "engine/Operations.h"
#include "engine/Time.h"

namespace Level3 {

void Cupcake::RegisterOperations() {
    engine::RegisterOperation<Cupcake>("Flash", &Cupcake::Flash);
    engine::RegisterOperation<Cupcake>("UnFlash", &Cupcake::UnFlash);
}

void Cupcake::Update() {
    // An update with the flag down discards the count, so 1.9 seconds of light can be lost.
    if (!flashed) {
        time = 0.0f;
        return;
    }
    time += engine::Time::deltaTime();
    if (time / maxTimeFlash >= 1.0f) {
        time = 0.0f;
        goldenDrossa->FlashedCupcake();
        // Gone at once, so it is collected only once.
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace Level3

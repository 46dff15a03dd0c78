/*
 * Adds up frame time and, on the first Update that finds the limit already reached, switches off
 * or destroys its object.
 */
#include "Core/Others/DisableTemp.h"

#include "engine/Object.h"
#include "engine/Time.h"

void DisableTemp::Update() {
    if (timer >= timeToDelete && !done) {
        done = true;
        Disable();
    } else if (!done) {
        timer += engine::Time::deltaTime();
    }
}

void DisableTemp::Disable() {
    if (destroyIt)
        engine::Object::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

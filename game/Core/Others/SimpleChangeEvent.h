#pragma once

#include "engine/GameObject.h"

// Ends a sequence by going back to the main menu, directly.
class SimpleChangeEvent : public engine::Behaviour {
public:
    static void RegisterOperations();

    // Loads "Main Menu" at the end of the frame.
    void Done();
};

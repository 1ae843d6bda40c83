/*
 * Reaching for the instance counts as opening the screen, hence the prompt there.
 */
#include "ui/items/ForgingSystem.h"

#include "unbuilt/Unbuilt.h"

ForgingSystem* ForgingSystem::getInstance() {
    unbuilt::screen("ForgingSystem");
    static ForgingSystem instance;
    return &instance;
}

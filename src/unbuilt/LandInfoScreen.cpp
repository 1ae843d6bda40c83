/*
 * Each open call ends in the prompt, with no screen created.
 */
#include "ui/codex/LandInfoScreen.h"

#include "unbuilt/Unbuilt.h"

void LandInfoScreen::open() {
    unbuilt::screen("LandInfoScreen");
}

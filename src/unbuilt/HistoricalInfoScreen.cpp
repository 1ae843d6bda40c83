/*
 * Every open call prompts the player again, as the report goes through unbuilt::screen.
 */
#include "ui/codex/HistoricalInfoScreen.h"

#include "unbuilt/Unbuilt.h"

void HistoricalInfoScreen::open() {
    unbuilt::screen("HistoricalInfoScreen");
}

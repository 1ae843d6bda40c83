#include "ui/generals/codex/HistoricalInfoScreen.h"

#include "unbuilt/Unbuilt.h"

void HistoricalInfoScreen::open() {
    unbuilt::screen("HistoricalInfoScreen");
}

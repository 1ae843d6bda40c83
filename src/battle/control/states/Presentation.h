#pragma once

#include <string>

#include "state/Side.h"

class BattleScreen;
class HistoryActor;

/// What the battle's states show besides the units. Without a screen, nothing is shown.
namespace presentation {

/// A dialog that stops the whole battle is open.
bool dialogShows(const BattleScreen* screen);
bool tutorialShows(const BattleScreen* screen);
bool stageGuideShows(const BattleScreen* screen);

void showTitle(BattleScreen* screen);
/// Gives the screen its battle size and its controls.
void enterBattle(BattleScreen* screen);
void showMinimapIfWanted(BattleScreen* screen);
void showPlaybackBar();
void showMenuBar(BattleScreen* screen, bool visible);
void setMenuBarWaiting(BattleScreen* screen, bool waiting);
void showPhaseBanner(BattleScreen* screen, Side side);
void openTutorial(BattleScreen* screen);
void showLastWords(BattleScreen* screen, const HistoryActor& general, const std::string& text);
void offerMoreRounds(BattleScreen* screen);

/// Makes the resistance overlay anew.
void resetResistances(bool visible);
void showBossPanel();
/// Takes down the overlay and the panel, where the battle has them.
void removeOverlays();

}  // namespace presentation

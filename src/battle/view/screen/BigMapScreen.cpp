/*
 * Opening this screen sets the story state and shows the shared map controller in the main scene;
 * removing the screen hides that same controller again.
 */
#include "battle/view/screen/BigMapScreen.h"

#include "data/ChessData.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/BigMapController.h"

BigMapScreen::BigMapScreen() : Screen(ScreenId::BigMap) {
    history->game_state = GameState::Story;
    if (qvData->trusteeMode == 1) history->GetTerrainSuitEffect(0);
    BigMapController* map = BigMapController::getInstance();
    map->addParent(mainScene());
    map->show(true);
}

void BigMapScreen::onRemove() {
    Screen::onRemove();
    BigMapController::getInstance()->show(false);
}

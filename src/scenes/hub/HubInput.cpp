#include <ranges>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "core/TextUtils.h"
#include "data/ModConst.h"
#include "net/StatConfig.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/generals/ActorInfoController.h"
#include "screens/classic/generals/ActorInfoWithStuntScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/account/cloud/StoreLoadController.h"

namespace {

void openGeneralInfo(HistoryActor* general) {
    if (modConst->EDITION_BUST_PORTRAITS || modConst->CLOSE_ACTOR_INFO) return;
    if (modConst->EDITION_HEAL_THRESHOLD) {
        Chess::getInstance()->open<ActorInfoWithStuntScreen>(general);
        return;
    }
    current_actor = general;
    CHANGEACTOR = 0;
    ActorInfoController::getInstance()->addParent(ChessApplication::getInstance()->getSceneBySelf());
    ActorInfoController::getInstance()->show(true);
}

}  // namespace

bool RedeScreen::pointerPressed(int x, int y) {
    if (history->drag_on_press) pointerDragged(x, y);
    return Screen::pointerPressed(x, y);
}

bool RedeScreen::pointerDragged(int x, int y) {
    const bool taken = Screen::pointerDragged(x, y);
    hoverActor = nullptr;
    if (state != State::Free) return taken;
    // The queue stands in the order of painting: the figure drawn last, in front, is the one under the finger, as
    // the walker who came up to a friend stands behind her.
    for (HistoryActor* general : actorQueue | std::views::reverse) {
        const std::optional<DRect> figure = figureBounds(*general);
        if (!figure || !isPointerInBound(x, y, figure->x, figure->y, figure->width, figure->height)) continue;
        hoverActor = general;
        break;
    }
    return taken;
}

std::optional<DRect> RedeScreen::figureBounds(const HistoryActor& general) {
    const QVImage* sheet = sheetOf(general);
    if (!sheet) return std::nullopt;
    const DPoint at = spritePoint(general.x, general.y);
    return DRect(at.x - 8, at.y + 4, sheet->width, sheet->height / kSheetRows);
}

bool RedeScreen::pointerReleased(int x, int y) {
    // A hold ends here, since no click follows it.
    rightPressed = false;
    return Screen::pointerReleased(x, y);
}

bool RedeScreen::RpointerPressed(int x, int y) {
    rightPressed = true;
    if (state == State::Free && hoverActor) openGeneralInfo(std::exchange(hoverActor, nullptr));
    return Screen::RpointerReleased(x, y);
}

bool RedeScreen::pointerClicked(int x, int y) {
    rightPressed = false;
    if (Screen::pointerClicked(x, y)) return true;

    // A tap that a button of the bar took ended there, as the widgets keep a touch from what lies below them: every
    // tap that comes here is the player's on the scene.
    if (state == State::Free) {
        if (hoverActor) {
            clickedActor = hoverActor;
            clickedActorDirection = hoverActor->direction;
            countdown = 0;
        } else if (chess->menuBarReshow && menuReady && !dialogueBox->isShow()) {
            showMenuBar();
        }
        chess->menuBarReshow = true;
    }
    if (state == State::Narration) countdown = 0;
    if (history->free_move && !modConst->IS_FORBID_FREEMOVE) startFreeWalk(cellAt(x, y));
    return true;
}

bool RedeScreen::onKeyPressed(int key) {
    if (key == kKeyBack) {
        chess->getStatConfig()->startExit();
    } else if (key == kKeyL || (key == kKeyS && !menu::refusesSaving())) {
        StoreLoadController* store = StoreLoadController::getInstance();
        store->setType(key == kKeyL ? StoreLoadController::LOAD : StoreLoadController::SAVE);
        store->show(true);
    } else {
        // The talk and the choice that the story shows.
        Screen::onKeyPressed(key);
    }
    return true;
}

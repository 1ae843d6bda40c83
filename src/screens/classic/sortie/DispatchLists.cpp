/*
 * Builds the two lists of the sortie screen, the generals on offer and the seats of the party, and
 * turns touches on their cells into changes of the roster. The roster holds the truth: a touch
 * toggles a general there, and only if that succeeds does refreshChoice rebuild the seats and
 * restamp the offered cells. The offered list itself is rebuilt only by InitListViewWujiangAll,
 * which also renews the map from general to cell that the stamps rely on.
 */
#include <fmt/format.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/LongPress.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/sortie/DispatchScreenImpl_yv.h"
#include "screens/classic/sortie/GeneralDataPanel.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/UnitSheets.h"
#include "ui/battle/GuideRController.h"

using widgets::require;
using widgets::Widget;

namespace {

constexpr size_t kOfferedPerRow = 7, kSeatsPerRow = 6;
constexpr float kWalkFrame = 48, kAttackFrame = 64;
constexpr int kAttackFrames = 12;
constexpr float kAttackFrameSeconds = 0.2f;
constexpr const char* kLongPressTimer = "updatelongprogress";
constexpr const char* kLockedStamp = "img_ty_PList/img_cz_bcz.png";
constexpr const char* kChosenStamp = "img_ty_PList/img_cz_sz.png";

// Lays the cells out in panels of perRow columns, each panel being one item of the list. With
// seven to a row, the ninth cell (i = 8) starts from row two, column 8 % 7 = 1. Row size comes
// from the first cell in it, so the cells should share one size. A short last row keeps the full
// width.
void fillRows(widgets::ListView* list, const std::vector<Widget*>& cells, size_t perRow) {
    list->removeAllItems();
    Widget* row = nullptr;
    for (size_t i = 0; i < cells.size(); ++i) {
        const engine::Size size = cells[i]->getContentSize();
        if (i % perRow == 0) {
            row = widgets::Panel::create();
            row->setSize(size.width * perRow, size.height);
            list->pushBackCustomItem(row);
        }
        cells[i]->setPosition(size.width * (i % perRow), 0);
        row->addChild(cells[i]);
    }
}

std::string stripOf(const HistoryActor& general, const char* kind) {
    return fmt::format("{}_{}.png", history->getBattleActorImageAddress(general.actorId), kind);
}

/// The battle's own sheets may date from before a change of job or skin.
void refreshUnitImages(const HistoryActor& general) {
    unit_sheets::refresh(history->unit_mov_images, general.actorId, "mov");
}

void showBattleValue(Widget* cell, HistoryActor& general) {
    require<Widget>(cell, "Text_lv_0")->setText(std::to_string(general.getBattleValue()));
    for (const char* name : {"Image_4", "Text_lv_0"}) require<Widget>(cell, name)->setVisible(modConst->OPEN_KMZ == 1);
}

// The frames lie below one another in the strip, so frame 3 is cut at y = 3 * 64 = 192. With no
// frame added there is nothing to show, and the icon is left without a sprite.
void animateAttack(Widget* icon, const std::string& strip) {
    engine::Animation animation{.delayPerFrame = kAttackFrameSeconds, .loops = engine::Animation::kForever};
    for (int frame = 0; frame < kAttackFrames; ++frame)
        animation.addFrame(engine::SpriteFrame::create(strip, {0, frame * kAttackFrame, kAttackFrame, kAttackFrame}));
    if (animation.frames.empty()) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(animation.frames.front());
    sprite->setPosition(icon->getContentSize().center());
    sprite->runAction(engine::act::animate(animation));
    icon->addChild(sprite);
}

}  // namespace

void DispatchScreenImpl_yv::InitListViewWujiangAll() {
    // The map holds bare pointers to cells that fillRows is about to take off the list, so it is
    // emptied and refilled together with them.
    offeredCells.clear();
    std::vector<Widget*> cells;
    for (HistoryActor* general : roster_.offered()) cells.push_back(offeredCells[general] = createOfferedCell(general));
    fillRows(part<widgets::ListView>("ListView_wujiang_all"), cells, kOfferedPerRow);
    // Fresh clones carry the template's stamp, whatever the roster says, so they are stamped right
    // after they are built.
    refreshStamps();
}

void DispatchScreenImpl_yv::InitListViewWujiangOut() {
    // Each figure stands in the same row as the frame of its seat, over it, so that whatever scrolls the figures, a
    // finger, the wheel or a bounce, moves their frames with them, and the frames of the seats still empty come into
    // view in the same way. The list beneath, which would hold the frames apart, stays empty.
    const std::vector<HistoryActor*> party = roster_.party();
    // A party larger than the limit still gets a seat for each member: a limit of 5 with 6 chosen
    // gives 6 seats, so that the extra one can be seen and tapped away.
    const int seats = std::max(roster_.maxCount, static_cast<int>(party.size()));
    std::vector<Widget*> cells;
    for (int seat = 0; seat < seats; ++seat) {
        Widget* frame = slotCellTemplate->clone();
        // Not the name of a chosen general's cell, which the plays and the guides look for.
        frame->setName("Panel_seat");
        if (seat < std::ssize(party)) {
            Widget* figure = createChosenCell(party[seat]);
            figure->setPosition(0, 0);
            frame->addChild(figure);
        }
        cells.push_back(frame);
    }
    part<widgets::ListView>("ListView_wujiang_stand")->removeAllItems();
    fillRows(part<widgets::ListView>("ListView_wujiang_out"), cells, kSeatsPerRow);
}

Widget* DispatchScreenImpl_yv::createOfferedCell(HistoryActor* general) {
    Widget* cell = allCellTemplate->clone();
    require<Widget>(cell, "Text_name")->setText(qvData->dicHero[general->actorId].getActorName());
    require<Widget>(cell, "Text_lv")->setText(fmt::format("Lv.{}", general->GetActorLv()));
    showBattleValue(cell, *general);
    refreshUnitImages(*general);
    // Without a frame the icon keeps the template's picture.
    if (auto* frame = engine::SpriteFrame::create(stripOf(*general, "mov"), {0, 0, kWalkFrame, kWalkFrame}))
        require<widgets::ImageView>(cell, "Image_icon")->setSpriteFrame(frame);
    cell->addTouchEventListener(
        [this, general](Widget*, engine::TouchPhase phase) { onOfferedCellTouch(general, phase); });
    return cell;
}

Widget* DispatchScreenImpl_yv::createChosenCell(HistoryActor* general) {
    Widget* cell = outCellTemplate->clone();
    showBattleValue(cell, *general);
    animateAttack(require<Widget>(cell, "Image_icon"), stripOf(*general, "atk"));
    // A tap on a seated general toggles him in the roster. The refresh then rebuilds this whole
    // list, the tapped cell included, so nothing here uses the cell afterwards.
    cell->addClickEventListener([this, general](Widget*) {
        if (roster_.toggle(general)) refreshChoice();
    });
    return cell;
}

// Locked comes before chosen: a locked general bears the locked stamp even when he is also in the
// party. The second panel is shown exactly when the stamp is.
void DispatchScreenImpl_yv::refreshStamps() {
    for (const auto& [general, cell] : offeredCells) {
        const bool locked = roster_.isLocked(general);
        auto* stamp = require<Widget>(cell, "Image_XuanZhongYinZhang");
        stamp->setPicture(locked ? kLockedStamp : kChosenStamp);
        stamp->setVisible(locked || roster_.isChosen(general));
        require<Widget>(cell, "Panel_1_0")->setVisible(stamp->isVisible());
    }
}

void DispatchScreenImpl_yv::onOfferedCellTouch(HistoryActor* general, engine::TouchPhase phase) {
    if (SortieRoster::isUsedUp(*general)) return;
    // Each phase cancels the waiting long press, a move as well as the release, and only Began
    // sets it again. The finger has to rest for the details to open.
    unschedule(kLongPressTimer);
    if (phase == engine::TouchPhase::Began) {
        longPressFired = false;
        scheduleOnce([this, general](float) { showDetails(general); }, engine::LongPress::kSeconds, kLongPressTimer);
        setShowActorData(view(), *general);
    }
    // A release counts as a tap only if the long press has not opened the details, otherwise
    // looking at a general would also add or remove him.
    if (phase == engine::TouchPhase::Ended && !longPressFired && roster_.toggle(general)) refreshChoice();
}

void DispatchScreenImpl_yv::showDetails(HistoryActor* general) {
    ActorInfoController_yv* details = ActorInfoController_yv::getInstance();
    if (GuideRController::getInstance()->isShow() || details->isViewVisible()) return;
    // Set only once the details are really going to open. When a guide or an open details view
    // holds them back, the flag stays false and the release still toggles the general.
    longPressFired = true;
    // The details view takes no general as an argument, so these globals are set before it is
    // shown.
    current_actor_yv = general;
    CHANGEACTOR_YV = 0;
    details->addParent(mainScene());
    details->show(true);
}

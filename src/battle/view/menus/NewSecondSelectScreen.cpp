/*
 * Shows a grid dialog from which the player picks an item or a strategy, in a battle or in a duel.
 * Each public constructor goes through the private one, fills cells and ends in layOut, which
 * sizes the dialog to the number of cells and hands them to the grid. A picked cell comes back
 * through its own onMessage to choose, which passes the pick to the battle controller or the duel
 * fighter and removes the screen. Which of controler and fighter is set decides who is told, and
 * listsSkills separates the two kinds of list.
 */
#include "battle/view/menus/NewSecondSelectScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/view/menus/Strategies.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/RichLabel.h"
#include "scenes/RichLabelController.h"
#include "scenes/duel/PKManualActor.h"
#include "screens/classic/generals/SkillDetailController.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

using namespace strategies;

namespace {

constexpr int kGoodGrid = 10, kSkillGrid = 20, kPassiveMessage = 40;
constexpr int kMessagePlace = 2, kSecretShopMode = 3;
constexpr int kColumns = GridView::kCellsPerRow, kColumnWidth = 76, kColumnGap = 8, kRowHeight = 112, kRowsInFrame = 3;
constexpr int kNarrowestDialog = 340;
constexpr int kSideBorder = 40, kTopBorder = 38, kBottomBorder = 10;
constexpr int kWhite = 0xffffff, kYellow = 0xffff00, kLightBlue = 0x1cacff;

ImagePtr loadPiece(const char* name) {
    return loadLayoutPicture(fmt::format("ui/NewSecondSelectScreen/{}", name));
}

}  // namespace

// The public constructors delegate here, so actor and the images are ready before their bodies
// fill the cells and measure frameImage. A duel takes its general from the duellist, a battle
// takes the current one from history.
NewSecondSelectScreen::NewSecondSelectScreen(BattleControler* controller, PKManualActor* duellist)
    : DialogScreen(ScreenId::NewSecondSelect),
      controler(controller),
      fighter(duellist),
      actor(duellist ? duellist->general : history->cur_actor),
      frameImage(loadPiece("bg.png")),
      cellImage(loadPiece("bg2.png")),
      cooldownImage(loadPiece("cooldown.png")),
      disabledImage(loadPiece("disable.png")),
      mpImage(loadPiece("mp.png")),
      mpGroundImage(loadPiece("mp_bg.png")),
      shopImage(loadPiece("secret_shop_host")) {
    drawBackground = false;
}

NewSecondSelectScreen::NewSecondSelectScreen(BattleControler* controller) : NewSecondSelectScreen(controller, nullptr) {
    InitGroupGood();
}

NewSecondSelectScreen::NewSecondSelectScreen(PKManualActor* duellist) : NewSecondSelectScreen(nullptr, duellist) {
    InitGroupGood();
}

NewSecondSelectScreen::NewSecondSelectScreen(BattleControler* controller, bool treasureMode, SkillGroup group)
    : NewSecondSelectScreen(controller, nullptr) {
    InitGroupSkill(treasureMode, group);
}

NewSecondSelectScreen::NewSecondSelectScreen(PKManualActor* duellist, bool treasureMode, SkillGroup group)
    : NewSecondSelectScreen(nullptr, duellist) {
    InitGroupSkill(treasureMode, group);
}

// Each cell is allocated on its own, so its address holds while the vector grows. That matters
// because layOut gives the grid raw pointers; the screen stays the owner.
NewSecondSelectScreen::GridViewColumnItem& NewSecondSelectScreen::addCell() {
    return *cells.emplace_back(std::make_unique<GridViewColumnItem>(*this));
}

void NewSecondSelectScreen::InitGroupGood() {
    for (const auto& [item, count] : consumables()) {
        if (IsNotDisplayGoods(*item) || item->ueid == ItemKind::Material) continue;
        GridViewColumnItem& cell = addCell();
        cell.item = item;
        // The + 1 keeps the item in row 0 apart from the secret shop's cell, whose itemId stays 0.
        cell.itemId = item->good_id + 1;
        cell.title = item->name;
        cell.subtitle = effectText(*item);
        cell.note = std::to_string(count);
        cell.icon = history->GetGoodImage_min(item->good_id);
    }
    // The shop's cell gets neither item nor skill, which is how choose recognises it. It is added
    // in a duel as well, where choosing it does nothing.
    if (modConst->SECRET_SHOP_ENABLE == 1) {
        GridViewColumnItem& cell = addCell();
        cell.title = LL("shenmishangdian");
        cell.icon = shopImage.get();
    }
    layOut(kGoodGrid, "wupinming");
}

// Fills the list in two passes over dicSkill: first what the general knows or is granted, then, in
// a battle only, what he can borrow from the lenders.
void NewSecondSelectScreen::InitGroupSkill(bool treasureMode, SkillGroup group) {
    listsSkills = true;
    const auto belongs = [&](const SkillAttr& skill) {
        return isTreasure(skill) == treasureMode && isOnOffer(*actor, skill);
    };
    const Grants grants(*actor);
    for (SkillAttr& skill : qvData->dicSkill) {
        // The group to skip is compared, not the group to keep. A strategy with skill_high set is
        // skipped for Ordinary, one without it for High, and any other group value equals neither,
        // so both kinds pass.
        if (group == (skill.skill_high ? SkillGroup::Ordinary : SkillGroup::High) || !belongs(skill)) continue;
        const bool own = knows(*actor, skill);
        // A known strategy needs mastery to be listed here; a grant counts only for one the
        // general does not know.
        if (own ? hasMasteryFor(*actor, skill) : grants.include(skill)) addOneSkill(skill, own, true);
    }
    if (controler) {
        const auto lenders = lendersOf(*actor);
        for (SkillAttr& skill : qvData->dicSkill) {
            // Prevents a second cell for a strategy that the first pass has already added.
            const bool listed = std::ranges::any_of(cells, [&](const auto& cell) { return cell->skill == &skill; });
            if (!listed && canBorrow(lenders, skill) && belongs(skill))
                addOneSkill(skill, false, modConst->SKILL_MOD_COOLDOWN == 1);
        }
    }
    layOut(kSkillGrid, "celueming");
}

// Turns one strategy into a cell. A ban replaces the effect and cost texts, while enabled depends
// on the casting check, the rounds left to wait and, in a duel, the MP.
void NewSecondSelectScreen::addOneSkill(SkillAttr& skill, bool own, bool coolsDown) {
    const bool banned = own && isBannedByNightmare(skill);
    // Tested only for the general's own strategies in a duel, where the fighter has an MP count of
    // its own. Strategies paid with money are exempt.
    const bool tooDear =
        own && fighter && skill.seid != SkillKind::PaidWithMoney && fighter->mp < skill.costFor(*actor);
    GridViewColumnItem& cell = addCell();
    cell.skill = &skill;
    cell.title = skill.name;
    cell.subtitle = banned ? LL("emengnandu") : skill.eff_txt;
    cell.note = banned ? LL("bukeyong") : costText(*actor, skill);
    cell.icon = history->skill_images[skill.imgid];
    cell.roundsToWait = coolsDown ? roundsToWait(*actor, skill) : 0;
    cell.enabled = skill.BeingAbleToCastSpells(actor) && cell.roundsToWait == 0 && !tooDear;
}

// Must run after all cells are added, since their number decides the size of the dialog and of the
// grid inside it.
void NewSecondSelectScreen::layOut(int controlId, const char* columnTitleKey) {
    const int count = std::ssize(cells);
    // Rounds up to whole rows and keeps the result between 1 and 3: one cell more than fills a row
    // gives 2 rows, and a longer list still gets a dialog three rows high.
    const int rows = std::clamp((count + kColumns - 1) / kColumns, 1, kRowsInFrame);
    // With several rows the grid takes the full width inside the frame's borders. A single row is
    // only as wide as its cells: three cells take 3 * 84 - 8 = 244, which with both borders makes
    // 324, so the dialog is widened to 340 and the grid centred in it.
    const int gridWidth =
        rows > 1 ? widthOf(frameImage.get()) - 2 * kSideBorder : count * (kColumnWidth + kColumnGap) - kColumnGap;
    rect.width = std::max(gridWidth + 2 * kSideBorder, kNarrowestDialog);
    // The picture is drawn for three rows, so one row takes off 2 * 112 = 224 of its height.
    rect.height = heightOf(frameImage.get()) - (kRowsInFrame - rows) * kRowHeight;
    center();

    grid = addControl<GridView>(DRect(rect.x + (rect.width - gridWidth) / 2, rect.y + kTopBorder, gridWidth,
                                      rect.height - kTopBorder - kBottomBorder),
                                controlId, kColumns);
    for (int column = 0; column < kColumns; ++column) grid->CollumnInfo(column, LL(columnTitleKey), kColumnWidth);
    // Cells go in row by row, and a new grid row is opened at each multiple of kColumns, before
    // the first cell is put into it. paintHeader relies on this order when it uses the selected
    // index on cells.
    for (int i = 0; i < count; ++i) {
        if (i % kColumns == 0) grid->addElement();
        grid->setColumnItem(i / kColumns, i % kColumns, cells[i].get());
    }
}

// A press beside the dialog closes it and is reported as handled.
bool NewSecondSelectScreen::pointerPressed(int x, int y) {
    if (QVControl::contains(rect, x, y)) return DialogScreen::pointerPressed(x, y);
    cancel();
    return true;
}

// An item list closes at once. A strategy list closes only if Screen leaves the press unhandled;
// the call names Screen directly and so bypasses DialogScreen.
bool NewSecondSelectScreen::RpointerPressed(int x, int y) {
    if (!listsSkills || !Screen::RpointerPressed(x, y)) cancel();
    return true;
}

bool NewSecondSelectScreen::onKeyPressed(int key) {
    if (key != kKeyBack) return DialogScreen::onKeyPressed(key);
    cancel();
    return true;
}

// In a battle the controller is told with a null pick of the matching kind that nothing was
// chosen. A duel fighter gets no call.
void NewSecondSelectScreen::cancel() {
    if (controler && listsSkills) controler->SelectSkill(nullptr);
    if (controler && !listsSkills) controler->SelectGood(nullptr);
    removeScreen(this, true);
    // The finger is still down, and lifting it must not count as a tap beside the action ring.
    chess->dragged = true;
}

void NewSecondSelectScreen::GridViewColumnItem::onMessage(int code, int, int, GridView*) {
    if (code == kChosen) screen.choose(*this);
    // After a choice the code alone ends the method here, so skill is not read once choose may
    // have removed the screen that owns this cell.
    if (code != kLongPressed || !skill) return;
    SkillDetailController* detail = SkillDetailController::getInstance();
    detail->setInfo(skill->skid, screen.actor->actorId);
    detail->show(true);
    detail->addParent(mainScene());
}

// Hands the pick to whoever opened the list. An item of kind SkillCost cannot be picked: it only
// brings up an explanation, and the list stays open.
void NewSecondSelectScreen::choose(const GridViewColumnItem& cell) {
    if (cell.item && cell.item->ueid == ItemKind::SkillCost) return explainPassiveItem();
    // Worked out first because the cell belongs to the screen, which is removed before the shop
    // opens. In a battle the shop's null item also reaches SelectGood, the same call that cancel
    // makes for items.
    const bool secretShop = !cell.skill && !cell.item;
    if (secretShop && fighter) return;
    if (cell.skill)
        fighter ? fighter->SelectSkill(cell.skill) : controler->SelectSkill(cell.skill);
    else
        fighter ? fighter->SelectGood(cell.item) : controler->SelectGood(cell.item);
    removeScreen(this, true);
    if (secretShop) chess->open<StoreInfoScreen>(kSecretShopMode, false);
}

// Shows the note either in the shared rich label box on the main scene or in a label owned by this
// screen, depending on the configuration. onMessage takes it down by the same switch.
void NewSecondSelectScreen::explainPassiveItem() {
    const std::string text = LL("beidongxiaohaopin");
    if (modConst->IS_USING_RICHLABEL_CCS) {
        RichLabelController* box = RichLabelController::getInstance();
        box->setInfo(text, kPassiveMessage, kMessagePlace);
        box->setDelay(1);
        box->addToParent(mainScene(), 0);
    } else if (!messageLabel) {
        // Created only while messageLabel is null, so repeated presses do not stack labels.
        messageLabel =
            appendActiveControl(std::make_unique<RichLabel>(text, kPassiveMessage, kMessagePlace))->setDelay(1);
    }
}

// The note was given kPassiveMessage as its id, and a message of that type removes it. Clearing
// messageLabel in the same step lets the next press create a new one.
void NewSecondSelectScreen::onMessage(Message* message) {
    if (message->type != kPassiveMessage) return;
    if (modConst->IS_USING_RICHLABEL_CCS)
        RichLabelController::getInstance()->removeFromParent();
    else
        removeControl(std::exchange(messageLabel, nullptr));
}

// The frame and header are painted before the base class, so that the controls come out on top of
// them.
void NewSecondSelectScreen::onPaint(DBufferGraphics* graphics) {
    graphics->resetClip();
    paintFrame(graphics);
    paintHeader(graphics);
    DialogScreen::onPaint(graphics);
}

// Three rows give exactly the size of the picture, which is then drawn whole. A smaller dialog is
// put together from the picture's corners and a repeated piece of its inside.
void NewSecondSelectScreen::paintFrame(DBufferGraphics* graphics) const {
    const QVImage* frame = frameImage.get();
    if (std::ssize(cells) > (kRowsInFrame - 1) * kColumns) return graphics->drawImage(frame, rect.x, rect.y);

    const int inner = rect.width - 2 * kSideBorder;
    const int bottom = rect.y + rect.height - kBottomBorder;
    // Repeats a patch taken from just inside the top left corner. Its height is cut to that of the
    // target, so the bottom strip uses only 10 of the 38 lines.
    const auto tile = [&](int x, int y, int width, int height) {
        graphics->drawTileImage(frame, kSideBorder, kTopBorder, kSideBorder, std::min(height, kTopBorder), x, y, width,
                                height);
    };
    // Paints one horizontal strip: both corners, with the right one taken from the far end of the
    // picture, and tiles between them.
    const auto edge = [&](int sourceY, int y, int height) {
        graphics->drawRegion(frame, 0, sourceY, kSideBorder, height, kDrawNormal, rect.x, y);
        graphics->drawRegion(frame, widthOf(frame) - kSideBorder, sourceY, kSideBorder, height, kDrawNormal,
                             rect.x + kSideBorder + inner, y);
        tile(rect.x + kSideBorder, y, inner, height);
    };
    edge(0, rect.y, kTopBorder);
    // Fills what the two strips leave: the full height less 38 above and 10 below.
    tile(rect.x, rect.y + kTopBorder, rect.width, bottom - rect.y - kTopBorder);
    edge(heightOf(frame) - kBottomBorder, bottom, kBottomBorder);
}

// Centres name, label and MP bar as one group. The figure and the bar show what would remain after
// casting the selected strategy.
void NewSecondSelectScreen::paintHeader(DBufferGraphics* graphics) const {
    constexpr int kTop = 12, kLabelGap = 46, kBarGap = 56, kAmountInset = 15;
    const std::string name = qvData->dicHero[actor->actorId].getActorName();
    const int nameWidth = graphics->getStringWidth(name);
    const int barOffset = nameWidth + graphics->getStringWidth("MP:") + kBarGap,
              barWidth = widthOf(mpGroundImage.get());
    const int x = rect.x + (rect.width - barOffset - barWidth) / 2, y = rect.y + kTop;

    int mp = fighter ? fighter->mp : actor->GetCurMp();
    // In a strategy list each cell has a skill, so the pointer can be followed without a test. A
    // strategy that costs money leaves the MP as it is.
    if (listsSkills && grid->isSelectedEnabled()) {
        const SkillAttr& skill = *cells[grid->getSelectedIndex()]->skill;
        if (skill.skill_limit != SkillLimit::CostsMoney) mp -= skill.costFor(*actor);
    }
    const int full = widthOf(mpImage.get());
    // A cost above the MP at hand makes mp negative, for instance 20 - 30 = -10; the clamp then
    // leaves the bar empty instead of passing a negative width.
    const int filled = std::clamp(divideOrZero(full * mp, actor->getTotalMP()), 0, full);

    graphics->setColor_RGB(kWhite).drawString(name, x, y);
    graphics->drawString(modConst->USECHINESE ? LL("mp") : "MP:", x + nameWidth + kLabelGap, y);
    graphics->drawImage(mpGroundImage.get(), x + barOffset, y);
    graphics->drawRegion(mpImage.get(), 0, 0, filled, heightOf(mpImage.get()), kDrawNormal, x + barOffset, y);
    graphics->drawString(fmt::format("{}/{}", mp, actor->getTotalMP()), x + barOffset + barWidth / 2 - kAmountInset, y);
}

// Layers matter here: the disabled picture covers icon and texts, and the cooldown sign with its
// number goes over that to stay readable.
void NewSecondSelectScreen::GridViewColumnItem::onPaint(DBufferGraphics* graphics, int x, int y, int width, int) {
    constexpr int kIconTop = 10, kClockTop = 20;
    const auto centred = [&](const std::string& text, int color, int top) {
        graphics->setColor_RGB(color).drawString(text, x + (width - graphics->getStringWidth(text)) / 2, top);
    };
    graphics->drawImage(screen.cellImage.get(), x, y);
    graphics->drawImage(icon, x + (width - widthOf(icon)) / 2, y + kIconTop);

    const int textTop = y + kIconTop + heightOf(icon);
    // A title too wide for the cell at the larger font is drawn in the smaller one; the other two
    // lines use the default font.
    graphics->setFont(DBufferGraphics::getStringFontWidth(title, kFont14) <= width ? kFont14 : kFont12);
    centred(title, kWhite, textTop + 6);
    graphics->resetFont();
    // Measured after resetFont, so it is the default font's height. The lines are this height plus
    // 5 apart: with 16 they start 6, 27 and 48 below the icon.
    const int line = graphics->getCurrFontHeight();
    centred(subtitle, kYellow, textTop + line + 11);
    centred(note, skill ? kWhite : kLightBlue, textTop + 2 * line + 16);

    if (!enabled) graphics->drawImage(screen.disabledImage.get(), x, y);
    if (roundsToWait == 0) return;
    graphics->drawImage(screen.cooldownImage.get(), x + width / 2 - 12, y + kClockTop);
    graphics->setColor_RGB(kWhite).drawString(std::to_string(roundsToWait), x + width / 2 + 2, y + kClockTop);
}

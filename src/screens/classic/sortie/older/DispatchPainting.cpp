/*
 * Paints the sortie screen in layers, back to front. `onPaint` lays down the backdrop, the ruled
 * lines and the two shelf frames, then passes the work to one painter for each shelf and one for
 * the info panel, and ends with the base class. The shelf painters place their generals through
 * `Shelf::cell`, the same geometry that the pointer code tests, so a general is hit where he is
 * drawn. What is highlighted or shown follows from `pressedActor` and `shownActor`, which the
 * pointer handlers set.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/Boxes.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "screens/classic/sortie/older/DispatchScreen.h"
#include "state/BarTile.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0xA6A6A6;
constexpr int kUnitSize = 48, kStandingFrameTop = 288;
constexpr int kLastJobImage = 100, kJobForms = 7;
constexpr int kMovePerBuff = 2;

// The info panel
constexpr int kLabelX = 551, kValueX = 601, kLineHeight = 13;
// Eight boxes are drawn, so the last one starts at 140 + 7 * 29 = 343 and ends at 363, just inside
// the panel's lower edge at 366. A ninth box would need a smaller pitch.
constexpr int kFirstBoxY = 140, kBoxPitch = 29;

/// The sheet of the general's form, or of one of the two before it when that form has none.
const QVImage* sheetOf(const HistoryActor& general) {
    // Only image ids up to `kLastJobImage` have a sheet for each form: a base number of 40 with
    // variant 3 gives 42, and variant 1 gives 40 itself.
    int number = history->getBattleActorImageId(general.actorId);
    if (general.sImageVariant >= 1 && general.sImageVariant <= kJobForms && general.unitImageId <= kLastJobImage)
        number += general.sImageVariant - 1;
    // Goes back two sheets at most. If 42 and 41 have no attack sheet, 40 is taken without another
    // test, and the steps never lead below 0.
    for (int tries = 0; tries < 2 && number > 0 && !history->unit_atk_images[number]; ++tries) --number;
    return history->unit_mov_images[number];
}

// The frame used lies 288 pixels down the sheet, which is six unit heights of 48.
void drawUnit(DBufferGraphics* g, const HistoryActor& general, int x, int y, bool darkened) {
    g->drawRegion(sheetOf(general), 0, kStandingFrameTop, kUnitSize, kUnitSize,
                  darkened ? kDrawNormal | kDrawDark : kDrawNormal, x, y);
}

/// The columns are cut for names of two or three characters; a longer name of several words keeps its first.
std::string fittingName(DBufferGraphics* g, const std::string& name) {
    // Equals `kCellWidth` in DispatchScreen.cpp, and the two must change together or neighbouring
    // names will overlap.
    constexpr int kColumnPitch = 50;
    // A name without a space is kept whole however wide it is, since there is no place to cut it.
    const size_t space = name.find(' ');
    return g->getStringWidth(name) > kColumnPitch && space != name.npos ? name.substr(0, space) : name;
}

std::string spelt(const char* key, const char* shortForm) {
    return modConst->USECHINESE ? LL(key) : shortForm;
}

void drawNumbers(DBufferGraphics* g, const HistoryActor& general) {
    // Doubles the five base values, so that a stored 45 reads 90. The movement row is not scaled.
    const int scale = modConst->IS_HALF_BASEABILITY ? 2 : 1;
    // The order here is the order on the panel. Movement adds up the job's speed, the goods' bonus
    // and two for each step of the speed state: 5, 1 and a state of 1 give 8, and a negative state
    // slows him.
    const std::pair<const char*, int> rows[] = {
        {"wuli", general.GetBasePower(true) * scale},
        {"zhili", general.GetBaseIntellegence(true) * scale},
        {"tongshuai", general.GetBaseDefence(true) * scale},
        {"minjie", general.GetBaseExplosion(true) * scale},
        {"yunqi", general.GetBaseFortune(true) * scale},
        {"yidongli",
         qvData->dicJob[general.jobId].spe + general.GetGoodsAddSpeed() + general.states.speedState * kMovePerBuff},
    };
    // Six rows of 13 reach from 51 to 129 and so end above the first box at 140. A seventh would
    // run into it.
    int y = 51;
    g->setBgColor_RGB(kRed);
    for (const auto& [key, value] : rows) {
        g->drawString(LL(key), kLabelX, y);
        g->drawString_frame(std::to_string(value), kValueX, y);
        y += kLineHeight;
    }
}

}  // namespace

void DispatchScreen::onPaint(DBufferGraphics* g) {
    const ChessViewTool& view = *ChessViewTool::getInstance();
    g->drawImage(background.get(), 0, 0);
    g->setColor_RGB(kBlack).drawRect(0, 0, view.getScreenWidth() - 1, view.getScreenHeight() - 1);
    g->setColor_RGB(kGrey).drawLine(9, 9, 410, 9);
    g->drawLine(9, 9, 9, 220);
    g->drawLine(9, 272, 410, 272);
    g->drawLine(9, 272, 9, 390);
    g->drawRegion(upperFrame.get(), 0, 0, upper.area.width, upper.area.height, kDrawNormal, upper.area.x, upper.area.y);
    g->drawRegion(lowerFrame.get(), 0, 0, lower.area.width, 125, kDrawNormal, lower.area.x, lower.area.y);
    g->resetFont();
    paintOffered(g);
    paintSeats(g);
    // `paintSeats` leaves the clip on the lower shelf, and the info panel lies wholly outside that
    // area, so nothing of it would appear without this reset.
    g->resetClip();
    if (shownActor) paintInfoItem(g);
    // Comes last so that what the base class draws lies over the shelves and the panel.
    Screen::onPaint(g);
}

void DispatchScreen::paintOffered(DBufferGraphics* g) const {
    // Cuts off the rows that scrolling has moved partly or wholly out of the shelf.
    g->setClip(10, 10, 400, 222);
    int index = 0;
    for (const HistoryActor* general : roster.offered()) {
        const DRect cell = upper.cell(index++);
        // A chosen general keeps his cell up here and is only darkened, so the cells do not shift
        // while the player chooses.
        const bool locked = roster.isLocked(general) || roster.isChosen(general);
        drawUnit(g, *general, cell.x, cell.y, locked);

        const int levelY = cell.y + kUnitSize - g->getCurrFontHeight();
        // Being forced is tested first, so a forced general stays red even if he is also locked or
        // chosen. Black marks the others who are locked or chosen, and blue those still free.
        g->setColor_RGB(kWhite).setBgColor_RGB(roster.isForced(general) ? kRed : locked ? kBlack : kBlue);
        g->drawString_frame(spelt("lv", "Lv."), cell.x + 5, levelY);
        g->drawString_frame(std::to_string(general->GetActorLv()), cell.x + 15 + g->getStringWidth("Lv."), levelY);

        const std::string name = fittingName(g, qvData->dicHero[general->actorId].getActorName());
        // Centred on the unit and not on the wider cell. A name 50 pixels wide starts one pixel to
        // the left of the cell.
        const int nameX = cell.x + (kUnitSize - g->getStringWidth(name)) / 2;
        if (general == pressedActor)
            g->setBgColor_RGB(kRed).drawString_frame(name, nameX, cell.y + kUnitSize);
        else
            g->drawString(name, nameX, cell.y + kUnitSize);
    }
}

void DispatchScreen::paintSeats(DBufferGraphics* g) const {
    g->setClip(lower.area.x, lower.area.y, lower.area.width, lower.area.height);
    const SortieRoster::Generals party = roster.party();
    // A party larger than `maxCount` still gets a seat for everyone: a limit of 6 with 7 generals
    // draws 7 seats.
    for (int seat = 0; seat < std::max(roster.maxCount, roster.partySize()); ++seat) {
        const DRect cell = lower.cell(seat);
        // Relies on `party()` listing the forced generals first. With two forced and a `minCount`
        // of 4, seats 0 and 1 are forced, 2 and 3 needed, and the rest spare.
        const bool isForced = seat < std::ssize(roster.forced());
        // A seat picture that did not load is skipped, and of one that did only the left half is
        // drawn. The unit comes afterwards, so that he stands on the seat.
        if (const QVImage* frame = (isForced ? forcedSeat : seat < roster.minCount ? neededSeat : spareSeat).get())
            g->drawRegion(frame, 0, 0, frame->width / 2, frame->height, kDrawNormal, cell.x - 1, cell.y + 35);
        if (seat < std::ssize(party)) drawUnit(g, *party[seat], cell.x, cell.y + 10, isForced);
    }
}

// Needs `shownActor` to be set, which `onPaint` checks before the call.
void DispatchScreen::paintInfoItem(DBufferGraphics* g) const {
    HistoryActor& general = *shownActor;
    drawGroupbox(g, LL("wujiangqingbao"), 426, 8, 626, 366, true);
    const QVImage* face = history->GetFaceImage(general.actorId, false);
    if (modConst->IS_BIG_HEAD_IMAGE) {
        g->drawImage(face, 431, 13);
    } else {
        g->drawImage(faceBackground.get(), 443, 19);
        g->drawImage(face, 463, 35);
    }
    g->setColor_RGB(kWhite).drawString(qvData->dicHero[general.actorId].getActorName(), kLabelX, kLineHeight);
    g->drawString(qvData->dicJob[general.jobId].name, kLabelX, 2 * kLineHeight);
    g->drawString(fmt::format("{} {}", spelt("lv", "Lv"), general.GetActorLv()), kLabelX, 3 * kLineHeight);
    drawNumbers(g, general);

    int y = kFirstBoxY;
    // Each call moves `y` down by one pitch, so the order of the calls below is the order of the
    // boxes: 140, 169, 198 and so on.
    const auto drawBar = [&](const std::string& title, BarTile tile, int value, int maximum) {
        drawGroupbox(g, title, 431, y, 611, y + 20, true);
        drawColorBar(g, history->mark_images[tile], barRemainder.get(), value, maximum, 0, 436, y + 8, 140, 8, false,
                     barRemainder.get(), -1, -1, -1);
        g->setColor_RGB(kWhite).drawString(std::to_string(value), 586, y + 5);
        y += kBoxPitch;
    };
    // The full length of the bar is chosen from the value itself, so bars of equal length need not
    // mean equal values.
    const auto drawScaled = [&](const std::string& title, BarTile tile, int value) {
        drawBar(title, tile, value, history->GetMaxActorAttrNum(value));
    };
    drawScaled(spelt("hp", "HP"), kHpTile, static_cast<int>(general.getTotalHP()));
    drawScaled(spelt("mp", "MP"), kMpTile, general.getTotalMP());
    drawBar(spelt("exp", "Exp"), kExpTile, general.exp,
            modConst->getLevelExp(ModConst::kGeneralLevel, general.GetActorLv()));
    // Counts along with the keys, from 0 for the first to 4 for the last. Moving a key without its
    // index would put a title over another ability's value.
    int ability = 0;
    for (const char* key : {"gongjili", "jingshenli", "fangyuli", "baofali", "shiqi"})
        drawScaled(LL(key), kAbilityTile, general.getRealAbility(ability++, false, nullptr));
}

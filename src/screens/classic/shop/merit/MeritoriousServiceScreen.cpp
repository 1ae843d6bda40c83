/*
 * Lets the player pick offers from a scrollable grid and pay for them with merit points. buildGrid
 * chooses one table row for each place and creates the cells, and scrollTo gives them their screen
 * positions. Presses toggle cells as far as the balance allows, and the painted balance already
 * has the selection deducted. Only confirmExchange hands out goods and spends points, after which
 * the dialog closes.
 */
#include "screens/classic/shop/merit/MeritoriousServiceScreen.h"

#include <algorithm>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "platform/engine/system/Random.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/MeritoriousControl.h"
#include "screens/classic/shop/Questions.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kGridSide = 7, kCellWidth = 73, kCellHeight = 95;
// Seven rows of 95 are 665 high and the list shows 215 of that, so 450 would reach the end; this
// goes 2 further.
constexpr int kLastScrollOffset = 452;
constexpr int kEveryScheme = 999;

ImagePtr exchangePicture(const std::string& name) {
    return CreateGlobalImageFile("ui/MeritoriousServiceScreen/" + name);
}

}  // namespace

MeritoriousServiceScreen::MeritoriousServiceScreen(int scheme)
    : PictureDialog(ScreenId::MeritoriousService, "ui/MeritoriousServiceScreen/exchange.png"),
      frameImage(exchangePicture("goods_bg.png")),
      selectedFrameImage(exchangePicture("goods_press.png")),
      confirmImage(exchangePicture("confirm.png")),
      confirmPressImage(exchangePicture("confirm_press.png")),
      cancelImage(exchangePicture("cancel.png")),
      cancelPressImage(exchangePicture("cancel_press.png")) {
    buildGrid(scheme);
    addControl<DImageButton>(at(570, 55), kClose, closeImage.get());
    addControl<DImageButton>(at(400, 330), kConfirm, confirmImage.get(), confirmPressImage.get());
    addControl<DImageButton>(at(490, 330), kCancel, cancelImage.get(), cancelPressImage.get());
}

// The scheme's own rows go before those of every scheme; between two of its own, chance decides.
void MeritoriousServiceScreen::buildGrid(int scheme) {
    std::map<int, const MeritoriousService*> placed;
    for (const MeritoriousService& row : qvData->dicMeritorious) {
        if ((row.scheme != kEveryScheme && row.scheme != scheme) || !qvData->dicItem.inRange(row.good_id)) continue;
        // Table positions count from 1: X 3 and Y 2 give place 2 + 7 = 9.
        const int place = row.positionX - 1 + kGridSide * (row.positionY - 1);
        if (place < 0 || place >= kGridSide * kGridSide) continue;
        // A reference into the map: a new place starts as null, and assigning held fills it.
        const MeritoriousService*& held = placed[place];
        // A row for every scheme only takes an empty place. The coin is tossed anew for each
        // further row of the scheme itself, so of three such rows the last wins half the time and
        // the first two a quarter each.
        if (!held || (row.scheme != kEveryScheme && (held->scheme == kEveryScheme || engine::Random::next() % 2 == 1)))
            held = &row;
    }
    for (const auto& [place, row] : placed) {
        cells.try_emplace(place, frameImage.get(), selectedFrameImage.get(), qvData->dicItem.find(row->good_id),
                          row->get_num, row->price, row->level);
    }
    scrollTo(0);
}

// Sets the offset as given, without a limit. Place 9 lies in column 2 of row 1, so it goes to 146
// right of the list's corner and 95 - offset below it.
void MeritoriousServiceScreen::scrollTo(int offset) {
    scrollOffset = offset;
    const DRect area = listArea();
    for (auto& [place, cell] : cells)
        cell.setPoint(area.x + kCellWidth * (place % kGridSide), area.y + kCellHeight * (place / kGridSide) - offset);
}

ExchangeGoods* MeritoriousServiceScreen::cellAt(int x, int y) {
    // Cells scrolled out of the list keep their positions, so without this test a tap on the
    // buttons below could hit one.
    if (!QVControl::contains(listArea(), x, y)) return nullptr;
    for (auto& [place, cell] : cells)
        if (cell.contains(x, y)) return &cell;
    return nullptr;
}

// Summed in 64 bits, since the prices of many cells together could exceed an int.
int64_t MeritoriousServiceScreen::selectedSum() const {
    int64_t sum = 0;
    for (const auto& [place, cell] : cells) sum += cell.selected ? cell.price : 0;
    return sum;
}

void MeritoriousServiceScreen::clearSelection() {
    for (auto& [place, cell] : cells) cell.selected = false;
    insufficient = false;
}

void MeritoriousServiceScreen::onPaint(DBufferGraphics* g) {
    PictureDialog::onPaint(g);
    const DRect area = listArea();
    g->setColor_RGB(shop::kWhite).setClip(area.x, area.y, area.width, area.height);
    for (const auto& [place, cell] : cells) cell.onPaint(g);
    g->resetClip();

    g->setFont(kFont16);
    const std::string left = std::to_string(history->merit_points - selectedSum());
    shop::drawLabelled(g, LL("shengyugongxunzhi"), rect.x + 50, left, rect.x + 135, rect.y + 340);
    // The notice starts 10 after the number, which begins at 135, but never left of 155: a number
    // 40 wide puts it at 185.
    if (insufficient)
        g->drawString(LL("shengyugongxunbuzu"), rect.x + std::max(155, 145 + g->getStringWidth(left)), rect.y + 340);
    g->resetFont();
}

bool MeritoriousServiceScreen::pointerPressed(int x, int y) {
    lastPointerY = y;
    if (ExchangeGoods* cell = cellAt(x, y)) {
        // Deselecting is always allowed. With 100 points and 80 selected, a cell of 30 would make
        // 110, so it stays unselected and the notice appears until another cell is pressed.
        insufficient = !cell->selected && selectedSum() + cell->price > history->merit_points;
        if (!insufficient) cell->selected = !cell->selected;
    }
    return PictureDialog::pointerPressed(x, y);
}

bool MeritoriousServiceScreen::pointerPressDragged(int x, int y) {
    scrollTo(scrollOffset + std::exchange(lastPointerY, y) - y);
    return PictureDialog::pointerPressDragged(x, y);
}

bool MeritoriousServiceScreen::pointerReleased(int x, int y) {
    // Dragging may run past both ends; letting go returns the list to its range.
    scrollTo(std::clamp(scrollOffset, 0, kLastScrollOffset));
    return PictureDialog::pointerReleased(x, y);
}

bool MeritoriousServiceScreen::RpointerPressed(int x, int y) {
    ExchangeGoods* cell = cellAt(x, y);
    if (!cell) return PictureDialog::RpointerPressed(x, y);
    cell->sample.WeaponDetail(mainScene(), nullptr, false, "", "");
    return true;
}

void MeritoriousServiceScreen::onMessage(Message* message) {
    if (message->type == kClose + int{DImageButton::kReleased}) return close();
    // Everything but closing needs a selection, and one that adds up to 0 counts as none.
    if (selectedSum() == 0) return;
    switch (message->type) {
        case kConfirm + int{DImageButton::kReleased}:
            // The answer comes after this method has returned, so the callback that captures this
            // goes through the lifetime guard.
            return shop::confirm(LL("quedingduihuan"), lifetime.guard([this] { confirmExchange(); }));
        case kCancel + int{DImageButton::kReleased}: return clearSelection();
        case kExchangeNow: return confirmExchange();
        default: return;
    }
}

void MeritoriousServiceScreen::confirmExchange() {
    const int64_t sum = selectedSum();
    // Tested again because the balance may have changed while the question was open. A second call
    // after an exchange finds the selection cleared and stops here.
    if (sum == 0 || sum > history->merit_points) return;
    for (const auto& [place, cell] : cells)
        if (cell.selected) cell.grant();
    MeritoriousControl::spend(static_cast<int>(sum), "confirmExchange");
    clearSelection();
    close();
}

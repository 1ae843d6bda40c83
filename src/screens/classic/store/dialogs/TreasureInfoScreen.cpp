/*
 * Shows a numbered grid of all treasures in qvData->dicItem, with details in the cells of those
 * found. InitControl builds m_treasures in table order from the equipment held now, and
 * getClearanceGood may then fill gaps from a kept file, so it has to run second. Dragging changes
 * m_scroll, which cellRect subtracts, and since painting and right clicks both take their cells
 * from there, they agree on where a treasure stands. A right click on a found treasure opens its
 * details.
 */
#include "screens/classic/store/dialogs/TreasureInfoScreen.h"

#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/store/StoreRules.h"
#include "screens/classic/store/dialogs/FitText.h"
#include "state/History.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

constexpr int kCodexClose = 0;
constexpr int kCodexColumns = 3, kCodexRowsShown = 3;
// Offsets within the dialog, counted from the corner of rect.
constexpr int kCodexLeft = 53, kCodexTop = 124, kCodexColumnGap = 26, kCodexRowGap = 9;
/// The treasures that the story's end took away, which the list offers again.
constexpr const char* kClearanceFile = "gameclearance_good.dat";
constexpr DamagedFileWords kClearanceWords[] = {{kClearanceFile, "clearance_file_damaged"}};

}  // namespace

TreasureInfoScreen::TreasureInfoScreen()
    : DialogScreen(ScreenId::TreasureInfo),
      m_background(loadLayoutPicture("ui/TreasureInfoScreen/bg.png")),
      m_cellImage(loadLayoutPicture("ui/TreasureInfoScreen/bg2.png")),
      m_iconFrame(loadLayoutPicture("ui/TreasureInfoScreen/good_bg.png")),
      m_closeImage(loadLayoutPicture("ui/close.png")),
      m_closePressImage(loadLayoutPicture("ui/close_press.png")) {
    rect = {0, 0, widthOf(m_background.get()), heightOf(m_background.get())};
    center();
    drawBackground = false;
    // The text is a pattern, filled with the found count and the total at each paint.
    title = LL("baowutujian");
    InitControl();
}

void TreasureInfoScreen::InitControl() {
    const std::vector<store::HeldEquipment> held = store::heldEquipment();
    for (const GoodAttr& item : qvData->dicItem) {
        if (!ChessData::isTreasure(item)) continue;
        // The search stops at the first match, so of several held pieces of one item the first is
        // shown.
        const auto owned =
            std::ranges::find(held, item.good_id, [](const auto& piece) { return piece.good->GetGoodID(); });
        // The piece is copied, so the codex keeps the state from when it was opened. The position
        // in m_treasures also fixes the number shown in the cell.
        m_treasures.push_back({item.good_id, owned == held.end() ? std::nullopt : std::optional(*owned->good)});
    }
    setActiveControl(addControl<DImageButton>(DPoint{rect.x + 571, rect.y + 55}, kCodexClose, m_closeImage.get(),
                                              m_closePressImage.get()));
    if (modConst->EDITION_OPEN_TREASURY) getClearanceGood();
}

// Adds to entries that InitControl has made and never makes new ones, so a record of an item that
// is no treasure is passed over.
void TreasureInfoScreen::getClearanceGood() {
    const KeptFile kept = readKeptFile(kClearanceFile);
    Json::Value records;
    // Neither text nor damage means that nothing was kept, which is no error. A damaged file goes
    // on to the notice below.
    if (!kept.text && !kept.damaged) return;
    if (!kept.text || !js::parse(*kept.text, records) || !records.isArray())
        return setAsideAndTell(kClearanceFile, "list", kClearanceWords);
    for (const Json::Value& record : records) {
        const auto kept = std::ranges::find(m_treasures, js::getInt(record, "good_id", -1), &Treasure::item);
        // A piece held now takes precedence over the record. The entry is built from the item's id
        // alone, and a repeated record changes nothing.
        if (kept != m_treasures.end() && !kept->found) kept->found.emplace(kept->item);
    }
}

int TreasureInfoScreen::foundCount() const {
    return static_cast<int>(std::ranges::count_if(m_treasures, [](const Treasure& t) { return t.found.has_value(); }));
}

// Cells run left to right, then down. Number 4 is in column 1 of row 1: with cells of 150 by 80
// and no scroll, it lies at 53 + 176 = 229 and 124 + 89 = 213 from the dialog's corner.
DRect TreasureInfoScreen::cellRect(int number) const {
    const int width = widthOf(m_cellImage.get()), height = heightOf(m_cellImage.get());
    return {rect.x + kCodexLeft + number % kCodexColumns * (width + kCodexColumnGap),
            rect.y + kCodexTop + number / kCodexColumns * (height + kCodexRowGap) - m_scroll, width, height};
}

void TreasureInfoScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(m_background.get(), rect.x, rect.y);
    graphics->setFont(kFont20);
    graphics->setColor_RGB(0).drawString(checkedFormat(title, foundCount(), m_treasures.size()),
                                         rect.x + rect.width / 2 - graphics->getStringWidth(title) / 2,
                                         rect.y - graphics->getCurrFontHeight() + 49);
    graphics->resetFont();
    DialogScreen::onPaint(graphics);

    // The last row's gap is taken off, so cells 80 high give 3 * 89 - 9 = 258. The clip cuts off
    // rows that are partly scrolled out.
    graphics->setClip(rect.x + kCodexLeft, rect.y + kCodexTop, rect.width,
                      kCodexRowsShown * (heightOf(m_cellImage.get()) + kCodexRowGap) - kCodexRowGap);
    for (int number = 0; number < std::ssize(m_treasures); ++number) {
        const DRect cell = cellRect(number);
        // Skips cells wholly outside the dialog's height; the clip handles the rest.
        if (cell.y + cell.height > rect.y && cell.y < rect.y + rect.height) paintCell(graphics, number, cell);
    }
    graphics->resetClip();
}

void TreasureInfoScreen::paintCell(DBufferGraphics* graphics, int number, const DRect& cell) const {
    graphics->drawImage(m_cellImage.get(), cell.x, cell.y);
    const std::optional<HistoryGood>& good = m_treasures[number].found;
    // A treasure not yet found keeps its blank cell, without even a number.
    if (!good) return;

    const QVImage* frame = m_iconFrame.get();
    const QVImage* icon = history->GetGoodImage_min(good->GetGoodID());
    graphics->drawImage(frame, cell.x + 2, cell.y + 14);
    // Half the difference in size centres the icon: 32 pixels in a frame of 48 leave 8 on either
    // side.
    graphics->drawImage(icon, cell.x + 2 + (widthOf(frame) - widthOf(icon)) / 2,
                        cell.y + 14 + (heightOf(frame) - heightOf(icon)) / 2);

    // Both texts are shortened to this room. A cell of 150 with a frame of 48 has an indent of 56
    // and leaves 92.
    const int indent = widthOf(frame) + 8, room = cell.width - indent - 2;
    const std::string label =
        fmt::format("{}.{} {}", modConst->USECHINESE ? LL("num") : "NO", number + 1, good->GetGoodsName());
    graphics->setColor_RGB(0).drawString(store::fitText(label, room), cell.x + indent, cell.y + 18);
    if (good->isSpecial())
        graphics->drawString(store::fitText(good->GetSpecialEffectInfo(), room), cell.x + indent,
                             cell.y + graphics->getCurrFontHeight() + 29);
}

bool TreasureInfoScreen::pointerPressed(int x, int y) {
    m_pressY = y;
    return Screen::pointerPressed(x, y);
}

bool TreasureInfoScreen::pointerPressDragged(int x, int y) {
    // The exchange yields the previous height and stores the new one, so a drag from 200 up to 190
    // adds 10 and moves the cells up. The scroll may overshoot until the pointer is released.
    m_scroll += std::exchange(m_pressY, y) - y;
    return Screen::pointerPressDragged(x, y);
}

bool TreasureInfoScreen::pointerReleased(int x, int y) {
    // Rounds up, so that a part-filled row counts: 10 treasures make 4 rows.
    const int rows = (static_cast<int>(m_treasures.size()) + kCodexColumns - 1) / kCodexColumns;
    const int limit = (rows + 2) * (heightOf(m_cellImage.get()) + kCodexRowGap) - rect.height + 7;
    // With few rows the limit can be negative. Taking the maximum last then gives 0, where
    // std::clamp would need its bounds in order.
    m_scroll = std::max(std::min(m_scroll, limit), 0);
    return Screen::pointerReleased(x, y);
}

bool TreasureInfoScreen::RpointerPressed(int x, int y) {
    for (int number = 0; number < std::ssize(m_treasures); ++number) {
        std::optional<HistoryGood>& good = m_treasures[number].found;
        if (!good || !QVControl::contains(cellRect(number), x, y)) continue;
        // The details screen gets the address of the entry itself. It stays valid while this
        // screen lives, because m_treasures does not grow after construction.
        chess->open<GoodInfoScreen>(&*good);
        return true;
    }
    return Screen::RpointerPressed(x, y);
}

void TreasureInfoScreen::onMessage(Message* message) {
    if (message->type != kCodexClose + DImageButton::kReleased) return;
    removeScreen(this, true);
    restoreMenuBar();
}

/*
 * Provides the common part of the trading dialogs: an equipment list and a supply list behind two
 * tabs, beside one general of the army with abilities and worn pieces. InitControl builds the
 * controls, has the lists filled and selects the general; it must run before any message or
 * painting, since both use the lists unchecked. ChangeActor is the one place that refreshes what
 * depends on the general. List taps end in the chosen or refused handlers, depending on whether
 * the row is enabled.
 */
#include "screens/classic/shop/older/TradeDialog.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/GameKey.h"
#include "graphics/controls/Message.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/lists/ListView.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// Slots lie 100 apart on screen, and icon ids 10 apart so that their message types do not overlap:
// slot 2 has id kFirstIcon + 20 and sits at y 267.
constexpr int kSlotPitch = 100, kIdsPerControl = 10;
/// The title over the lists, the frames of the worn pieces, and the room that keeps texts off them.
constexpr int kListTitleX = 35, kFramesLeft = 483, kFramesRight = 603, kHeaderGap = 5, kFrameInset = 2;
constexpr int kSpecialEffectColor = 0xFFB70B;

}  // namespace

TradeDialog::TradeDialog(ScreenId id, const char* backgroundFile)
    : DialogScreen(id), background(CreateGlobalImageFile(backgroundFile)) {
    const ChessViewTool* view = ChessViewTool::getInstance();
    rect = {0, 0, view->getScreenWidth(), view->getScreenHeight()};
    // onPaint draws this dialog's own background picture instead.
    drawBackground = false;
    // The enum value is also the file name, so renumbering Picture makes its entries load other
    // files. kSupplyTabImage has to stay the lowest.
    for (int number = kSupplyTabImage; number < kPictureEnd; ++number)
        pictures[number] = CreateGlobalImageFile(fmt::format("ui/BuyScreen/{}.png", number));
}

Button* TradeDialog::addButton(int id, int x, int y, Picture picture) {
    const QVImage* image = pictures[picture].get();
    // The button takes its size from the picture; x and y count from the dialog's corner.
    auto* button = addControl<Button>(DRect(rect.x + x, rect.y + y, widthOf(image), heightOf(image)), "", id, image);
    button->setDrawButtonRect(false);
    return button;
}

ListView* TradeDialog::addList(int id, const std::vector<Column>& columns) {
    // A screen taller than the design height does not lengthen the list. Starting at 100 and being
    // 180 shorter than that height, it leaves 80 free below.
    const int height = std::min(rect.height, DESIGN_SCREEN_SIZE_Y) - 180;
    // Both lists get the same rectangle, which is why showTab keeps just one of them visible.
    auto* list = addControl<ListView>(DRect(rect.x + 32, rect.y + 100, 318, height), id, std::ssize(columns));
    for (int index = 0; index < std::ssize(columns); ++index)
        list->CollumnInfo(index, columns[index].title, columns[index].width);
    list->settitleBG(pictures[kListTitleImage].get(), heightOf(pictures[kListTitleImage].get()));
    list->setsplitLine(pictures[kSeparatorImage].get());
    list->bgImage = listBackground.get();
    list->noFrame = true;
    return list;
}

// The order matters: a button placed beside another needs that one's width, showTab needs both
// lists, and ChangeActor needs the icons and the filled rows that it enables or disables.
void TradeDialog::InitControl(const std::vector<Column>& armorColumns, const char* priceKey) {
    previousButton = addButton(kPrevious, 471, 334, kPreviousImage);
    previousButton->setLeftDisableImage(pictures[kNoPreviousImage].get());
    nextButton = addButton(kNext, 475 + previousButton->rect.width, 334, kNextImage);
    nextButton->setLeftDisableImage(pictures[kNoNextImage].get());
    addButton(kClose, 302, 329, kCloseImage);
    for (int slot = 0; slot < std::ssize(icons); ++slot) {
        // The icons start without a picture; ChangeActor sets it.
        icons[slot] = addControl<ChessIcon>(nullptr, DRect(rect.x + 493, rect.y + 67 + slot * kSlotPitch, 32, 32),
                                            kFirstIcon + slot * kIdsPerControl);
    }
    armorList = addList(kArmorList, armorColumns);
    supplyList = addList(
        kSupplyList,
        {{LL("mingcheng"), 120}, {LL("gongxiao"), 60}, {LL("xiaoguo"), 60}, {LL("kucun"), 35}, {LL(priceKey), 45}});
    armorTab = addButton(kArmorTab, 32, 70, kArmorTabImage);
    supplyTab = addButton(kSupplyTab, 32 + armorTab->rect.width, 70, kSupplyTabImage);

    showTab(true);
    GenerateArmorList();
    GenerateSupplyList();
    ChangeActor();
}

void TradeDialog::addRow(ListView* list, int itemId, std::initializer_list<std::string> texts) {
    // Read before the element is added, the count is the new row's index.
    const int row = list->getRowCount();
    list->addElement();
    list->setIcon(row, 0, history->GetGoodImage_min(itemId));
    int column = 0;
    // Texts fill the columns from the left, so their order must match the columns given to
    // addList. The first shares its column with the icon.
    for (const std::string& text : texts) list->setString(row, column++, text);
}

void TradeDialog::addSupplyRow(const GoodAttr& item, const std::string& price) {
    HistoryGood sample(item.good_id);
    addRow(supplyList, item.good_id,
           {item.name, sample.GetAttributeInfo(), sample.GetEffectInfo(),
            std::to_string(history->getConsumeGoodNum(item.good_id)), price});
    // The index in supplyIds is the row number in the list. ChangeActor and onMessage look items
    // up that way, so every supply row has to be added here, and both have to be emptied together.
    supplyIds.push_back(item.good_id);
}

void TradeDialog::showTab(bool armor) {
    armorList->visible = armor;
    supplyList->visible = !armor;
}

void TradeDialog::stepGeneral(int step) {
    const int count = static_cast<int>(history->armyActors().size());
    // Adding count keeps the remainder from going negative: with 3 generals, position 0 and step
    // -1 give 2. An empty army skips this, as it would divide by zero.
    if (count > 0) armyPosition = (armyPosition + step + count) % count;
    ChangeActor();
}

// Reads the army afresh, so it also serves after the army or the worn pieces have changed. If the
// position lies beyond the army, general becomes null and the icons keep their pictures.
void TradeDialog::ChangeActor() {
    const std::vector<HistoryActor*> army = history->armyActors();
    general = armyPosition < std::ssize(army) ? army[armyPosition] : nullptr;
    for (int slot = 0; general && slot < std::ssize(icons); ++slot)
        icons[slot]->setIcon(history->GetGoodImage(shop::wornIn(*general, slot).GetGoodID()));
    // Runs without a general too, so isArmorEnabled and isSupplyEnabled must cope with a null one.
    for (int row = 0; row < armorList->getRowCount(); ++row) armorList->setEnable(row, isArmorEnabled(row));
    for (int row = 0; row < std::ssize(supplyIds); ++row)
        supplyList->setEnable(row, isSupplyEnabled(qvData->dicItem[supplyIds[row]]));
    armorList->updatePosition();
    supplyList->updatePosition();
    // The buttons stop at both ends: with 3 generals, position 0 leaves only next enabled, and
    // position 2 only previous. An empty army disables both.
    previousButton->enabled = armyPosition > 0;
    nextButton->enabled = armyPosition + 1 < std::ssize(army);
}

bool TradeDialog::onKeyPressed(int key) {
    if (key != kKeyBack) return DialogScreen::onKeyPressed(key);
    // Nothing of the dialog is touched after its removal.
    removeScreen(this, true);
    return true;
}

void TradeDialog::onMessage(Message* message) {
    const int armorRow = armorList->getSelectedIndex(), supplyRow = supplyList->getSelectedIndex();
    // The selected index can lie outside the rows, for instance when nothing is selected, so each
    // is checked before use. The supply row is checked against supplyIds, the list it goes on to
    // index.
    const bool onArmor = armorRow >= 0 && armorRow < armorList->getRowCount();
    const bool onSupply = supplyRow >= 0 && supplyRow < std::ssize(supplyIds);
    switch (message->type) {
        case kArmorList + ListView::kLongPressed:
            if (onArmor) showArmorInfo(armorRow);
            break;
        case kArmorList + ListView::kClicked:
            // A tap on a disabled row still arrives here and goes to the refusal handler, which
            // can tell the player why.
            if (onArmor) armorList->isSelectedEnabled() ? onArmorChosen(armorRow) : onArmorRefused(armorRow);
            break;
        case kSupplyList + ListView::kLongPressed:
            if (onSupply) {
                HistoryGood shown;
                shown.init(supplyIds[supplyRow], 1);
                chess->open<GoodInfoScreen>(&shown);
            }
            break;
        case kSupplyList + ListView::kClicked:
            if (!onSupply) break;
            // The item is declared in the condition so that both branches can use it.
            if (const GoodAttr& item = qvData->dicItem[supplyIds[supplyRow]]; supplyList->isSelectedEnabled())
                onSupplyChosen(item);
            else
                onSupplyRefused(item);
            break;
        case kNext + Button::kReleased: return stepGeneral(1);
        case kPrevious + Button::kReleased: return stepGeneral(-1);
        case kClose + Button::kReleased: return removeScreen(this, true);
        case kArmorTab + Button::kReleased: return showTab(true);
        case kSupplyTab + Button::kReleased: return showTab(false);
        default: break;
    }
}

void TradeDialog::onPaint(DBufferGraphics* g) {
    const int x = rect.x, y = rect.y;
    g->resetFont();
    g->drawImage(background.get(), x, y);
    // The controls are painted over the background, and the texts below over both.
    DialogScreen::onPaint(g);
    const DRect& tab = (armorList->visible ? armorTab : supplyTab)->rect;
    // A bar 2 high under the tab of the visible list marks it as the current one.
    g->setColor_RGB(kSpecialEffectColor).fillRect(tab.x, tab.y + tab.height, tab.width, 2);

    g->setColor_RGB(shop::kWhite).drawString(LL("shangdianliebiao"), x + kListTitleX, y + 48);
    // Right-aligned to end at 228, just before the money box at 230: a label 30 wide starts at
    // 198.
    g->drawString(LL("jinqian"), x + 228 - g->getStringWidth(LL("jinqian")), y + 338);
    shop::drawWhiteBox(g, std::to_string(history->GetMoney()), x + 230, y + 338, 50, 12, true);
    // Without a general the right-hand side stays empty; the methods that paint it use general
    // unchecked.
    if (general) PaintInfoItem(g);
}

void TradeDialog::PaintInfoItem(DBufferGraphics* g) const {
    const int x = rect.x, y = rect.y;
    // Long names push the job and the level along, and the line gives way to the left before the frames.
    const std::vector<std::pair<std::string, int>> header = {
        {qvData->dicHero[general->actorId].getActorName(), x + 330},
        {qvData->dicJob[general->jobId].name, x + 382},
        {fmt::format("{} {}", shop::spelt("lv", "Lv"), general->GetActorLv()), x + 442}};
    // The line may reach left as far as the list title's end plus the gap: a title 60 wide gives
    // 35 + 60 + 5 = 100. On the right it stops at 478, 5 before the frames.
    const int left = x + kListTitleX + g->getStringWidth(LL("shangdianliebiao")) + kHeaderGap;
    const std::vector<int> places = shop::placeInLine(g, header, left, x + kFramesLeft - kHeaderGap);
    for (size_t index = 0; index < header.size(); ++index) g->drawString(header[index].first, places[index], y + 40);

    const QVImage* face = history->GetFaceImage(general->actorId, false);
    // A big portrait stands alone; a small one lies on a backing picture, inset by 21 and 10.
    if (modConst->IS_BIG_HEAD_IMAGE) {
        g->drawImage(face, x + 360, y + 55);
    } else {
        g->drawImage(headBackground.get(), x + 367, y + 60);
        g->drawImage(face, x + 388, y + 70);
    }
    paintAbilities(g);
    for (int slot = 0; slot < std::ssize(icons); ++slot) paintWorn(g, slot);
}

void TradeDialog::paintAbilities(DBufferGraphics* g) const {
    struct Line {
        std::string label;
        int64_t value;
        int y;
    };
    constexpr int kUnsignedLines = 2;
    const auto ability = [this](int index) { return general->getRealAbility(index, false, nullptr); };
    // The order must match differences, where entry 0 belongs to HP, 1 to MP, 2 to 6 to the five
    // abilities and 7 to movement.
    const Line lines[] = {
        {shop::spelt("hp", "HP"), general->getTotalHP(), 182},
        {shop::spelt("mp", "MP"), general->getTotalMP(), 202},
        {LL("gongjili"), ability(0), 232},
        {LL("jingshenli"), ability(1), 254},
        {LL("fangyuli"), ability(2), 276},
        {LL("baofali"), ability(3), 298},
        {LL("shiqi"), ability(4), 320},
        {LL("yidongli"), qvData->dicJob[general->jobId].spe + general->GetGoodsAddSpeed(), 342},
    };
    for (int index = 0; index < std::ssize(lines); ++index) {
        const Line& line = lines[index];
        const int y = rect.y + line.y, change = differences[index];
        // Labels start at 360, but one wider than 38 moves left so as to end at 398, before the
        // value box: a width of 50 starts at 348.
        g->drawString(line.label, rect.x + std::min(360, 398 - g->getStringWidth(line.label)), y);
        shop::drawWhiteBox(g, std::to_string(line.value), rect.x + 400, y, 30, 12, true);
        // A change of 5 reads "5" for HP and MP but "+5" from the third line on; -3 looks the same
        // in both. No change leaves the box empty.
        const std::string text = index < kUnsignedLines ? std::to_string(change) : fmt::format("{:+}", change);
        shop::drawWhiteBox(g, change == 0 ? "" : text, rect.x + 435, y, 24, 12, true);
    }
}

// Paints one worn piece in its frame. An empty slot shows the frame and the word for none, an
// assist item adds its effect alone, and weapons and coats add level, experience and ability.
void TradeDialog::paintWorn(DBufferGraphics* g, int slot) const {
    constexpr const char* kTitles[] = {"wuqi1", "huju1", "fuzhu1"};
    // Texts start at 493, so 108 ends them at 601, which is kFramesRight less kFrameInset.
    constexpr int kTextWidth = 108;
    const HistoryGood& worn = shop::wornIn(*general, slot);
    const GoodAttr* item = worn.getGoodAttr();
    // Compares addresses, so worn has to stay a reference: a copy would never count as the assist
    // item.
    const bool assist = &worn == &general->assist;
    const int x = rect.x, top = rect.y + 47 + slot * kSlotPitch;

    // drawRect is given two corners, whereas fillRect above gets a width and a height. The assist
    // frame is 10 shorter as it holds fewer lines.
    g->setColor_RGB(shop::kBrown).drawRect(x + kFramesLeft, top - 5, x + kFramesRight, top + (assist ? 80 : 90));
    g->setColor_RGB(shop::kWhite);
    shop::drawLabelled(g, LL(kTitles[slot]), x + 493, item ? item->name : LL("wu"), x + 533, top,
                       x + kFramesRight - kFrameInset);
    if (!item) return;
    if (assist) return g->drawString(shop::fitted(g, worn.GetSpecialEffectInfo(), kTextWidth), x + 493, top + 58);

    // At the level cap there is no further level to gain experience for, so "MAX" replaces a text
    // such as "30/100".
    const bool full = worn.GetGoodLevel() == shop::levelCapOf(worn);
    const std::string experience =
        full ? "MAX" : fmt::format("{}/{}", worn.GetGoodExp(), goodsTexts::experienceNeeded(worn));
    shop::drawLabelled(g, shop::spelt("lv", "Lv"), x + 528, std::to_string(worn.GetRealLevel()), x + 553, top + 20);
    shop::drawLabelled(g, shop::spelt("exp", "Exp"), x + 528, experience, x + 553, top + 38);
    g->drawString(shop::fitted(g, worn.GetGoodsAbilityInfo(), kTextWidth), x + 493, top + 56);
    // Only special pieces have the effect line; white is restored after it for whatever is drawn
    // next.
    if (!worn.isSpecial()) return;
    g->setColor_RGB(kSpecialEffectColor);
    g->drawString(shop::fitted(g, worn.GetSpecialEffectInfo(), kTextWidth), x + 493, top + 75);
    g->setColor_RGB(shop::kWhite);
}

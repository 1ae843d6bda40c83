// The older equipment dialog: its controls, and what they show.
#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/lists/ListView.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/equipment/EquipmentRequests.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/goods/GoodsTexts.h"

// The order matters: InitControl creates the controls, UpdateButtonStates sets their visibility,
// and selectGeneral then fills the list of the chosen tab.
ArmorScreen::ArmorScreen() : DialogScreen(ScreenId::Armor) {
    rect.width = ChessViewTool::getInstance()->getScreenWidth();
    rect.height = ChessViewTool::getInstance()->getScreenHeight();
    center();
    // Centred on the design's height, the frame of a taller screen, as a battle's at 4:3, would lose its title above
    // the top: the picture stands in the middle of the screen instead.
    rect.y = std::max((rect.height - heightOf(ownPicture("bg"))) / 2, 0);
    drawBackground = false;
    InitControl();
    UpdateButtonStates(kAllTab);
    selectGeneral(0);
    requestPayRecord(ScreenGeneration::Older);
}

// Loads a picture at its first use and keeps it in pictures_, which owns it, so callers must not
// free the pointer. A load that gives null is remembered too and is not tried again.
const QVImage* ArmorScreen::picture(const std::string& path) {
    const auto [entry, isNew] = pictures_.try_emplace(path);
    if (isNew) entry->second = loadLayoutPicture(path);
    return entry->second.get();
}

std::string ArmorScreen::abbreviation(const char* key, const char* plain) {
    return modConst->USECHINESE != 0 ? LL(key) : plain;
}

void ArmorScreen::InitControl() {
    constexpr int kTabY = 296, kButtonY = 334;
    constexpr const char* kTabNames[] = {"All", "Weapon", "Coat", "Assist", "Transfer"};
    const bool transfers = modConst->OPEN_TRANSFER_BUTTON != 0;
    // Positions are relative to the frame, and a name stands for two pictures: "Last" loads Last_N
    // and Last_S.
    const auto button = [this](int id, const std::string& name, int x, int y) {
        return addControl<DImageButton>(DPoint(rect.x + x, rect.y + y), id, ownPicture(name + "_N"),
                                        ownPicture(name + "_S"));
    };

    previous_ = button(kPrevious, "Last", 441, kButtonY);
    next_ = button(kNext, "Next", 441 + previous_->rect.width + 11, kButtonY);
    button(kClose, "Close", 300, kButtonY);
    for (const Slot slot : Outfitter::kSlots) {
        // An unframed button covers the slot and takes the release that removes its item. The ids
        // lie kIdStep apart, so that onSlotMessage can find the slot from the message code.
        const int y = rect.y + slot * kSlotPitch;
        addControl<Button>(DRect(rect.x + 510, y + 60, 100, 80), "", kSlotAreas + slot * kIdStep)
            ->setDrawButtonRect(false);
    }
    // Four tabs are spread wider than five. With a picture 50 wide the pitch is 87 or 65, which
    // puts the last visible tab at 296 or 295.
    const int tabPitch = widthOf(ownPicture("All_N")) + (transfers ? 15 : 37);
    for (int tab = 0; tab < kTabCount; ++tab) {
        tabs_[tab] = button(kTabs + tab * kIdStep, kTabNames[tab], 35 + tab * tabPitch, kTabY);
        tabs_[tab]->setIsTabHostButton(true);
    }
    // The tab is created even when it is hidden, because UpdateButtonStates goes through all of
    // tabs_.
    tabs_[kUsableTab]->visible = transfers;
    if (transfers) addPointButtons();

    const QVImage* off = ownPicture("IsUse_N");
    usableToggle_ =
        addControl<Button>(DRect(rect.x + 32, rect.y + kButtonY, widthOf(off), heightOf(off)), "", kUsableOnly, off);
    usableToggle_->setDrawButtonRect(false);
    unloadAll_ = button(kUnloadAll, "Unload", 57 + widthOf(off), kButtonY);
    for (const Slot slot : Outfitter::kSlots) {
        icons_[slot] = addControl<ChessIcon>(nullptr, DRect(rect.x + 493, rect.y + 67 + slot * kSlotPitch, 32, 32),
                                             kSlotIcons + slot * kIdStep);
    }

    // English names and kinds take room from the columns of numbers.
    const int extra = modConst->USECHINESE != 0 ? 0 : 10;
    // The columns add up to the list's width of 320 in either language: 120 + 60 + 35 + 45 + 60,
    // or 140 + 60 + 35 + 35 + 50. What one column gains, others must give up.
    goodsList_ = addList(kGoodsList, {{LL("mingcheng"), 120 + 2 * extra},
                                      {LL("shuxing"), 60},
                                      {abbreviation("lv", "Lv"), 35},
                                      {abbreviation("exp", "Exp"), 45 - extra},
                                      {LL("xiaoguo"), 60 - extra}});
    usableList_ = addList(
        kUsableList,
        {{LL("mingcheng"), 125}, {LL("shuxing"), 70}, {LL("kucun"), 55 - 2 * extra}, {LL("xiaoguo"), 70 + 2 * extra}});
}

void ArmorScreen::addPointButtons() {
    // Each button has three numbered pictures: normal, pressed, disabled.
    constexpr int kApplyPictures = 1, kPlusPictures = 4, kMinusPictures = 7;
    const auto add = [this](int first, int x, int y) {
        const auto numbered = [&](int state) { return ownPicture(fmt::format("transfer_{}", first + state)); };
        // The id follows from the number of buttons made so far, so the order of the calls is a
        // contract: row r has its plus button at 2r and its minus button at 2r + 1, with the apply
        // button last. onMessage and SetPlusOrMinusButtonEnable count on it.
        const int id = kPointButtons + static_cast<int>(pointButtons_.size()) * kIdStep;
        pointButtons_.push_back(
            addControl<DImageButton>(DPoint(rect.x + x, rect.y + y), id, numbered(0), numbered(1), numbered(2)));
    };
    int y = 160;
    for (size_t row = 0; row < kPointValues.size(); ++row, y += kPointPitch) {
        add(kPlusPictures, 440, y);
        add(kMinusPictures, 461, y);
    }
    // The loop has left y one pitch below the last row, which sets this button beside the line of
    // remaining points that DrawTransferInfo paints.
    add(kApplyPictures, 440, y);
}

// Both lists get the same rectangle, so UpdateButtonStates must keep one of them hidden.
ListView* ArmorScreen::addList(int id, const std::vector<std::pair<std::string, int>>& columns) {
    constexpr int kTitleHeight = 30;
    const int count = static_cast<int>(columns.size());
    auto* list = addControl<ListView>(DRect(rect.x + 32, rect.y + 60, 320, 230), id, count);
    for (int column = 0; column < count; ++column)
        list->CollumnInfo(column, columns[column].first, columns[column].second);
    list->bgImage = picture("ui/list_bg");
    list->settitleBG(ownPicture("title_bg"), kTitleHeight);
    list->setsplitLine(ownPicture("SplitLine"));
    return list;
}

// Changes what is visible but fills no list; both callers go on to selectGeneral, which does.
void ArmorScreen::UpdateButtonStates(int tab) {
    tab_ = tab;
    for (int i = 0; i < kTabCount; ++i) tabs_[i]->setStatePress(i == tab);
    usableList_->visible = isUsingGoods();
    for (DImageButton* button : pointButtons_) button->visible = isUsingGoods();
    goodsList_->visible = usableToggle_->visible = unloadAll_->visible = !isUsingGoods();
}

// There is no general while the army is empty. Just the list on show is refilled, since the other
// one is filled when its tab is chosen.
void ArmorScreen::UpdateActorInfo() {
    if (!general_) return;
    for (const Slot slot : Outfitter::kSlots)
        icons_[slot]->setIcon(history->GetGoodImage(outfitter().worn(slot).GetGoodID()));
    if (isUsingGoods())
        UpdateTransferList();
    else
        UpdateGoodsList();
    SetPlusOrMinusButtonEnable();
}

void ArmorScreen::UpdateGoodsList() {
    goods_.clear();
    goodsList_->removeAll();
    for (const auto& good : history->goods) {
        const GoodAttr* item = good->getGoodAttr();
        const bool usable = outfitter().isCanUse(*good);
        if (!item || (usableOnly_ && !usable)) continue;
        // The weapon, coat and assist tabs stand in the order of kSlots, so the distance from
        // kWeaponTab picks the slot. The tab for usable goods doesn't come here, as
        // UpdateActorInfo sends it to UpdateTransferList.
        if (tab_ != kAllTab && item->goodsType != Outfitter::goodsTypeOf(Outfitter::kSlots[tab_ - kWeaponTab]))
            continue;

        // Read before the row is added, the count is the new row's index. goods_ grows in step
        // with the rows, so a selected row finds its item at the same index, and a filtered item
        // must enter neither.
        const int row = goodsList_->getRowCount();
        // The special power stands in when the plain one is 0; if both are 0 the column stays
        // blank.
        const int power = good->GetGoodPower() != 0 ? good->GetGoodPower() : good->GetGoodSpecialPower();
        goods_.push_back(good.get());
        goodsList_->addElement();
        goodsList_->setIcon(row, 0, history->GetGoodImage_min(good->GetGoodID()));
        int column = 0;
        for (const std::string& text :
             {item->name, good->GetAttributeInfo(), item->isAssist() ? "---" : std::to_string(good->GetGoodLevel()),
              std::to_string(good->GetGoodExp()), power != 0 ? fmt::format("{:+}", power) : ""})
            goodsList_->setString(row, column++, text);
        goodsList_->setEnable(row, usable);
    }
    goodsList_->updatePosition();
}

void ArmorScreen::UpdateTransferList() {
    // Kept in the order of the rows, because askToUse looks up the selected row here.
    offers_ = GoodsUse(*general_, ScreenGeneration::Older).offers();
    usableList_->removeAll();
    for (const GoodsUse::Offer& offer : offers_) {
        HistoryGood good(offer.item->good_id);
        const int row = usableList_->getRowCount();
        usableList_->addElement();
        usableList_->setIcon(row, 0, history->GetGoodImage_min(offer.item->good_id));
        int column = 0;
        for (const std::string& text : {offer.item->name, good.GetAttributeInfo(), fmt::format("{:+}", offer.count),
                                        goodsTexts::effectValue(good)})
            usableList_->setString(row, column++, text);
        usableList_->setEnable(row, offer.usable);
    }
    usableList_->updatePosition();
}

void ArmorScreen::SetPlusOrMinusButtonEnable() {
    // Without the transfer switch no point buttons were made, and back() below needs at least one.
    if (pointButtons_.empty()) return;
    const auto enable = [](DImageButton* button, bool on) {
        // A button that comes back on is reset to unpressed, while one that was on already keeps
        // its state, so a refresh doesn't disturb it.
        if (on && !button->enabled) button->setStatePress(false);
        button->enabled = on;
    };
    for (size_t row = 0; row < kPointValues.size(); ++row) {
        enable(pointButtons_[2 * row], points_.remaining() > 0);
        enable(pointButtons_[2 * row + 1], points_.allotted(kPointValues[row]) != 0);
    }
    enable(pointButtons_.back(), points_.allottedInAll() != 0);
}

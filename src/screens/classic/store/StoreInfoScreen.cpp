/*
 * Builds and draws the store's frame: one list for each tab in the same rectangle, four tab
 * buttons, the page arrows and the close button. The constructor sends its requests, creates the
 * controls and then has the lists filled, since filling needs the lists, their column widths and
 * the button picture in place. After that onPaint counts paints and watches for a login, while
 * onMessage turns control ids into a tab change, a page turn or a detail dialog. A list row leads
 * to its goods through vectors that are rebuilt in step with the rows.
 */
#include "screens/classic/store/StoreInfoScreen.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/lists/NewListView.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "pay/Purse.h"
#include "pay/QvAccountBuy.h"
#include "screens/classic/shop/GiftInfoScreen.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/store/activities/ActivityScreen.h"
#include "screens/classic/store/dialogs/SimpleInfoScreen.h"
#include "state/History.h"
#include "state/HistoryGood.h"

namespace {

// A list's message is its id plus an event code, which onMessage recovers by subtraction, so the
// gaps between the ids must stay wider than those codes.
enum StoreControl {
    kStoreClose = 0,
    kEquipmentList = 10,
    kSuppliesList = 20,
    kImmortalList = 30,
    kMallList = 90,
    kStorePrevious = 120,
    kStoreNext = 130,
    kActivitiesList = 170,
};
// The position of an id is the Tab value that it selects: 80 stands at index 3 and selects
// kMallTab. The activities have no button here.
constexpr int kTabButtonIds[] = {40, 50, 60, 80};
constexpr int kStoreRowHeight = 41;
constexpr int kActivitiesDelayTicks = 30;

}  // namespace

StoreInfoScreen::StoreInfoScreen(int tab, bool) : DialogScreen(ScreenId::StoreInfo) {
    // A payment that waits is reported first: the ledger that the lists read then counts it.
    payment_reports::resend([] { StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken); });
    UpdateExGiftList();
    // Starts from the present state, so the login branch of onPaint runs just for a login that
    // happens while the store is open.
    lastLoggedIn = qvData->accountLoggedIn;
    // The answer reaches onResponse, which downloads the pay records when the service's version is
    // higher than payRecordVer.
    if (lastLoggedIn && !qvData->isUpFail) UpdatePayVerCode();

    background = picture("ui/StoreInfoScreen/bg.png");
    cellImage = picture("ui/StoreInfoScreen/get.png");
    goldIcon = CreateGlobalImage("ui/StoreInfoScreen/gold");
    // The size comes from the picture and center() then places it. The controls take absolute
    // positions from rect, so createControls must come after both.
    rect = {0, 0, widthOf(background), heightOf(background)};
    center();
    drawBackground = false;

    createControls();
    GenerateArmorList();
    GenerateSupplyList();
    // Fills the immortal shop and the mall with working buttons; a later failed download of the
    // pay records switches them off.
    UpdatePayChargeInfo(true);
    UpdateCurList(tab);
    serviceCode = store::serviceCodeOf(GetNewTimeString(), StatConfig::getInstance()->getAccountName());
}

// The image stays alive in pictures as long as the screen does, and callers get a bare pointer to
// it. The pointer goes to the image and not to the vector's slot, so later additions do not
// disturb it. Each call adds an entry, even for a name loaded before.
const QVImage* StoreInfoScreen::picture(const std::string& name) {
    return pictures.emplace_back(loadLayoutPicture(name)).get();
}

void StoreInfoScreen::createControls() {
    const auto spelt = [](const char* key, const char* brief) { return modConst->USECHINESE ? LL(key) : brief; };
    const std::string name = LL("mingcheng"), kind = LL("shuxing"), effect = LL("xiaoguo"),
                      special = LL("teshuxiaoguo"), obtain = LL("huoqu"), level = spelt("lv", "Lv");
    // setButton puts its cell in the last column, so the obtain column must stay last; those
    // before it must keep the order of the texts that the Generate methods pass to addRow.
    const std::vector<Column> plainShop = {{name, 150}, {kind, 80}, {effect, 80}, {special, 100}, {obtain, 140}};

    createList(kEquipmentTab, kEquipmentList,
               {{name, 150},
                {LL("chiyouzhe"), 60},
                {kind, 40},
                {effect, 50},
                {spelt("lv", "LV"), 50},
                {spelt("exp", "EXP"), 50},
                {special, 150}});
    createList(kSuppliesTab, kSuppliesList, {{name, 200}, {kind, 100}, {effect, 100}, {LL("kucun"), 150}});
    createList(kImmortalTab, kImmortalList, plainShop);
    createList(kActivitiesTab, kActivitiesList, {{LL("活动名称"), 150}, {LL("活动说明"), 400}});
    // mallMode is fixed at construction, so the columns chosen here fit the generator that
    // generateMallList picks later. The gold mall passes five texts and leaves the sixth column to
    // the button; the secret shop passes seven, the last being the words for a row without a
    // button.
    if (mallMode == store::MallMode::GoldMall)
        createList(kMallTab, kMallList,
                   {{name, 150}, {level, 30}, {kind, 70}, {effect, 60}, {special, 100}, {obtain, 140}});
    else if (mallMode == store::MallMode::SecretShop)
        createList(
            kMallTab, kMallList,
            {{name, 110}, {level, 30}, {LL("jiage"), 60}, {kind, 60}, {effect, 40}, {special, 130}, {obtain, 110}});
    else
        createList(kMallTab, kMallList, plainShop);

    const bool goldTab = modConst->hasGoldMallTable && !modConst->SECRET_SHOP_ENABLE;
    const std::string folder = "ui/StoreInfoScreen/";
    const std::pair<const char*, const char*> faces[] = {
        {"armor.png", "armor_press.png"},
        {"good.png", "good_press.png"},
        {"secret.png", "secret_press.png"},
        {goldTab ? "GoldMall_N.png" : "guanqia.png", goldTab ? "GoldMall_S.png" : "guanqia_press.png"}};
    int left = rect.x + 197;
    for (const auto& [normal, pressed] : faces) {
        // tabButtons.size() is the index of the button being made, as it is pushed only
        // afterwards: the first gets id 40, the fourth 80.
        auto* button = addControl<DImageButton>(DPoint{left, rect.y + 61}, kTabButtonIds[tabButtons.size()],
                                                picture(folder + normal), picture(folder + pressed));
        button->setIsTabHostButton(true);
        tabButtons.push_back(button);
        left += button->rect.width + 6;
    }

    addControl<DImageButton>(DPoint{rect.x + 573, rect.y + 55}, kStoreClose, picture("ui/close.png"),
                             picture("ui/close_press.png"));
    const QVImage* back = picture("ui/left_arrow.png");
    const QVImage* on = picture("ui/right_arrow.png");
    addControl<DImageButton>(DPoint{rect.x + 238, rect.y + 358}, kStorePrevious, back, back);
    addControl<DImageButton>(DPoint{rect.x + 348, rect.y + 358}, kStoreNext, on, on);
}

void StoreInfoScreen::createList(Tab tab, int id, std::vector<Column> tabColumns) {
    const int count = static_cast<int>(tabColumns.size());
    auto* list = addControl<NewListView>(DRect(rect.x + 38, rect.y + 99, 540, 239), id, count, nullptr,
                                         picture("ui/StoreInfoScreen/title.png"), picture("ui/StoreInfoScreen/bar.png"),
                                         picture("ui/StoreInfoScreen/select_bar.png"));
    // Five rows of 41 pixels take 205 of the list's 239; setGoldMallListpage also counts five rows
    // to a page, so a new height may need a change there.
    list->setLineSpace(kStoreRowHeight);
    list->setsplitLine(picture("ui/StoreInfoScreen/splitLine.png"));
    list->paging = true;
    for (int i = 0; i < count; ++i) list->CollumnInfo(i, tabColumns[i].title, tabColumns[i].width);
    lists[tab] = list;
    // Moved last, because the loop above still reads the titles and widths. addRow needs the
    // widths to cut texts, and setButton needs the count to find the last column.
    columns[tab] = std::move(tabColumns);
}

void StoreInfoScreen::UpdateCurList(int tab) {
    curTab = tab >= 0 && tab < kTabCount ? tab : kImmortalTab;
    for (int i = 0; i < kTabCount; ++i) lists[i]->visible = i == curTab;
    // There are fewer buttons than tabs, so while the activities show, at index 4, no button is
    // pressed.
    for (int i = 0; i < std::ssize(tabButtons); ++i) tabButtons[i]->setStatePress(i == curTab);
}

void StoreInfoScreen::onPaint(DBufferGraphics* graphics) {
    // The exchange stands last so that the flag is set only when both other conditions hold;
    // evaluated earlier, it would use up the single request before the tab was open.
    if (++paintTicks >= kActivitiesDelayTicks && curTab == kActivitiesTab && !std::exchange(activitiesRequested, true))
        updateActivities();
    // Asks once after a login, whichever tab is showing; updateActivities makes the list visible
    // just on its own tab.
    if (!lastLoggedIn && qvData->accountLoggedIn) {
        lastLoggedIn = true;
        updateActivities();
    }

    graphics->drawImage(background, rect.x, rect.y);
    graphics->setColor_R_G_B(255, 255, 255);
    if (modConst->hasGoldMallTable) paintGold(graphics);

    NewListView* list = currentList();
    // A rebuild can leave fewer pages than before: with page index 2 and two pages left, index 1
    // is shown and the text reads 2/2. An empty list reads 0/0.
    if (list->currentPage >= list->pageCount) list->showPage(list->pageCount - 1);
    graphics->setFont(kFont20);
    graphics->drawString(fmt::format("{}/{}", std::min(list->currentPage + 1, list->pageCount), list->pageCount),
                         rect.x + 290, rect.y + 364);
    graphics->setFont(kFont12);
    graphics->drawString(serviceCode, rect.x + 500, rect.y + 365);
    DialogScreen::onPaint(graphics);
}

void StoreInfoScreen::paintGold(DBufferGraphics* graphics) const {
    const int left = rect.x + (modConst->ENABLE_ACTIVITY_TAB ? 30 : 50);
    graphics->setFont(kFont14);
    graphics->drawImage(goldIcon.get(), left, rect.y + 61);
    graphics->drawString(purse::goldText(), left + 40, rect.y + 71);
}

void StoreInfoScreen::onMessage(Message* message) {
    const int type = message->type;
    // Returns at once, so that no later branch touches a screen that has been removed.
    if (type == kStoreClose + int{DImageButton::kReleased}) return removeScreen(this, true);
    if (type == kSecretPurchaseConfirmed) return completeSecretPurchase();
    if (type == kStorePrevious) return currentList()->showPreviousPage();
    if (type == kStoreNext) return currentList()->showNextPage();
    for (int tab = 0; tab < std::ssize(kTabButtonIds); ++tab)
        if (type == kTabButtonIds[tab]) return UpdateCurList(tab);
    // Measured from the showing list: on the supplies, id 20, a message of 20 + kClicked gives
    // kClicked.
    const int listEvent = type - currentList()->id;
    if (listEvent == CellList::kLongPressed || listEvent == CellList::kClicked) openDetail();
}

void StoreInfoScreen::openDetail() {
    const int row = currentList()->getSelectedIndex();
    // The row indexes the vector behind the tab, so a missing selection and a row past the end
    // both stop here.
    if (row < 0 || row >= currentList()->getRowCount()) return;
    const auto showItem = [this](int item, int level) {
        HistoryGood sample(item, level);
        chess->open<GoodInfoScreen>(&sample);
    };
    // Used for mall goods that bring no level to show: a secret-shop entry of level 3 opens at 3,
    // one of level 0 at -1, and a level gift at -1 whatever its level field holds.
    constexpr int kArmyLevel = -1;

    if (curTab == kEquipmentTab) {
        chess->open<GoodInfoScreen>(ownedEquipment[row].good);
    } else if (curTab == kSuppliesTab) {
        showItem(supplyGoodIds[row], 1);
    } else if (curTab == kActivitiesTab) {
        chess->open<ActivityScreen>(activityList[row]);
    } else if (!ChessApplication::getInstance()->isChessLayerTouchAble()) {
        // Holds back the two shops alone; equipment, supplies and activities were handled before
        // this check.
        return;
    } else if (curTab == kImmortalTab) {
        const ImmortalRow& entry = immortalRows[row];
        // isGift tells which table the id belongs to. A gift that the ledger does not find opens
        // nothing.
        if (!entry.isGift) return showItem(store::catalogue().getGoodItemById(entry.id)->goodIndex, 1);
        if (const ExGiftAttr* gift = store::ledger().GetExGiftInfo(entry.id)) chess->open<GiftInfoScreen>(gift);
    } else if (mallMode == store::MallMode::GoldMall) {
        const GoldMall& goods = qvData->dicGoldMall[mallRowEntries[row]];
        showItem(goods.good_id, goods.level);
    } else {
        const QvGoodItem& goods = store::catalogue().items[mallRowEntries[row]];
        showItem(goods.goodIndex,
                 mallMode == store::MallMode::SecretShop && goods.level > 0 ? goods.level : kArmyLevel);
    }
}

void StoreInfoScreen::tell(const std::string& words) {
    SimpleInfoScreen::tellWords(words, this);
}

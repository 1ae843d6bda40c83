#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "core/Lifetime.h"
#include "platform/engine/base/Ref.h"
#include "ui/activities/centre/LuckyTurntable.h"
#include "ui/activities/screen/ActivityView.h"
#include "ui/common/PanelBack.h"

class AchievementLists;
class HistoryGood;
class MaskGrayLayer;
struct FormReply;
struct DiscountShopMall;
struct GoldMall;
struct TbPackageId;
namespace engine {
class Node;
class TouchListener;
}  // namespace engine
namespace widgets {
class Button;
class ListView;
class PageView;
class Text;
class Widget;
}  // namespace widgets

/// The activity screen (huodong): a bar of tabs beside one page at a time, the notice, one tab for each recharge
/// activity whose period holds, and the feature tabs. Its controller makes it once and only ever hides it.
///
/// A new tab is a kind in `TabKind`, a row of the bar's table in TabBar.cpp (its pictures and its switch), a case in
/// `showTabPage` for its page, and its members below.
class ActivityViewImplement : public ActivityView {
public:
    /// The kind of a tab is its button's tag.
    enum class TabKind {
        PayActivity = 0,
        Credits = 1,
        SpendRebate = 2,
        TeamBuy = 3,
        LuckyTable = 4,
        DiscountShop = 5,
        Notice = 6,
        Achievement = 7,
        DayPayActivity = 8,
    };

    ActivityViewImplement() = default;
    ~ActivityViewImplement() override;

    bool init() override;

    // The interface of the view.
    void reload(int) override {}
    void show(bool visible) override;
    void setSignNextIndex(int index) override { signNextIndex = index; }
    void setWebViewURL(std::string) override {}
    void setReportDiscriptionText(std::string text) override;
    void setShareRecieveCount(int count) override;
    void setShareRewardCount(int received, int total) override;
    void setShareNextTime(long long time) override;
    void mouseMove(engine::Vec2) override {}
    void mouseScroll(float, engine::Vec2) override {}
    void update(float) override;

    /// Resets the pages for a new opening.
    void reload();
    /// Throws the bar away and builds it again from the lists as they stand, judged at `openTime`.
    void updateTabBarNode();
    /// Shows the tab at a 1-based position and starts its page; the notice tab when there is no sender.
    void handleTabBarClickEvent(int position, widgets::Widget* sender);
    void updatePublicNoticeNode();
    void refreshGoldPanel();

    // Accumulated recharges.
    /// `then` runs once a list has come and been taken.
    static void getUserPayActivityList(const std::function<void()>& then = {});
    void gerUserActSumMoney();
    void updateTopUpNode(int index);
    void updateUserPayActivityGifts(int itemPosition, int tierIndex);

    // The spend rebate (VIP): one level at a time, the player's own when `ownLevel`.
    void getUserVipInfo(bool ownLevel);
    void getvipreward();
    /// `claimable` lists the levels whose gift may be claimed; unless `known`, the costs read 0.
    void updateUserVipNode(int spending, const Json::Value& claimable, bool known);

    // Daily recharges.
    static void getUserDayPayActivityList(const std::function<void()>& then = {});
    void gerUserDayPayActSumMoneyAndSumDay();
    void updateDayPayTopUpNode(int index);
    std::function<void()> redrawDayPay();
    void updateUserDayPayActivityGifts(int itemIndex, int giftIndex);
    void updateUserDayPayDayNumActivityGifts(int itemIndex, int giftIndex);

    // Goods that the activities award; they need no open screen.
    /// `times` units of the first gold-mall row of the gold id, which the service owes for a draw or an exchange: a
    /// kept receipt fetches them (`lucky_draw::fetchGoods`).
    static void getGoodsToBackpack(int goldId, int times, const std::string& reason);
    /// One unit of an item row, by its kind.
    static void GenerateGoodsEffect(int goodsIndex, int count, int level);
    /// Counts one more unit received of the gold id.
    static void SaveGoodsReceiveNum(int goldId);
    /// Posts the goods receipt of a reward of the gold mall and grants it once the service accepts.
    static void checkItem(const GoldMall* record, int gotCount, int grantCount, int shopId, const std::string& reason);
    /// The same for goods that the service counts as bought, as an exchange of credits does.
    static void checkBoughtItem(const GoldMall* record, int grantCount, const std::string& reason);

    // The lucky table (xing yun zhuan pan): a wheel of eight prizes that the service rolls, its free ticket, its draw
    // log and its exchange shop. The rules and the service's state are the activity centre's `LuckyTurntable`.
    /// Asks for the wheel, the player's tickets and points and the exchange offers; the reply redraws the page.
    void getuserdrawinfo();
    void updateLuckyTableNode();
    /// The page shown when the service runs no wheel.
    void updateNoExist();
    /// Shows or hides the page by the end of the wheel and starts the count-down of the seconds left.
    void CountDownCtrl();
    void testCountDown(float);
    void initCountDown(long endTime);
    void getdrawtick();
    /// Opens the log panel and asks for the player's past prizes.
    void getUserDrawLog();
    void userdraw();
    void userDraw10Times();
    /// What the next draw, or ten, costs in tickets, gold or both.
    std::string getDrawRequirementString(bool tenDraws);
    /// Lets Back close the result panel, as its close does.
    void watchResult(engine::Node* result);
    void showRewardLayer(const RewardItem& prize);
    void showRewardLayer(const std::vector<RewardItem>& prizes);
    /// Opens the exchange shop over the page, its list built afresh.
    void loadExchangeNode();
    /// Exchanges `exchangeQuantity` pieces of the offer at that position of the exchange table.
    void exchangeItem(int position);

    // The group buy (tuan gou): items whose price falls in five tiers as buyers join, during the buy period; a free
    // ticket once a local day then; and in the rebate period the cash back of what was paid above the tier reached.
    /// Reads the days of the last claims on this device.
    void getLocalTeamBuyTime();
    /// Asks for the group buy; its reply offers the tab and fills the page.
    void getTeamBuyinfo();
    void updateTeamBuyNode();
    /// Once a second: the numbers, the period and its count-down, the claim buttons and whether the page shows.
    void testCountDown2(float);
    void initTeamBuyCountDown(long endTime);
    void getTickDay();
    void getcashback();
    void buygroupbuyitem(int row);
    void onTeamBuyInfoReply(const FormReply& reply);
    /// Tells the player that the group buy's information did not come, in the service's words or the network's.
    void tellTeamBuyInfoNotHad(const FormReply& reply);

    /// The catalogue's group-buy package, looked up at each use: the view lives as long as the process, and a catalogue
    /// read anew replaces its records. Null when it holds none.
    static const TbPackageId* teamBuyPackage();
    widgets::ListView* teamBuyListView = nullptr;
    int teamBuyTicketNum = 0;
    int goldNum = 0;  ///< As the last reply of the group buy or the lucky table said.
    int refundGold = 0, refundTickets = 0;
    int teamBuyCountDownSeconds = 0;
    int64_t lastTickClaimTime = 0, lastCashbackTime = 0;
    bool teamBuyShown = false;
    /// Both ends count.
    int32_t buyBeginTime = 0, buyEndTime = 0, rebateBeginTime = 0, rebateEndTime = 0;
    /// The player's purchases: "itemID", "costNum" (the price paid) and "tickNum" (tickets spent on it).
    Json::Value userBuyList;
    widgets::Text *teamBuyTicketText = nullptr, *teamBuyGoldText = nullptr, *teamBuyPeriodText = nullptr,
                  *teamBuyCountDownText = nullptr, *refundGoldText = nullptr, *refundTicketText = nullptr;
    widgets::Button *tickClaimButton = nullptr, *cashbackButton = nullptr;

    /// The device's local time, "%Y-%m-%d %H:%M:%S".
    static std::string dateFormat(int seconds);

    // The discount shop.
    /// Empties the list and asks for the purchases left; the reply fills it.
    void updateDiscountShopNode();
    /// Buys `discountBuyCount` pieces of the record.
    void buyDiscountShopItem(const DiscountShopMall* record, int itemId);
    void onDiscountBuyInfoReply(const FormReply& reply, int rowWidth, int rowHeight);
    void onDiscountBuyButtonClick(const DiscountShopMall* record);
    void onDiscountCellClick(const DiscountShopMall* record);
    void onDiscountBuyCancelClick();
    void onDiscountBuyPlusClick();
    void onDiscountBuyMinusClick();
    void onDiscountBuyConfirmClick();
    void onBuyDiscountItemReply(const FormReply& reply, bool bought);

    // ---- The credits exchange, the item tip, the achievements and the global rank.

    /// Draws the exchanges of one credits activity, by its index in the credits activities; nothing until both the
    /// player's credits and the exchange conditions have come.
    void updateCreditsNode(int index);
    /// Fills a row's preview with what the exchange takes, a separator and what it gives; whether enough is held.
    bool fillCreditsPreview(widgets::Widget* row, const Json::Value& entry);
    /// The row's detail button, the exchanges left and the exchange button.
    void showCreditsExchange(widgets::Widget* row, const Json::Value& entry, bool enough, int acID, int index);
    /// Whether the player's purchases meet the entry's conditions; when not, `reason` tells which.
    static bool isCreditsPreConditionOk(const Json::Value& entry, std::string& reason);
    static int numOfCreditsItem(int goodsId);
    /// A count in the credits popups: its digits, or tens of thousands ("wan") above 99999.
    static std::string showItemNum(int count);
    /// What the goods of that id are: the goods detail for an item, else the tip.
    void showItemTip(int goodsId);
    void showCreditsExchangeNode(const Json::Value& entry, int acID, int activityIndex);
    void showCreditsDetailNode(const Json::Value& consume, const Json::Value& production);
    void sendCreditsExchangeRequest(const Json::Value& entry, int times, int acID, int activityIndex);
    /// What a successful exchange gives; it needs no screen.
    static void onCreditsExchangeReply(const FormReply& reply, const Json::Value& entry, int times, int acID);
    void onScheduledUpdateCreditsNode();
    void onCreditsExchangeButtonClick(const Json::Value& entry, bool enoughHeld, int exchangeTime, int userExTimes,
                                      int acID, int activityIndex);
    void onCreditsExchangeTimesPlusClick();
    void onCreditsExchangeTimesMinusClick();
    void onCreditsExchangeConfirmClick();
    /// Shows the popup with the goods an exchange takes and gives, on their pages.
    void fillCreditsPopup(widgets::Widget* popup, const Json::Value& consume, const Json::Value& production);
    /// Empties the popup's pages and hides it.
    void closeCreditsPopup(widgets::Widget* popup);
    /// Turns the page view one page on (`step` 1) or back (-1), when there is one.
    static void turnCreditsPage(widgets::PageView* pages, int step);

    // The achievement page: the player's achievements, everyone's, and the ranking, by its three buttons.
    void personClickCallback();
    void globalClickCallback();
    void rankClickCallback();
    void updatePersonalAchiNode();
    void updateGlobalAchiNode();
    void updateGlobalRankNode();
    void onAchievementCellClick(widgets::Widget* sender);
    /// The profile of a player of the ranking; 0 is the player's own.
    void rankListClick(long playID);
    /// The screen's lists of achievements, made at the first need.
    AchievementLists& achievements();
    /// Adds the cell to the list's last row while that has room, else to a new row.
    void addAchievementCell(widgets::ListView* list, widgets::Widget* cell, int perRow);

    int creditsExchangeCount = 1;
    /// What the exchange popup was opened for; its confirm sends these.
    Json::Value creditsExchangeEntry;
    int creditsExchangeActId = 0, creditsExchangeActivityIndex = 0;
    int creditsRedrawRetries = 0;
    /// The credits activity of each credits tab, and the bar position of the first.
    std::vector<int16_t> creditsTabActivities;
    int creditsTabStart = 0;
    /// Replaced at every opening, so the lists are empty until their replies come.
    std::unique_ptr<AchievementLists> achievementModel;
    widgets::Widget* achievementRow = nullptr;  ///< The row being filled, held by its list.

    // ---- End of the credits and achievements.

    /// A text colour by kind: black, red, blue or purple.
    static engine::Color4B getFontColor(int kind);
    void loadNotice() {}
    /// A row of cells side by side, for the lists that hold several in a row.
    static widgets::Widget* generateLayout(int width, int height);

    // The replies of the last successful list requests, kept for the run.
    static inline Json::Value payActivityList, payActivityItemList;
    /// The player's activity rewards; a "status" of 0 is still to be claimed.
    static inline Json::Value userRewardList;
    static inline Json::Value dayPayActivityList, dayPayItemList, dayNumItemList;
    static inline Json::Value userDayPayRewardList, userDayNumRewardList;

    engine::Size visibleSize;
    /// When the screen was last opened; the activities' periods are judged by it.
    int64_t openTime = 0;
    MaskGrayLayer* maskLayer = nullptr;
    engine::Node* rootNode = nullptr;

    // Pages.
    engine::Ref<engine::Node> noticeNode, topUpNode, dayPayTopUpNode, creditsNode, teamBuyNode, userVipNode,
        noExistNode, luckyTableNode, discountNode, achievementNode, personalAchievementNode, globalAchievementNode,
        globalRankNode;
    widgets::Widget* noticePanel = nullptr;
    widgets::Widget* countDownPanel = nullptr;
    widgets::Widget* drawEndedPanel = nullptr;
    widgets::Text* countDownText = nullptr;

    // Popups and row templates, kept while they are off the screen.
    engine::Ref<widgets::Widget> itemTipNode, creditsDetailNode, creditsExchangeNode, teamBuyItemNode, exchangeNode,
        exchangeConfirmNode, personalAchievementItemNode, globalAchievementItemNode, globalRankItemNode,
        discountBuyNode;
    engine::Ref<widgets::Widget> tabItemTemplate, discountItemTemplate, exchangeItemTemplate, topUpItemTemplate,
        creditsItemTemplate, dayPayItemTemplate, dayNumItemTemplate, goodsItemTemplate, goodsItemTemplate2;

    // Lists and texts of the pages.
    widgets::ListView* tabListView = nullptr;
    engine::Ref<widgets::ListView> creditsListView, discountListView, personalAchievementListView,
        globalAchievementListView, globalRankListView, exchangeListView, topUpListView, dayPayListView, dayNumListView;
    widgets::Text *luckyGoldText = nullptr, *luckyCurrencyText = nullptr, *drawTicketText = nullptr,
                  *exchangeCurrencyText = nullptr;
    widgets::Widget* getTicketButton = nullptr;
    widgets::Widget *globalRankTabButton = nullptr, *globalAchievementTabButton = nullptr,
                    *personalAchievementTabButton = nullptr;
    widgets::Widget* goRechargeButton = nullptr;
    widgets::Text *sumMoneyText = nullptr, *topUpTimeText = nullptr, *topUpIntroText = nullptr;
    widgets::Text *dayPaySumText = nullptr, *dayPayDaysText = nullptr, *dayPayTimeText = nullptr,
                  *dayPayIntroText = nullptr;
    widgets::Text *reportDescriptionText = nullptr, *shareReceiveText = nullptr, *shareRewardText = nullptr;

    /// One entry for each activity tab, in bar order: the index of its activity in `payActivityList` for the
    /// accumulated ones, which come first, then in `dayPayActivityList`.
    std::vector<int16_t> tabActivityIndexes;
    int payTabCount = 0;  ///< The accumulated ones among them.
    TabKind currentTabKind = TabKind::PayActivity;

    // What a claim sends.
    int payActivityId = 0, claimSumMoney = 0;
    int dayPayActivityId = 0, dayPayClaimSumMoney = 0, dayPayClaimCurDay = 0, dayNumClaimSumDay = 0;

    // What the other pages own.
    int shownVipLevel = 1, userVipLevel = 0;
    int countDownSeconds = 0;
    bool luckyTableSelected = false, reportLuckyTableEntry = false;
    int creditsActivityIndex = -1;
    float discountScrollPercent = 0;
    widgets::Widget* discountRow = nullptr;  ///< The row being filled, held by the list.
    int discountBuyCount = 1;
    int discountBuyBound = 0;  ///< The purchases left when the popup opened; none above when not positive.
    const DiscountShopMall* discountBuyRecord = nullptr;
    int signNextIndex = 0;
    long long shareNextTime = 0;

    // The lucky table.
    LuckyTurntable luckyTable;
    bool isFree = false;      ///< The free ticket can be claimed now.
    int32_t drawEndTime = 0;  ///< The end of the wheel, in seconds since 1970.
    widgets::Button *drawOnceButton = nullptr, *drawTenButton = nullptr, *exchangeShopButton = nullptr;
    widgets::Widget* wheelImage = nullptr;
    widgets::Widget* exchangeShopRow = nullptr;  ///< The row being filled, held by the list.
    widgets::Text* exchangeQuantityCurrencyText = nullptr;
    int exchangeQuantity = 1;  ///< Pieces chosen in the quantity popup.

private:
    void initcsbFiles();
    /// The frame and the nodes of the notice, the top-ups, the credits, the team buy, the lucky table and the
    /// discounts.
    void loadPageNodes();
    void loadAchievementNodes();
    /// The templates of the lists and the pop-ups that are loaded apart.
    void loadTemplates();
    /// The tab list, the count-down and the notice list.
    void loadFrameParts();
    /// The texts and lists of the daily top-up, and the goods' templates.
    void loadDayPayParts();
    void wirePageButtons();
    void fillNoticeList();
    void showAchievementSubTab(int chosen);
    void showTabPage(TabKind kind, int position);
    void hideTabPages();
    /// A draw button's cost line, when the button and the line are there.
    void setDrawCost(engine::Node* button, const char* line, bool tenDraws);
    void addTab(TabKind kind, const std::string& caption, bool badge, int position);
    void onTabClick(TabKind kind, int position, widgets::Widget* sender);
    void goRecharge();
    void addDiscountCell(DiscountShopMall& record, int rowWidth, int rowHeight);
    void showDiscountBuyCount();

    void onUserActSumMoneyReply(const FormReply& reply);
    void drawTier(const Json::Value& activity, const Json::Value& tier, int row, int tierIndex);
    void drawDayGift(const Json::Value& activity, const Json::Value& gift, bool dayCount, int row, int giftIndex);
    bool isClaimPeriod(const Json::Value& activity) const;
    /// A claim button by the claim period and the player's record of the gift, if any.
    static void setClaimLook(widgets::Button* claim, bool claimable, const Json::Value* record, const char* notYetLook);
    void markClaimed(widgets::ListView* list, int itemPosition);
    /// The reply to a claim of either recharge tab: `markRow` greys the row claimed, `grant` asks for the lists again
    /// and gives the rewards.
    void onClaimReply(const FormReply& reply, const std::function<void()>& markRow, const std::function<void()>& grant);
    void onRewardIconTouch(int rewardId, int goldMallPosition);
    /// The goods detail of an item row; nothing for a row that the table lacks.
    void showGoodsDetail(int itemRow);

    void onUserDrawInfoReply(const FormReply& reply);
    void onLuckyTablePrizeIconClick(int slot);
    void onDrawTickReply(const FormReply& reply);
    void onUserDrawLogReply(const FormReply& reply);
    /// Both draws: the request from the page or from the result panel, and its reply.
    void sendDraw(bool tenDraws);
    void onUserDrawReply(const FormReply& reply, bool tenDraws, const std::vector<RewardItem>& prizes);
    void drawButtonsEnabled(bool enabled);
    /// Turns the wheel by whole eighths until prize place `target` stands under the pointer, then runs `then`.
    void spinWheel(int target, std::function<void()> then);
    /// Turns each prize's count back against its icon and the wheel, so that it reads upright where the wheel stands.
    void standCountsUpright();
    void onUserDrawBuyGoldConfirm(int event);
    engine::Node* drawResultPanel() const;
    void onExchangeItemButtonClick(const GoldMall* mall, int position);
    void onExchangeItemIconClick(const GoldMall* mall);
    void showExchangeQuantity();
    void onExchangeItemReply(const Json::Value& reply, int position, int count);

    // The group buy's handlers.
    void onClaimTickDayClick();
    void onClaimCashbackClick();
    void onTeamBuyItemIconClick(int goldMallPosition);
    void onTeamBuyPurchaseClick(int row);
    void onTeamBuyPurchaseConfirm(int row, int event);
    void onTickDayReply(const FormReply& reply);
    void onCashbackReply(const FormReply& reply);
    void onBuyGroupBuyItemReply(const FormReply& reply, int row);
    void drawTeamBuyRow(widgets::Widget* row, int entry);
    void refreshTeamBuyTiers(widgets::Widget* row, int entry);
    void showTeamBuyUnavailable(const char* prompt);
    bool scheduledTeamBuy = false;
    void showRewardTip(const std::string& picture, const std::string& name, const std::string& info);
    void closeRewardTip();

    std::unique_ptr<HistoryGood> detailGood;
    engine::Ref<engine::TouchListener> tipCloser;
    /// Back closes the newest panel that the screen shows over itself, and only it, as the panel's own close or cancel
    /// does; with none of them showing it closes the screen.
    PanelBack tipBack, creditsDetailBack, exchangeBack, exchangeConfirmBack, discountBuyBack, drawResultBack,
        drawLogBack;
    /// Replies that draw on the screen; a hidden screen drops them.
    Lifetime lifetime;
    bool scheduledShareTime = false;
};

/// The text before the first occurrence of the pattern; the whole text when it has none.
std::string del_substr(const std::string& text, const std::string& pattern);

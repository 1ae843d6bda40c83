#pragma once

#include <json/value.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/activities/centre/LuckyTurntable.h"
#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"
#include "ui/common/badges/RedDotData.h"

namespace engine {
class EventListener;
}
namespace ui {
class List;
class Root;
}  // namespace ui
class ActivityWelfareModel;
struct AcFundData;
class RedDotNode;
struct GoldMall;

/// The activity centre (huo dong): notices, the welfare funds, the lucky turntable, three recharge activities and the
/// community activity, each on a tab, with the player's gold. There is one while it shows; asking for it opens it.
class ActivityTotalView : public SinglePopup<ActivityTotalView> {
public:
    /// Opens the centre, or gives the open one unchanged.
    static ActivityTotalView* getInstance() { return SinglePopup::getInstance(); }

    bool init();
    void close() override;
    bool popView() override;

    void loadResource();
    void initListFromResponse();

    // Notice board
    void updateNoticePanel();
    void updateNotice(int index);

    // Gold
    void updateCurrencyPanel();
    void refreshGoldPanel();

    // Badges of the tabs
    RedDotData calcAccumulatedRechargeDot() const;
    RedDotData calcDayRechargeDot() const;
    RedDotData calcVipRebateDot() const;
    RedDotData calcCommunityDot() const;

    // Lucky turntable
    void updateLuckyTurntablePanel();
    void initLuckyTurntable();
    void getuserdrawinfo();
    void updateLuckyTurntable();
    void userdraw();
    void userDraw10Times();
    void showRewardLayer(const RewardItem& item);
    void showRewardLayer(const std::vector<RewardItem>& items);
    void getUserDrawLog();
    void updateLuckyTurntableRecord();
    void updateLuckyTurntableExchange();
    void updateLuckyTurntableExchangeConfirm(const GoldMall* mall, int position);
    void exchangeItem(int index);
    std::string getDrawRequirementString(bool tenTimes) const { return turntable.getDrawRequirementString(tenTimes); }

    // Goods that the turntable and the recharge activities give
    /// `count` units of the first gold-mall row of the gold id, which the service owes for a draw or an exchange: a
    /// kept receipt fetches them (`lucky_draw::fetchGoods`).
    static void getGoodsToBackpack(int goldId, int count, const std::string& reason);
    /// The goods receipt; grants `surplusNum` units of `entry` once the service accepts.
    static void checkItem(const GoldMall* entry, int getNum, int surplusNum, int itemID, const std::string& reason);
    static void checkItem(const GoldMall* entry, int getNum, int surplusNum, int itemID);
    static std::string dateFormat(int32_t time);

    // Community activity
    void updateShequPanel();
    void getActivityDataFromServer();
    void updateShequList(int position);
    void updateRewardListByList(const Json::Value& entry, int position);
    void updateDetails(const Json::Value& entry);
    Json::Value checkRedPoint();
    bool checkRedPointByType(int type, int id);
    void getScoreRewardFromServer(int actID, int pgNum, int position, int tier);
    void updateInfoPanel(const std::string& text);

    // Welfare funds
    void initAcFundPanel();
    void updateAcTotalList();
    void updateAcFundPanel();
    void fillAcFundTabs(ui::Object* panel, const std::map<int, std::shared_ptr<AcFundData>>& funds);
    /// The price, or that the fund is bought; false when the catalogue lacks its goods or their charge.
    bool showAcFundBuy(ui::Object* panel, const AcFundData& fund, int status, int64_t left);
    /// A row a login day: its rewards, its text and its claim button.
    void fillAcFundRewards(ui::Object* panel, const AcFundData& fund, const Json::Value& state, int status);

    // Recharge activities
    void updateAccumulatedRechargePanel();
    void updateDayRechargePanel();
    void updateUserVipPanel();
    /// The answer to a claim of `tier`; true when the tier's goods were granted.
    static bool onUserPayActivityGiftsReply(const struct FormReply& reply, const Json::Value& tier);
    void getUserPayActivityList();
    void gerUserActSumMoney(int activityId);
    void updateAccumulatedRechargeList(int position);
    /// The period and the description of the shown activity.
    void showAccumulatedRechargeHead(ui::Object* panel, const Json::Value& shown);
    /// A tab an activity; the tabs by activity id.
    std::map<int, ui::Object*> fillAccumulatedRechargeTabs(ui::Object* panel, int position);
    /// A row a tier of the shown activity; the ids of the activities with a tier to claim.
    std::set<int> fillAccumulatedRechargeTiers(ui::Object* panel, int position, int shownId, bool rewarding);
    void showAccumulatedRechargeTier(ui::Object* row, const Json::Value& tier, int state, bool rewarding, int position,
                                     int t);
    /// Claims the tier at `tier` of `payActivityItemList`, of the activity at `position`.
    void updateUserPayActivityGifts(int position, int tier);
    void showRechargedSum(int yuan);

    // Daily recharges: gifts for a day's recharge and for a number of recharge days.
    void getUserDayPayActivityList();
    void gerUserDayPayActSumMoneyAndSumDay();
    /// As the daily tab is chosen: sums that the last read did not bring are read again.
    void readDaySumsIfUnread();
    /// Draws the activity at that position of `dayPayActivityList`.
    void updateDayRechargeList(int position);
    /// Claims the gift at `row` of `dayPayItemList`, or of `dayNumItemList`.
    void updateUserDayPayActivityGifts(int position, int row);
    void updateUserDayPayDayNumActivityGifts(int position, int row);

    // The spending rebate (VIP): one level at a time.
    /// With `resetShownLevel` the panel shows the player's own level.
    void getUserVipInfo(bool resetShownLevel);
    void getvipreward();
    /// `gold` is what counts for VIP; `claimable` lists the levels whose gift may be claimed now.
    void updateUserVipList(int gold, const Json::Value& claimable);
    /// Takes a tab's button off the bar, leaving the pages as they are.
    void removeTab(const char* button);

    // Shared state of the panels
    int64_t openTime = 0;
    bool isRequesting = false;
    /// Back closes the lucky wheel's log, its exchange shop and the count of an exchange, the newest first, and the
    /// text of a recharge activity, as their own close or cancel does, before the screen.
    PanelBack drawLogBack, exchangeShopBack, exchangeCountBack, infoBack;
    ActivityWelfareModel* welfareModel = nullptr;
    int accumulatedRechargeRedCount = 0, dayRechargeRedCount = 0, vipRebateRedCount = 0, communityRedCount = 0;
    int payActivityId = -1, dayPayActivityId = -1;
    int claimedTierMoney = 0;
    int claimedDayMoney = 0, claimedDay = 0, claimedDayCount = 0;
    /// Whether the shown daily activity's sums came with the service's yes.
    bool daySumsRead = false;
    int shownVipLevel = 1, userVipLevel = 0;
    Json::Value payActivityItemList{0}, payActivityList{0}, userRewardList{0};
    Json::Value dayPayActivityList{0}, dayPayItemList{0}, dayNumItemList{0}, userDayPayList{0}, userDayNumList{0};

    LuckyTurntable turntable;
    int exchangeChoice = 0;
    std::string drawLogText;

    Json::Value communityMessage, communityActivities, communityActList, communityUserRewardList;
    int communityPgNum = 0;

    int acFundIndex = 0;

    ui::Component* rootComponent = nullptr;
    ui::List* tabList = nullptr;

private:
    struct Dots {
        RedDotNode* accumulatedRecharge = nullptr;
        RedDotNode* dayRecharge = nullptr;
        RedDotNode* vipRebate = nullptr;
        RedDotNode* community = nullptr;
    };

    /// Takes the tab off the bar and its badge out of the tree.
    void removeTabAndDot(const char* button, RedDotNode*& dot);
    void onUserDayPayActivityListReply(const struct FormReply& reply);
    /// True when the gift was granted.
    bool onDayGiftClaimed(const struct FormReply& reply, const Json::Value& gift);
    void drawDayGift(ui::Object* row, bool daysGift, const Json::Value& gift, bool rewarding, int state, int position);
    /// Fills a tier's or gift's list "n5" with its reward columns 1 to `columns`, each tapped for its goods' detail. An
    /// empty column (0 or -1) keeps its place hidden, or with `closesUp` (any id of 0 or below) takes none.
    void drawRewards(ui::Object* row, const Json::Value& tierOrGift, int columns, bool closesUp,
                     std::string (*image)(int goldId));
    void addTabDot(int index, const char* name, RedDotData (ActivityTotalView::*count)() const, RedDotNode*& node);
    /// Binds under the centre's own tag, so that a rebuild replaces what it bound before.
    void bind(ui::Object* object, std::function<void()> action, bool sound = true);
    void bindGuarded(ui::Object* object, std::function<void()> action);
    void onGoldPanelReply(const struct FormReply& reply);
    void onUserPayActivityListReply(const struct FormReply& reply);
    void onUserDrawInfoReply(const struct FormReply& reply);
    void sendDraw(const std::string& url, const char* tag, bool tenTimes);
    static std::vector<RewardItem> takePrizes(const Json::Value& reply, bool tenTimes);
    void onDrawn(const Json::Value& reply, const std::vector<RewardItem>& prizes, bool tenTimes);
    void refused(int code);
    void spin(int position, std::function<void()> then);
    void drawButtonsTouchable(bool touchable);
    void onExchangeItemReply(const Json::Value& reply, int index, int count);
    void onUserDrawLogReply(const struct FormReply& reply);
    void onScoreRewardClaimed(int position, int tier);
    void takeStatuses(int actID, const Json::Value& statuses);
    /// The account's gold in the centre's purse, as every purse shows it.
    void showGold();
    void closeRewardLayer();
    ui::Component* openRewardLayer(int page);

    Dots dots;
    engine::EventListener* uiDataListener = nullptr;
    ui::Component* rewardLayer = nullptr;
    ui::Root* rewardRoot = nullptr;
    bool drawnFromLayer = false;
    std::vector<ui::Object*> fundActivityButtons;
};

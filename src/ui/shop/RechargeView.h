#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ui/common/CollectResult.h"
#include "ui/common/Popup.h"
#include "ui/shop/recharge/ShangPinUI.h"
#include "ui/shop/recharge/ShenMiShangPin.h"
#include "ui/shop/recharge/XianGouShangPin.h"
#include "ui/shop/recharge/ZhiGouShangPin.h"

class ServiceReply;

namespace Json {
class Value;
}
class RedDotNode;
class ScreenResponse;
struct GoldMall;
struct KanBanTalk;
namespace ui {
class Controller;
class List;
}  // namespace ui

/// What the player buys at the recharge shop, where the goods' own name is not it, such as a month card: its name, and
/// whether it is a month card, which is no goods of the bag: what it gives at once goes there, and the rest comes day
/// by day.
struct RechargeSold {
    std::string name;
    bool monthCard = false;
};

/// The recharge shop (chong zhi): goods for real money in tabs, the one-key collect of goods that were paid for and not
/// received, and the redeeming of exchange gifts. Only its back button closes it; the back key does not. The next
/// opening after a close builds it anew, on the mystery bag.
class RechargeView : public SinglePopup<RechargeView> {
public:
    enum ShopType { kShenMi = 0, kXianGou = 1, kYueKa = 2 };

    /// Built hidden, with the tabs' data requested.
    bool init() override;
    void show(bool on);
    /// The back button: the badges again, and whatever the menu bar's return stack holds.
    void close() override;

    /// The end of a payment that this shop started. Grants what was bought whether or not a shop is open.
    static void onPayResult(const ScreenResponse& result);
    /// Fills the pay-result hook; once a run.
    static void listenForPayResults();

    void setRechargeShopType(int type);
    void showWaiting(bool on);
    void setGoldNum();
    void setBtnClickEvent();

    // The mascot's talk (kan ban).
    void loudKanBanTalk(int type, int tab);
    void setTalkUI(int page);
    void setTalkText(const KanBanTalk& line);
    /// "1天01时01分" for the days, hours and minutes until `endTime`.
    static std::string initCountDown(long endTime);
    /// The picture, or the stand-in when there is no such file.
    static std::string getItemPath(const std::string& path);

    // The mystery bag (shen mi kou dai).
    void getShenMiData();
    void refreshShenMiKouDai();
    void loadShenMiKouDaiShangPinXiangQing(int index);

    // The limited gifts (xian gou li bao).
    void getXianGouData();
    void refreshXianGouLiBao(const Json::Value& items);
    void loadXianGouLiBaoShangPinXiangQing(int index);
    /// Asks the service whether the gift may still be bought, and starts the payment if so.
    void checkWetherCanPurchase(int goldId, int price, const std::string& objectId);

    // The direct-buy packs (zhi gou li bao), in place of the limited gifts while "NEW_ZHIGOU" is 1.
    /// `read` counts the reads of the tab, as the limited gifts' do: the answer to one that a later read has taken the
    /// place of tells nothing.
    void getZhiGouData(int read);
    static void onZhiGouDataReply(const ServiceReply& reply, int read);
    void refreshZhiGouLiBao(const nlohmann::json& directShop);
    void loadZhiGouLiBaoList(int row, widgets::Widget* item);
    void loadZhiGouLiBaoShangPinXiangQing(int index);
    /// The pack's card, and its detail where it shows, with `taken` of its `times` spent.
    void showZhiGouLimit(int key, int times, int taken);
    /// The entry of limited goods that a refusal brought, shown on their card in the shop that is open.
    static void onLimitHeard(const Json::Value& entry);

    // The one-key collect.
    bool checkCollect() const;
    void collectAllGoods();
    /// Redeems an exchange gift (li bao).
    void collectLiBao(int giftId);

    // The month cards (yue ka).
    void loadYueKaResource();
    /// Shows the tab once the service answers for the cards.
    void checkYueKaExist();
    void getYueKaData();
    void refreshYueKaList();
    void loadYueKaList(int row, widgets::Widget* item);
    void loadYueKaXiangQing(const nlohmann::json& card);
    void loadYueKaDetail(ui::Component* component, const nlohmann::json& card);
    /// The popup that buys a bought card once more.
    void loadYueKaDieJiaGouMai(const nlohmann::json& card);
    void checkUserCanBuyYueKa(const nlohmann::json& card);
    void collectOneYueKa(const nlohmann::json& card);
    void collectAllYueKaGifts();
    /// The goods receipt of one gold-mall goods: grants it once the service accepts, whether or not a shop is open.
    static void checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID);

    using Sold = RechargeSold;
    /// Starts the payment of catalogue goods; `price` is in fen.
    void startPay(const QvGoodItem& goods, int price, int activityId, const std::string& objectId,
                  const Sold& sold = {});

    int shopType() const { return m_shopType; }
    const std::vector<ShenMiShangPin>& shenMiGoods() const { return m_shenMiGoods; }
    const std::vector<CollectResult>& collectResults() const { return m_collectResults; }
    int dotCountShenMi() const { return m_dotCountShenMi; }
    const std::vector<XianGouShangPin>& xianGouGoods() const { return m_xianGouGoods; }
    int dotCountXianGou() const { return m_dotCountXianGou; }
    const std::vector<ZhiGouShangPin>& zhiGouGoods() const { return m_zhiGouGoods; }
    /// The cards of the last list, or null before one came.
    const nlohmann::json* yueKaData() const { return m_yueKaData.get(); }
    int selectedYueKa() const { return m_selYueKaId; }

    /// Set up on every switch to the mystery bag: its next rendering drops the selection.
    static inline bool shenMiNeedReset = false;
    static inline bool xianGouNeedReset = false;
    static inline int kanBanTalkIndex = 0;
    /// The direct shop's activity of the last list, which a purchase names; kept when the shop closes.
    static inline int zhiGouAid = 0;

private:
    void loadResource();
    void bindTabs();
    void switchTab(int type);
    void loadShenMiKouDaiResource();
    void onShenMiDataReply(const std::string& body);
    void loadShenMiKouDaiList(int row, widgets::Widget* item);
    void fillShenMiGift(const ShenMiShangPin& record);
    void fillShenMiGoods(const ShenMiShangPin& record);
    void onShenMiDetailCollectClick(const QvGoodItem& goods);
    void loadXianGouLiBaoResource();
    void loadXianGouLiBaoList(int row, widgets::Widget* item);
    void onXianGouDetailCollectClick(const XianGouShangPin& record);
    void onZhiGouDetailCollectClick(const ZhiGouShangPin& pack);
    static std::string xianGouName(const XianGouShangPin& record);
    void handlePayment(const QvGoodItem& goods, int activityId, const std::string& objectId, const Sold& sold);
    void addBadge(RedDotNode*& node, const char* name, widgets::Widget* button, const int& counter);
    void bindYueKaCollectAll(bool giftsWait);

    engine::Ref<ui::Component> m_waitView;
    ui::Component* m_view = nullptr;
    ui::Component* m_viewShenMiKouDai = nullptr;
    ui::Component* m_viewXianGouLiBao = nullptr;
    ui::Controller* m_ctrlShopType = nullptr;
    ui::Controller* m_ctrlTalk = nullptr;
    widgets::Widget* m_talkText = nullptr;
    ui::List* m_listShopType = nullptr;
    ui::List* m_listShenMi = nullptr;
    ui::List* m_listXianGou = nullptr;
    widgets::Widget* m_btnKanBan = nullptr;
    widgets::Widget* m_btnYiJianLingQu = nullptr;
    widgets::Widget* m_textYuanBaoShu = nullptr;
    ShangPinUI m_shenMiPanel;
    ui::Component* m_selShenMiCell = nullptr;
    int m_selShenMiRow = -1, m_selShenMiCol = -1;
    ShangPinUI m_xianGouPanel;
    ui::Component* m_selXianGouCell = nullptr;
    int m_selXianGouRow = -1, m_selXianGouCol = -1;
    /// The gift or pack whose detail the panel shows last.
    int m_shownXianGou = -1;
    std::vector<XianGouShangPin> m_xianGouGoods;
    std::vector<ZhiGouShangPin> m_zhiGouGoods;
    RedDotNode* m_dotXianGouLiBao = nullptr;
    int m_dotCountXianGou = 0;
    /// The reads of the limited gifts' list so far: only the latest one's answer counts, the list or why none came.
    int m_xianGouReads = 0;
    int m_shopType = kShenMi;
    std::vector<ShenMiShangPin> m_shenMiGoods;
    std::vector<CollectResult> m_collectResults;
    RedDotNode* m_dotShenMiKouDai = nullptr;
    int m_dotCountShenMi = 0;
    ui::Component* m_viewYueKa = nullptr;
    ui::List* m_listYueKa = nullptr;
    ui::Component* m_yueKaDetail = nullptr;
    std::shared_ptr<nlohmann::json> m_yueKaData;
    int m_selYueKaId = -1;
    ui::Component* m_selYueKaCell = nullptr;
    widgets::Widget* m_btnYueKaQuanBuLingQu = nullptr;
    widgets::Widget* m_btnYueKa = nullptr;
    RedDotNode* m_dotYueKa = nullptr;
    int m_dotCountYueKa = 0;
    FguiClaim fgui;
};

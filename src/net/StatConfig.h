#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/Lifetime.h"

enum class ResponseType : int;
class DResponseProcess;
class FormPost;
class ScreenResponse;
struct FormReply;
namespace payment_reports {
enum class Outcome;
}

/// The client of the web services: account id, start-up tables, pay records, orders, gifts and activities.
/// Its replies reach the screens as `ScreenResponse`s.
class StatConfig {
public:
    enum PayType { PayStore = 0, PayAlipay = 1, PayWeChat = 2, PayChannel = 3, PayPlatformCoin = 4 };
    static constexpr int kPaySucceeded = 1;  ///< The result code of a channel.
    /// The code of a payment that the player ended himself on the channel's sheet: its outcome is known, nothing was
    /// paid. Any other code but success may hide a payment that went through, which the service is asked about later.
    static constexpr int kPayCancelled = 2;

    using Properties = std::map<std::string, std::string>;
    using ResponseHandler = std::function<void(ScreenResponse&)>;

    /// A purchase on its way to a payment channel.
    struct Order {
        PayType channel = PayChannel;
        std::string payId, chargeId;
        int buyId = 0;
        int goldNum = 0, goldId = 0;
        int price = 0;           ///< In fen.
        Properties extraFields;  ///< Of the activity or gift that the order belongs to.
        std::string goods;       ///< What the screen sold, as the payment names it; the catalogue's name when empty.
    };

    StatConfig();
    ~StatConfig();
    StatConfig(const StatConfig&) = delete;
    StatConfig& operator=(const StatConfig&) = delete;

    /// The one that `Chess` owns; null before.
    static StatConfig* getInstance() { return instance_; }

    // ---- The account id ("qvid")

    /// The server's id, or the local one while there is none.
    const char* getAccountName() const;
    /// The name by which a login names this device: the account name, or while there is none the local id, so that
    /// the first login of a new player already binds his account to his device.
    std::string getDeviceName() const;
    const std::string& getLocalAccountId() const { return localAccountId_; }
    void setLocalAccountId();
    bool needUpdateServerAccount() const { return serverAccountId_.empty(); }
    void updateServerAccount();
    /// After a login that the service refused while the device named itself by the id of its file: asks the service
    /// once a run which id is the device's. Another than the file's sets the file aside, names it in the notice of
    /// damaged files and is taken, as for a file of another form; `answered` hears whether it was, and is not called
    /// when there is nothing to ask (false).
    bool confirmAccountId(std::function<void(bool changed)> answered);
    /// The device's id changed in the run, as the service named the device's own at its login: an account id that the
    /// service gave under the other one is that device's, and is asked again under the device's own.
    void deviceIdChanged();
    /// The visitor's login named the device by another device's id, which the try of its account outweighed, and the
    /// service named the account id of the device's own: a file that holds another is set aside, told, and takes it.
    void takeAccountIdOfTheLogin(const std::string& id);

    // ---- Start-up tables

    /// Its reply, whatever it is, removes the start-up spinner.
    void getNoticeMessage();
    /// The special offers.
    void getEggsMessage();
    /// The adverts: other games and news, for the help screen.
    void getAccessMessage();
    void downloadBannerInfo();
    void downloadBannerImage(const std::string& url);
    void onDownLoadBannerImageFinished(bool succeeded, const std::string& bytes);
    void onAssistGameFinished(const std::string& text);
    void onYunyingFinished(const std::string& text);

    // ---- Pay records and the gold mall

    /// The player's pay records, into the purchase ledger. `heard`, where given, hears once the ledger has taken them
    /// whether the service's records came, with the reply: a screen that shows what was bought waits for them. A
    /// `purchaseKey` asks besides whether the service made the purchase of that key (the reply's "purchase"), which
    /// `asked` hears as the reply comes, before the ledger takes it, or with no answer.
    void downloadPayRecoder(const std::string& token,
                            std::function<void(const FormReply& reply, bool taken)> heard = {},
                            const std::string& purchaseKey = {},
                            std::function<void(const FormReply& reply)> asked = {});
    void uploadPayRecoder(const std::string& accountId, const std::string& info);
    void getPayVerCode(const std::string& token);
    /// Asks what became of the orders of the list, in the form of the ledger's pending payments; `answered` hears the
    /// service's reply, or that none came.
    void getPayBuyid(const std::string& records, std::function<void(const FormReply&)> answered);
    /// Tells the service that the payment of the order ended unpaid, as the player's cancel does: the order then holds
    /// nothing against the limits of its goods.
    void reportCancelled(const std::string& payId);
    void buyShopItem(int goldId);
    void checkItem(int received, int pending, int goldId);

    // ---- Payments

    /// Whether a purchase is under way: from the request for its order until its payment's result. No shop places a
    /// second order meanwhile, so a second tap on Buy before the first has ended buys nothing.
    bool isOrdering() const;
    /// Also makes it the game's pending pay id.
    const char* payGetTradeNo(std::string& out);
    /// `money` is in fen. `first` sees the answer before the screens do.
    void GetTransactionOrder(int money, const std::string& payType, ResponseHandler first = {});
    /// Records the order with the server, and then starts its payment.
    void recordPayInfo(const Order& order);
    /// The same for a payment through the channel's SDK.
    void recordPayInfo(const std::string& payId, int goldNum, int goldId, const std::string& chargeId, int price);
    void startPayment(const Order& order);
    /// The end of every channel's payment. Any thread may call; the screens hear of an order's success once.
    void onPayResult(PayType type, const char* orderNo, int code, const char* message);
    void IOSPayComplete(const std::string& tradeNo, const std::string& receipt);
    void onLoadItunesPriceResult(bool succeeded);
    void onRestoreIosProductResult(bool succeeded);

    // ---- Exchange gifts

    void downloadExchangeGift();
    void exchangeGift(int giftId);
    /// Tells the service that the gift was granted; `answered` hears whether it marked the gift redeemed.
    void exchangeGiftComplete(int giftId, std::function<void(bool marked)> answered = {});

    // ---- Activities and sharing

    void getActivities();
    void getBonusRequest(const std::string& activityId);
    void sendWXShareResult(bool succeeded);
    void GetWXAccessToken(const std::string& appId, const std::string& secret, const std::string& code);
    std::string m_CurrentActivityId;  ///< Named in the report of a share.

    // ---- Leaving the game

    void startExit();
    void onKySdkExitResult();

    // ---- Hooks that this edition leaves empty

    void loadAccountConfig() {}
    void downloadGameConfig() {}
    void addPhoneNumAccount(const std::string& /*phone*/) {}
    int showAppStore(const std::string& /*storeId*/) { return 1; }
    void startWXHttpRequest(const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&) {}
    void onEvent(const std::string& /*name*/, const Properties& = {}) {}
    void onUserLevelChanged(int /*level*/) {}
    void onCompletedMission(const std::string& /*sceneFileName*/) {}
    void onFailedMission(const std::string& /*sceneFileName*/, const std::string& /*reason*/) {}
    void onPurchaseBuy(int /*goldId*/, int /*count*/) {}
    void onUseBuy(int /*goldId*/, int /*count*/) {}

    /// Sees every response before the screens do.
    ResponseHandler observer;

private:
    friend class DResponseProcess;

    /// "qvid", "gamePackage" and "token".
    FormPost& addAccount(FormPost& form) const;
    /// A callback that queues the reply for the next frame's `DResponseProcess`.
    std::function<void(const FormReply&)> queued(std::function<void(DResponseProcess&)> process);
    void deliver(ScreenResponse& response);
    void getCloudTable(const std::string& table, std::function<void(const FormReply&)> onReply);
    /// Posts to the share service under the spinner; `process` hands the reply to the screens.
    void postToShareService(const std::string& path, const std::string& body,
                            std::function<void(DResponseProcess&)> process);
    void finishPayment(PayType type, const std::string& orderNo, int code, const std::string& message);
    /// Reports the payment to the service; `answered` runs once the report has its answer or has found no service.
    void confirmPayment(const std::string& orderNo, std::function<void(payment_reports::Outcome)> answered);

    /// Where the purchase under way stands: the channel's result is handed on once the service has been told of the
    /// payment (`Confirming`).
    enum class OrderStep { None, Numbering, Recording, Paying, Confirming };
    void enterOrderStep(OrderStep step);
    /// The answer to the request for an order's number has been handed on: a screen that took no next step ends there.
    void orderNumberAnswered();

    /// Asks the service for the device's id; `answered` hears it, or an empty one when none came.
    void askAccountId(std::function<void(const std::string& id)> answered);
    void takeAccountId(const std::string& id);

    static inline StatConfig* instance_ = nullptr;
    std::string serverAccountId_, localAccountId_;
    /// What the device's file holds when it is no id of the form that the service gives now: an older service's, or
    /// one cut short; it is used once the service has named it as this device's.
    std::string unconfirmedAccountId_;
    /// The service has named the device's id in this run, or been asked to.
    bool accountIdAsked_ = false;
    /// The device's id under which the account id was last asked.
    std::string askedUnder_;
    Order lastOrder_;
    OrderStep orderStep_ = OrderStep::None;
    int64_t orderStepMillis_ = 0;
    std::set<std::string> paidOrders_;
    Lifetime lifetime_;
};

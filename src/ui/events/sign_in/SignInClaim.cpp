#include "ui/events/sign_in/SignInClaim.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/GoldMallRow.h"
#include "data/OnlineReplies.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "net/LoginRefusal.h"
#include "net/data/SignInRecord.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Component.h"
#include "platform/widgets/Widget.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace sign_in {
namespace {

constexpr int kGrantedGoods = 1;
/// The receipt of a day's goods, kept until its answer comes, so that the goods reach the bag once whatever becomes of
/// the reply. A screen that counts its units itself hears of them once they are granted in this run.
void sendReceipt(const GoodsReceipt& receipt, std::function<void(int)> countUnit) {
    receipt.send([goldId = receipt.goods->gold_id, units = receipt.surplusNum, countUnit](bool granted) {
        if (!granted || !countUnit) return;
        for (int unit = 0; unit < units; ++unit) countUnit(goldId);
    });
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(text, {});
}

}  // namespace

std::string unclaimableWord(Kind kind, const std::string& claimedWord) {
    if (!claimedWord.empty()) return claimedWord;
    // A status that did not come says nothing of when the next day is due: the player hears why it did not.
    if (const FormReply* unread = statusUnread(statusRead(kind))) return online::refusalWords(*unread);
    return "还没到签到时间! ";
}

void offerClaim(widgets::Widget* button, bool claimable) {
    button->setEnabled(true);
    button->setBright(claimable);
}

std::string closedClaimWord(Kind kind, bool claimedToday) {
    return claimedToday ? "今天已经签到过了" : unclaimableWord(kind, {});
}

DayPage pageOf(int status) {
    if (status == kClaimed) return kClaimedPage;
    if (status == kClaimable) return kClaimablePage;
    return kLaterPage;
}

void deliver(const Json::Value& saveinfo, const Json::Value& goods, const std::string& reason,
             const std::function<void(int goldId)>& countUnit) {
    if (qvData->accountBuy && saveinfo.isObject()) qvData->accountBuy->ParseJson(saveinfo, true);
    for (const Json::Value& entry : goods) {
        const int goldId = js::getInt(entry, "gid");
        const int count = js::getInt(entry, "num");
        grantReward(goldId, count, [&](const GoldMall& row, int units) {
            sendReceipt(GoodsReceipt{.goods = &row,
                                     .surplusNum = units,
                                     .recordsTask = true,
                                     .report = GoodsReceipt::Report::EachUnit,
                                     .reason = reason},
                        countUnit);
        });
    }
}

void send(Claim claim, std::function<void(const Claimed&)> onClaimed) {
    const bool newcomer = claim.kind == Kind::Newcomer;
    FormPost form(newcomer ? Endpoint::NewbieSignAward : Endpoint::ActivitySignAward,
                  newcomer ? "Post_Newer_SignIn_Status" : "Post_Activity_SignIn_Status");
    form.addPlayer();
    if (!newcomer) form.add("activityID", claim.activityId);
    form.signKq();
    auto onReply = [claim, onClaimed = std::move(onClaimed)](const FormReply& reply) {
        // A claim turned down is told in the service's words; with the service out of reach, or answering as some
        // other peer, in the network's, as on every screen.
        const Json::Value& answer = reply.json;
        if (!reply.transferred || !reply.parsed || js::getInt(answer, "code") != 1) return online::sayNotGranted(reply);
        Claimed claimed{js::getInt(answer, "awardIndex", -1), js::member(answer, "status")};
        const Json::Value& granted = js::member(answer, "getGoods");
        if (js::asInt(js::at(claimed.status, claimed.awardIndex)) != kClaimed ||
            js::getInt(granted, "code") != kGrantedGoods) {
            toast(online::refusalWords(reply, LL("lingqushibai")));
            if (claim.notClaimed) claim.notClaimed();
            return;
        }

        const Json::Value& award = js::at(claim.awards, claimed.awardIndex);
        deliver(js::member(granted, "saveinfo"), js::getArray(award, "goods"), claim.reason, claim.countUnit);
        claimed.word = js::getString(award, "awardTips");
        toast(claimed.word);
        if (onClaimed) onClaimed(claimed);
        if (claim.kind == Kind::Newcomer)
            qvData->getNewerSignInStatus();
        else
            qvData->getActivitySignInStatus();
    };
    if (claim.precheck)
        form.send(std::move(onReply));
    else
        form.sendWhateverStatus(std::move(onReply));
}

void askAsTheScreenOpens(Kind kind) {
    // Quietly: the screen shows what it has meanwhile, and only a read that brings no status has a word for it, the
    // service's refusal or the network's, by the rule of every screen. Once: the same read that goes again later on
    // the bars' clock, the screen long closed, tells nothing more.
    auto told = std::make_shared<bool>(false);
    const auto tell = [kind, told] {
        if (std::exchange(*told, true)) return;
        if (const FormReply* unread = statusUnread(statusRead(kind))) online::sayRefused(*unread);
    };
    if (kind == Kind::Newcomer)
        qvData->getNewerSignInStatus(tell);
    else
        qvData->getActivitySignInStatus(tell);
}

const char* statusRead(Kind kind) {
    return kind == Kind::Newcomer ? kNewcomerStatusRead : kActivityStatusRead;
}

bool statusWaitsForTheService(Kind kind) {
    return online::readWaitsForTheService(statusRead(kind));
}

std::string picture(const std::string& folder, const Json::Value& name) {
    const std::string text = js::asLooseString(name);
    if (!isPlainName(text)) return loadMissedItemImgPath("");
    return loadMissedItemImgPath(folder + text + ".png");
}

std::optional<GoodsShown> describeGoods(int goldId, int num) {
    // A day's goods come by their row of the gold mall: the day counts the pieces that the bag gains.
    GoodsShown shown{.count = std::to_string(piecesOf(goldId, num))};
    const int itemRow = qvData->inItemList(goldId);
    if (qvData->inSpecialItemList(goldId) >= 0) {
        const SpecialItemList& special = qvData->dicSpecialItem[goldId];
        shown.icon = fmt::format("SpecialItem/{}.png", special.imgid);
        shown.name = special.name;
        shown.info = special.info;
    } else if (itemRow >= 0 && qvData->dicItem.find(itemRow)) {
        const GoodAttr& item = qvData->dicItem[itemRow];
        shown.icon = fmt::format("Items/{}.png", item.image_id);
        shown.name = item.name;
        shown.info = item.info;
        shown.itemRow = itemRow;
    } else if (const int avatar = qvData->inGameHeadData(goldId); avatar >= 0) {
        const Json::Value& entry = js::at(qvData->replies->gameHeadList, avatar);
        shown.icon = fmt::format("img/avatar/{}.png", js::getInt(entry, "img_id"));
        shown.name = js::getLooseString(entry, "name");
        shown.info = js::getLooseString(entry, "info");
        shown.count = "1";
    } else if (const int frame = qvData->inGameHeadFrameData(goldId); frame >= 0) {
        const Json::Value& entry = js::at(qvData->replies->gameHeadFrameList, frame);
        shown.icon = fmt::format("img/avatar_frame/{}.png", js::getInt(entry, "img_id"));
        shown.name = js::getLooseString(entry, "name");
        shown.info = js::getLooseString(entry, "info");
        shown.count = "1";
    } else {
        return std::nullopt;
    }
    return shown;
}

void showDay(widgets::Widget* day, int status, const Json::Value& award, const std::string& folder,
             bool listsByGoldId) {
    auto* item = dynamic_cast<ui::Component*>(day);
    if (!item) return;
    item->setPage("ctrl_state", pageOf(status));
    widgets::require(item, "load_img")->setIcon(picture(folder, js::member(award, "img")));
    std::vector<CollectResult> preview;
    for (const Json::Value& goods : js::getArray(award, "goods"))
        if (const int gid = js::getInt(goods, "gid"), num = js::getInt(goods, "num"); num > 0)
            preview.push_back({gid, piecesOf(gid, num)});
    bindClick(item, [preview, listsByGoldId] {
        if (listsByGoldId)
            CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(preview, {});
        else
            CommonPopScreen::getInstance()->updateGiftDetail(preview);
    });
}

}  // namespace sign_in

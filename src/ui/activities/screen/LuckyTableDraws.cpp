// ActivityViewImplement: the lucky table's draws, once or ten times, with the wheel's spin and the result panel that
// shows the prizes; the free ticket; and the draw log.

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/effects/ParticleSystem.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/centre/LuckyDrawRequests.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/ComformScreenController.h"
#include "ui/shop/ShoppingMall.h"

namespace act = engine::act;
using widgets::find;
using widgets::require;

namespace {

enum DrawCode { kDrawn = 1, kCannotPay = -2, kDrawFailed = -1 };
constexpr int kLogHidden = -1;
/// Whole turns before the wheel stops: two or three.
constexpr int kFewestTurns = 2, kTurnChoices = 2;
constexpr float kStepSeconds = 0.05f;
constexpr float kPopSeconds = 0.6f, kPopPeriod = 0.5f, kPopFrom = 0.5f;
constexpr float kCardStagger = 0.2f, kTenCardStart = 0.3f, kTenCardEnd = 0.6f;

/// An elastic pop to `scale`.
engine::Action pop(float scale) {
    return act::ease(engine::Ease::ElasticOut, act::scaleTo(kPopSeconds, scale), kPopPeriod);
}

/// The icon, the count and the name of a prize on one card.
void fillCard(engine::Node* card, const RewardItem& prize) {
    engine::Node* panel = require<engine::Node>(card, "Panel_1");
    const int item = LuckyTurntable::getGoodID(prize.rewardID);
    const GoodAttr* attr = qvData->dicItem.find(item - 1);
    require<widgets::ImageView>(panel, "Image_icon")
        ->loadTexture(loadMissedItemImgPath(attr ? fmt::format("Items/{}.png", attr->image_id) : ""));
    auto* count = require<widgets::Text>(panel, "Text_itenNum");
    const int pieces = piecesOf(prize.rewardID, prize.rewardNum);
    count->setVisible(pieces != 1);
    if (pieces != 1) count->setText(std::to_string(pieces));
    require<widgets::Text>(panel, "Text_icon_name")->setText(attr ? attr->name : std::string());
}

/// The prizes that a successful draw names, in the reply's order; an entry that is not one is skipped.
std::vector<RewardItem> prizesOf(const Json::Value& reply, bool tenDraws) {
    std::vector<RewardItem> prizes;
    const auto take = [&prizes](const Json::Value& won) {
        const Json::Value &id = js::member(won, "rewardID"), &num = js::member(won, "rewardNum");
        if (!id.isNumeric() || !num.isNumeric()) return;
        prizes.push_back({js::asInt(id), js::asInt(num), js::getInt(won, "rewardIndex")});
    };
    if (!tenDraws) {
        take(reply);
        return prizes;
    }
    for (const Json::Value& won : js::getArray(reply, "rewardList")) take(won);
    return prizes;
}

/// The sparkle of the result panel starts again as it opens.
void restartParticles(engine::Node* panel) {
    if (auto* particles = find<engine::ParticleSystem>(panel, "Particle_1")) particles->resetSystem();
}

}  // namespace

std::string ActivityViewImplement::getDrawRequirementString(bool tenDraws) {
    return luckyTable.getDrawRequirementString(tenDraws);
}

engine::Node* ActivityViewImplement::drawResultPanel() const {
    return require<engine::Node>(luckyTableNode, "FileNode_ZhuanPan_getItem");
}

void ActivityViewImplement::drawButtonsEnabled(bool enabled) {
    for (widgets::Button* button : {drawOnceButton, drawTenButton})
        if (button) button->setEnabled(enabled);
}

// Draws

void ActivityViewImplement::userdraw() {
    // Asked for on the result panel, the page's buttons are left as they are.
    if (!drawResultPanel()->isVisible()) drawButtonsEnabled(false);
    sendDraw(false);
}

void ActivityViewImplement::userDraw10Times() {
    drawButtonsEnabled(false);
    sendDraw(true);
}

void ActivityViewImplement::sendDraw(bool tenDraws) {
    const char* again = tenDraws ? "Panel_1/Button_turn10times" : "Panel_1/Button_turn1time";
    require<widgets::Button>(drawResultPanel(), again)->setEnabled(false);
    const std::string url = tenDraws ? online::apiAddress("/userDrawTen") : funConst->url(Endpoint::UserDraw);
    lucky_draw::drawForm(url, tenDraws ? "userDraw10Times" : "Post_Exchange_Gift", luckyTable.drawId)
        .asPurchase()
        .send([watch = lifetime.watch(), this, tenDraws](const FormReply& reply) {
            // The service has rolled, charged and booked the draw: its gold is the player's, and its prizes are
            // fetched, open screen or not.
            const bool drawn = reply.transferred && reply.parsed && reply.json.isObject() && reply.code() == kDrawn;
            std::vector<RewardItem> prizes;
            if (drawn) {
                if (const std::optional<int> gold = recharge_activity::ledgerGold(reply.json))
                    history->SetGold(*gold, 0);
                prizes = prizesOf(reply.json, tenDraws);
                for (const RewardItem& prize : prizes)
                    getGoodsToBackpack(prize.rewardID, prize.rewardNum, LL("xingyunzhuanpan"));
            }
            if (watch) onUserDrawReply(reply, tenDraws, prizes);
        });
}

void ActivityViewImplement::onUserDrawReply(const FormReply& reply, bool tenDraws,
                                            const std::vector<RewardItem>& prizes) {
    engine::Node* result = drawResultPanel();
    const auto panelButton = [result](const char* name) {
        require<widgets::Button>(result, std::string("Panel_1/") + name)->setEnabled(true);
    };
    // A draw that the service refused, with a want of gold a question of its own, says why in the service's words, or
    // that the request failed where it gave none. Any other answer, none too, may have come after the service charged
    // and booked the draw: it is told as a purchase that may have gone through, the purse and what the draw owes are
    // fetched, and the page reads its tickets again. A draw that was not made leaves the page to be drawn on again, so
    // that the same tap asks once more.
    if (!tenDraws) panelButton("Button_turn1time");
    const bool drawn = reply.transferred && reply.parsed && reply.json.isObject() && reply.code() == kDrawn;
    if (!drawn && !result->isVisible()) drawButtonsEnabled(true);
    if (reply.transferred && tenDraws) panelButton("Button_turn10times");
    if (!drawn) {
        drawButtonsEnabled(true);
        const bool refusedByTheService = online::refusedByTheService(reply);
        if (refusedByTheService && reply.code() == kCannotPay) {
            ComformScreenController::getInstance()->setDeterminMenue(
                LL("yuanbaobuzushifougoumai"),
                [this](ComformScreenController::EventType event) { onUserDrawBuyGoldConfirm(event); },
                ComformScreenController::TWO_BUTTONS);
            ComformScreenController::getInstance()->show(true);
            return;
        }
        return online::sayOwingPurchaseUnheard(reply, LL("qingqiushibai"),
                                               lifetime.guard([this] { getuserdrawinfo(); }));
    }
    luckyTable.readDrawResult(reply.json);
    if (luckyTable.hasGold) luckyGoldText->setText(std::to_string(luckyTable.goldNum));
    drawTicketText->setText(std::to_string(luckyTable.drawNum));
    if (tenDraws) engine::log::debug("{}", js::dump(js::member(reply.json, "rewardList")));
    const auto shown = [this, tenDraws, prizes] {
        drawButtonsEnabled(true);
        getuserdrawinfo();
        if (prizes.empty()) return;
        tenDraws ? showRewardLayer(prizes) : showRewardLayer(prizes.front());
    };
    if (prizes.empty() || result->isVisible()) return shown();
    spinWheel(tenDraws ? prizes.front().rewardIndex : js::getInt(reply.json, "rewardIndex"), shown);
}

void ActivityViewImplement::spinWheel(int target, std::function<void()> then) {
    if (!wheelImage) return then();
    engine::Random::reseedFromClock();
    const int steps = luckyTable.spinTo(target, kFewestTurns + engine::Random::next() % kTurnChoices);
    engine::log::debug("turnRoundNum = {}", steps);
    wheelImage->runAction(
        act::sequence({act::repeat(act::rotateBy(kStepSeconds, LuckyTurntable::kDegreesPerPlace), steps),
                       act::call([watch = lifetime.watch(), this, then = std::move(then)] {
                           // A screen closed during the spin shows no prize, but takes draws again when it opens.
                           if (watch) {
                               standCountsUpright();
                               then();
                           } else {
                               drawButtonsEnabled(true);
                           }
                       })}));
}

void ActivityViewImplement::onUserDrawBuyGoldConfirm(int event) {
    if (event != ComformScreenController::CONFIRM) return;
    isFromMenuBarChongZhi = true;
    ShoppingMall::getInstance()->loadCommonMall();
    KQDa::onEvent("Goldmall-in");
}

// The result panel

void ActivityViewImplement::watchResult(engine::Node* result) {
    drawResultBack.watch(find<widgets::Widget>(result, "Panel_1"), [result] { result->setVisible(false); });
}

void ActivityViewImplement::showRewardLayer(const RewardItem& prize) {
    engine::Node* result = drawResultPanel();
    result->setAnchorPoint(engine::anchor::kCenter);
    engine::Node* panel = require<engine::Node>(result, "Panel_1");
    engine::Node* card = require<engine::Node>(panel, "FileNode_1");
    watchResult(result);
    card->setVisible(true);
    require<engine::Node>(panel, "node_turn10")->setVisible(false);
    if (!result->isVisible()) {
        result->setVisible(true);
        result->setScale(kPopFrom);
        result->runAction(pop(1));
        restartParticles(panel);
        require<engine::Node>(panel, "Button_turn1time")->setVisible(true);
        require<engine::Node>(panel, "Button_turn10times")->setVisible(false);
    }
    card->setAnchorPoint(engine::anchor::kCenter);
    card->setScale(kPopFrom);
    fillCard(card, prize);
    card->runAction(pop(1));
    setDrawCost(require<engine::Node>(panel, "Button_turn1time"), "Text_button_turn1", false);
    setDrawCost(require<engine::Node>(panel, "Button_turn10times"), "Text_button_turn10", true);
}

void ActivityViewImplement::showRewardLayer(const std::vector<RewardItem>& prizes) {
    engine::Node* result = drawResultPanel();
    result->setAnchorPoint(engine::anchor::kCenter);
    engine::Node* panel = require<engine::Node>(result, "Panel_1");
    require<engine::Node>(panel, "FileNode_1")->setVisible(false);
    engine::Node* cards = require<engine::Node>(panel, "node_turn10");
    watchResult(result);
    cards->setVisible(true);
    const bool reopened = !result->isVisible();
    if (reopened) {
        result->setVisible(true);
        result->setScale(kPopFrom);
        result->runAction(pop(1));
        restartParticles(panel);
        require<engine::Node>(panel, "Button_turn1time")->setVisible(false);
        require<engine::Node>(panel, "Button_turn10times")->setVisible(true);
    }
    const std::vector<engine::Node*>& children = cards->getChildren();
    for (int k = 0; k < std::ssize(children); ++k) {
        engine::Node* card = children[k];
        // A short list leaves the cards it does not reach hidden.
        card->setVisible(k < std::ssize(prizes));
        if (k >= std::ssize(prizes)) continue;
        if (!reopened) {
            card->stopAllActions();
            card->setScale(0);
        }
        card->setAnchorPoint(engine::anchor::kCenter);
        fillCard(card, prizes[k]);
        // The first two cards start together, and each later one a fifth of a second after the one before.
        card->runAction(act::sequence({act::scaleTo(0, 0), act::delay(std::max(0, k - 1) * kCardStagger),
                                       act::scaleTo(0, kTenCardStart), pop(kTenCardEnd)}));
    }
    setDrawCost(require<engine::Node>(panel, "Button_turn1time"), "Text_button_turn1", false);
    setDrawCost(require<engine::Node>(panel, "Button_turn10times"), "Text_button_turn10", true);
}

// The free ticket

void ActivityViewImplement::getdrawtick() {
    // One claim at a time: the button waits for the reply.
    getTicketButton->setEnabled(false);
    lucky_draw::drawForm(funConst->url(Endpoint::GetDrawTick), "Post_Exchange_Gift", luckyTable.drawId)
        .send(lifetime.guard([this](const FormReply& reply) { onDrawTickReply(reply); }));
}

void ActivityViewImplement::onDrawTickReply(const FormReply& reply) {
    const bool drawn = reply.transferred && reply.parsed && reply.code() == kDrawn;
    // Whatever kept the ticket from coming, the claim may be tried again.
    if (!drawn) {
        getTicketButton->setEnabled(true);
        // The service's own refusal in its words, or the claim's where it gives none; a page or JSON that is not its
        // answer, and a success with nothing in it, in the network's.
        return online::sayRefused(reply, LL("lingqushibai"));
    }
    luckyTable.drawNum = js::getInt(reply.json, "tickNum", luckyTable.drawNum);
    drawTicketText->setText(std::to_string(luckyTable.drawNum));
}

// The draw log

void ActivityViewImplement::getUserDrawLog() {
    engine::Node* log = require<engine::Node>(luckyTableNode, "FileNode_ZhuanPan_log");
    log->setVisible(true);
    drawLogBack.watch(find<widgets::Widget>(log, "ListView_5"), [log] { log->setVisible(false); });
    lucky_draw::drawForm(online::apiAddress("/getuserdrawlog"), "getUserDrawLog", luckyTable.drawId)
        .send(lifetime.guard([this](const FormReply& reply) { onUserDrawLogReply(reply); }));
}

void ActivityViewImplement::onUserDrawLogReply(const FormReply& reply) {
    engine::log::debug("{}", reply.text);
    if (!reply.transferred || !reply.parsed || reply.code() != kDrawn) return online::sayNotGranted(reply);
    std::string lines;
    for (const Json::Value& entry : js::getArray(reply.json, "logList")) {
        const Json::Value &id = js::member(entry, "itemID"), &num = js::member(entry, "itemNum"),
                          &date = js::member(entry, "drawDate");
        if (!id.isNumeric() || !num.isNumeric() || !date.isNumeric()) return;
        if (js::asInt(id) == kLogHidden) continue;
        // A prize that no item names shows without a name.
        lines += fmt::format("{} {}x{}\n", KQDa::dateFormat(js::asInt(date)), LuckyTurntable::goodsName(js::asInt(id)),
                             piecesOf(js::asInt(id), js::asInt(num)));
    }
    auto* list = find<widgets::ListView>(luckyTableNode, "FileNode_ZhuanPan_log/ListView_5");
    auto* text = find<widgets::Text>(list, "Text_122");
    if (!text) return;
    // The text grows downwards, and the list scrolls over all of it.
    text->setTextAreaSize({list->getContentSize().width, 0});
    text->setText(lines);
    list->forceDoLayout();
}

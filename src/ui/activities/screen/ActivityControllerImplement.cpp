/*
 * Stands between the activity screen's view and the rest of the game: it answers the view's
 * questions about sign-in and share rows, carries out its buttons, and turns received goods into
 * messages and holdings. makeView connects a view to this object through callbacks, data source
 * and delegate. A view can be replaced between two calls of getInstance while the controller and
 * its model stay, so a view pointer should not be kept across openings. addParent puts the view in
 * a scene, and show then governs its visibility and its place among the back key's controllers.
 */
#include "ui/activities/screen/ActivityControllerImplement.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/SpriteGray.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvGamePay.h"
#include "pay/QvGoodCharge.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/activities/screen/ActivityModel.h"
#include "ui/common/AlertView.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/WaitingView.h"

namespace {

constexpr int kScreenZOrder = 60;
constexpr int kShareToFriends = 1;
// Splits reward ids in three: below it a special reward, equal to it gold, above it an item whose
// table id is one less.
constexpr int kGold = 0;

/// The picture of a sign-in or share reward: special, gold or an item's.
engine::Sprite* rewardSprite(int goodId) {
    if (goodId < kGold) return createSharedSprite("Mark/73.png");
    if (goodId == kGold) return createSharedSprite("Mark/gold.png");
    // Reward id 5 asks for the picture of table id 4. The picture has a number of its own, so the
    // file name need not match either id.
    return engine::Sprite::create(fmt::format("img/Items/{}.png", qvData->getImageIDByGoodID(goodId - 1)));
}

}  // namespace

ActivityController* ActivityController::getInstance() {
    // The lambda runs on the first call only, so init happens once; the check for a lost scene
    // below runs on every call.
    static ActivityControllerImplement* const made = [] {
        ActivityControllerImplement* controller = &engine::immortal<ActivityControllerImplement>();
        controller->init();
        return controller;
    }();
    made->renewAfterItsScene();
    return made;
}

bool ActivityControllerImplement::init() {
    model = &engine::immortal<ActivityModel>();
    makeView();
    return true;
}

// The flag is needed beside the parent check, because a view that has not been added yet has no
// parent either and must not be replaced.
void ActivityControllerImplement::renewAfterItsScene() {
    // A view that was put in a scene and has lost it belongs to a game that is over: its pages were built from that
    // game's records. The next opening gets a new one.
    if (addedToParent && !view->getParent()) makeView();
}

void ActivityControllerImplement::makeView() {
    // Cleared with each new view, or addParent would take it for one already in a scene and leave
    // it out.
    addedToParent = false;
    // The leading :: picks the free function; the plain name would be this class's member.
    visibleSize = ::visibleSize();
    view = ActivityView::create();
    // These callbacks hold a bare `this`. That works because the controller is immortal and so
    // outlives each view it makes.
    view->signInCallback = [this](int value) { sendHttpSignIn(value); };
    view->shareCallback = [this](int value) { sendHttpShare(value); };
    view->shareButtonCallback = [this](int index) { shareButtonClick(index); };
    view->giftCodeCallback = [this](std::string code) { sendHttpGiftCode(std::move(code)); };
    view->showCallback = [this](bool visible) { show(visible); };
    view->signInDataCallback = [this] { sendHttpSignInData(); };
    view->publicNoticeCallback = [this] { sendHttpPublicNotice(); };
    view->dataSource = this;
    view->delegate = this;
}

void ActivityControllerImplement::addParent(engine::Node* parent) {
    // Later calls for the same view do nothing, so the first parent keeps it.
    if (!view || addedToParent) return;
    addedToParent = true;
    parent->addChild(view, kScreenZOrder);
}

void ActivityControllerImplement::show(bool visible) {
    // Stands before the view check, so that hiding in a story gives the menu bar its touch back
    // even when there is no view.
    if (!visible && history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    if (!view) return;
    view->show(visible);
    if (visible)
        KeyBackController::getInstance()->pushViewController(this, this, nullptr);
    else
        KeyBackController::getInstance()->popViewController(this);
}

// Returns true only if the screen was showing and is now hidden. It goes through show, so the menu
// bar and the back key's controllers are treated as in any other hiding.
bool ActivityControllerImplement::popView() {
    if (!view || !view->isVisible()) return false;
    show(false);
    return true;
}

void ActivityControllerImplement::mouseMove(engine::Vec2 point) {
    if (view && view->isVisible()) view->mouseMove(point);
}

void ActivityControllerImplement::mouseScroll(float amount, engine::Vec2 point) {
    if (view && view->isVisible()) view->mouseScroll(amount, point);
}

int ActivityControllerImplement::numberOfRowsInSection_sign() {
    // Stores the count as well as returning it.
    return signRowCount = static_cast<int>(model->signList.size());
}

int ActivityControllerImplement::numberOfRowsInSection_share() {
    return shareRowCount = static_cast<int>(model->shareList.size());
}

void ActivityControllerImplement::cellForRowAtIndexPath_sign(int row, engine::Sprite*& icon, int& count, bool& special,
                                                             bool& canClaim, int& goodsId) {
    // at() throws for a row outside the list, so the view must ask only for rows below the count
    // it was given.
    const SignData& day = model->signList.at(row);
    icon = rewardSprite(day.goodId);
    special = day.goodId < kGold;
    goodsId = day.goodId;
    count = day.goodNum;
    canClaim = day.canLingqu;
    // The days before the next one are signed for.
    if (row < model->signNextIndex) addSpriteGray(icon);
}

void ActivityControllerImplement::cellForRowAtIndexPath_share(int row, engine::Sprite*& icon, bool& claimed,
                                                              int& needThumbs, bool& canClaim, int& count,
                                                              int& goodsId) {
    const ShareData& reward = model->shareList.at(row);
    icon = rewardSprite(reward.goodId);
    needThumbs = reward.needThumbs;
    claimed = reward.lingqu;
    canClaim = reward.canLingqu;
    count = reward.goodNum;
    goodsId = reward.goodId;
    // Here the reward's own flag decides the grey, whereas sign-in days go grey by their position
    // before signNextIndex.
    if (claimed) addSpriteGray(icon);
}

// The button's index is not used: each button shares the same title, text, picture and address
// from the model.
void ActivityControllerImplement::shareButtonClick(int) {
    sendWXShareRequest(model->wxTitle, model->wxDesc, model->wxImg, model->wxUrl, kShareToFriends);
}

void ActivityControllerImplement::sendHttpPublicNotice() {
    const std::string path =
        fmt::format("/notice?platform={}&version={}&gamepackage={}", statGetDeviceParams(StatDeviceParamType::Platform),
                    statGetDeviceParams(StatDeviceParamType::VersionName), online::packageName());
    view->setWebViewURL(HttpManager::getInstance()->getServerAddress() + path);
}

namespace {

/// A general joins once, whatever the count; money and other consumables are counts; anything else is that many
/// pieces, each at a level that suits the army.
void grantReceived(const GoodAttr& row, int count) {
    if (row.ueid == ItemKind::General) {
        if (modConst->BUY_ACTOR_CONFIG_BY_JSON) history->actor_join_flag = true;
        history->DealActorJoin(row.power - 1, 0, false);
        return;
    }
    // Money is looked for only among consumables; a row without useItem is granted as pieces
    // whatever its other kind.
    if (row.useItem) {
        if (row.ueid == ItemKind::Money) return history->SetMoney(-1, count);
        // A count of 0 would set the held count rather than add to it.
        if (count != 0) history->setConsumeGoodNum(row.good_id, count, 0);
        return;
    }
    // A count of 3 adds three separate goods; zero or less adds none.
    for (int i = 0; i < count; ++i) history->addGood(HistoryGood(row.good_id, -1));
}

}  // namespace

// Takes two forms of entry. One with "buy_id" and "buy_num" is only announced; one with "good_id"
// and "good_num" is announced and, unless it is gold, granted. An entry with both pairs is read as
// the first form, and one with neither is passed over.
void ActivityControllerImplement::gotGoods(nlohmann::json goods) {
    if (!goods.is_array() || goods.empty()) return;
    // Remembered instead of acted on at once, so that several gold entries lead to a single
    // download after the loop.
    bool goldReceived = false;
    const auto announce = [](const std::string& name, int count) {
        AlertView::getInstance()->show(fmt::format("{}{}X{}", LL("huode"), name, count), AlertView::BOX_BG1, 1);
    };
    // at() and get throw on a missing or unfit value, so call this only after `numbers` has passed
    // the same keys.
    const auto number = [](const nlohmann::json& entry, const char* key) { return entry.at(key).get<int>(); };
    const auto numbers = [](const nlohmann::json& entry, const char* a, const char* b) {
        // The order matters: indexing a const JSON object by a key it lacks is undefined, so
        // contains has to be asked first.
        return entry.is_object() && entry.contains(a) && entry.contains(b) && entry[a].is_number() &&
               entry[b].is_number();
    };
    for (const nlohmann::json& entry : goods) {
        if (numbers(entry, "buy_id", "buy_num")) {
            // A missing gamePay, an unknown buy id or a goods index that the table lacks each ends
            // in a null row, and the entry is skipped without a word.
            const QvGoodCharge::QvGoodItem* item =
                qvData->gamePay ? qvData->gamePay->getGoodCharge()->getGoodItemById(number(entry, "buy_id")) : nullptr;
            const GoodAttr* row = item ? qvData->dicItem.find(item->goodIndex) : nullptr;
            if (row) announce(row->name, number(entry, "buy_num"));
            continue;
        }
        if (!numbers(entry, "good_id", "good_num")) continue;
        const int goodId = number(entry, "good_id"), count = number(entry, "good_num");
        // Tested before the id is shifted, since gold has no table row: 0 is gold, while 12 stands
        // for table id 11.
        if (goodId == kGold) {
            announce(LL("yuanbao"), count);
            goldReceived = true;
            continue;
        }
        // Goods that the table lacks are neither named nor granted.
        const GoodAttr* row = qvData->dicItem.find(goodId - 1);
        if (!row) continue;
        announce(row->name, count);
        grantReceived(*row, count);
    }
    // Gold is not added to any count here; the player's pay record is fetched again instead.
    if (goldReceived) Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
}

void ActivityControllerImplement::sendHttpGiftCode(std::string code) {
    WaitingView::getInstance()->show();
    // The callback keeps its own copy of the code, because the parameter is gone once this
    // function returns.
    redeemGiftCode(code, [code](const GiftCodeResult& result) {
        // Closed before any of the returns below, so that no outcome leaves the spinner up.
        WaitingView::getInstance()->close();
        if (!result.reached) return online::sayUnreachable();
        if (!result.transferred) return GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
        // Success has a fixed text; a refusal shows the service's own words, or a general text
        // when it gave none.
        const std::string shown = result.redeemed          ? LL("duihuanchenggong")
                                  : result.refusal.empty() ? LL("giftcode_refused")
                                                           : result.refusal;
        AlertView::getInstance()->show(shown, AlertView::BOX_BG1, 1);
        // Recorded only when the exchange service was reached and the transfer completed. "p1"
        // holds the code after a success and the refusal, which may be empty, otherwise.
        KQDa::onEvent("Exchange-gift",
                      {{"p0", result.redeemed ? "success" : "error"}, {"p1", result.redeemed ? code : result.refusal}});
    });
}

bool ActivityControllerImplement::readResponseString(const engine::HttpResponse* response, std::string& out) {
    engine::log::debug("readResponseString");
    if (!response) {
        engine::log::debug("response = null");
        return false;
    }
    engine::log::debug("Http status code222:{}", response->code);
    if (!response->succeeded()) {
        engine::log::debug("response failed,error buffer:{}", response->error);
        return false;
    }
    // The whole body is measured, including what follows a zero byte: 99,999 bytes pass and
    // 100,000 do not, however early the zero stands.
    if (response->body.size() > kLongestResponse) {
        engine::log::debug("response body too long={}", response->body.size());
        return false;
    }
    // Without a zero byte, find returns npos and substr takes the whole body. An empty body is
    // still a success and empties `out`.
    out = response->body.substr(0, response->body.find('\0'));
    return true;
}

bool ActivityControllerImplement::readResponseHeader(const engine::HttpResponse* response, std::string&) {
    engine::log::debug("readResponseHeader");
    if (!response) engine::log::debug("response = null");
    return false;
}

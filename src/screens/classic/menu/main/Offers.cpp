// The buttons and red dots of the main-interface bar that depend on what the services answer.
#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/HttpManager.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Clock.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/menu/main/ButtonStatus.h"
#include "screens/classic/menu/main/MenuBarViewImpl_yv.h"
#include "ui/events/leaderboards/RankData.h"
#include "ui/events/world_boss/WorldBossController.h"

namespace {

constexpr int kAllActivities = -1;
constexpr int kRunning = 1, kBought = 1, kUnread = 0;
constexpr float kBossSpacing = 50;
constexpr engine::Vec2 kLimitedGiftGlow{65, 70};

// Lays an endless animation over a gift button: frames 1.png to 9.png at 0.08 s each, 0.72 s a
// round. The sprite's name is what fold and requestGiftPack remove it by. The function does not
// look for an earlier sprite, so a caller that may run again must remove that first. If the sheet
// does not load, the button simply stays without a sprite.
void animateGift(widgets::Widget* gift, const std::string& sheet, engine::Vec2 anchor, engine::Vec2 place) {
    constexpr int kFrames = 9;
    constexpr float kFrameSeconds = 0.08f;
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->addSpriteFramesWithFile(sheet)) return;
    engine::Animation animation{.delayPerFrame = kFrameSeconds};
    for (int frame = 1; frame <= kFrames; ++frame)
        animation.addFrame(cache->getSpriteFrameByName(fmt::format("{}.png", frame)));

    auto* sprite = engine::create<engine::Sprite>();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(place);
    gift->addChild(sprite, 0, "animationSprite");
    sprite->runAction(engine::act::repeatForever(engine::act::animate(animation)));
}

bool hasEntries(const Json::Value& reply, std::string_view list) {
    return js::size(js::member(reply, list)) > 0;
}

// Posts to the service and passes on only the "message" part of a successful reply. Any other
// reply is dropped, which leaves the buttons as they are. The reply comes later, so handlers that
// capture the bar are wrapped in its lifetime.guard.
template <class Handler>
void askService(const std::string& path, Handler onMessage) {
    // mutable lets the captured handler be called even if its call operator is not const.
    const auto onReply = [onMessage](const ServiceReply& reply) mutable {
        if (reply.code() == HttpManager::kOk) onMessage(js::member(reply.body(), "message"));
    };
    // The bar asks of its own accord, to show what waits for the player: quietly, so that his taps go on meanwhile.
    HttpManager::getInstance()->postJson(path, {}, onReply, settings::get(settings::kApiHost), {},
                                         HttpManager::Wait::Unattended);
}

// The id is set first, so that the screen finds it as it opens. The boss entries are bound outside
// the button table and do not pass through press, so the reshow flag is cleared here.
void openBoss(int id) {
    WorldBossController::getInstance()->setBossID(id);
    menu::showAndAttach<WorldBossController>();
    Chess::getInstance()->menuBarReshow = false;
}

}  // namespace

// Hides whatever waits for an answer before the first request goes out, so that a button appears
// only once a reply calls for it.
void MenuBarViewImpl_yv::initOffers() {
    for (const char* name : {"Button_kqhd", "Button_newtasks_1", "Button_newtasks_2", "Button_lb"})
        part(name)->setVisible(false);
    // The gift button takes no touches until requestGiftPack finds a tier still to be bought.
    part("Button_lb")->setTouchEnabled(false);
    if (btn_ph) btn_ph->setVisible(false);
    if (btn_boss) btn_boss->setVisible(false);
    // A first setting only: updateBossMenus below and onEnter decide again by whether there are
    // entries.
    if (btn_worldboss) btn_worldboss->setVisible(modConst->OPEN_WORLDBOSS);
    if (modConst->Open_Email_Code) part("Image_2")->setVisible(false);

    if (auto* limited = widgets::find<widgets::Button>(panel_1, "Button_xglb")) {
        if (qvData->goodChargeLimit.size() > 0) {
            animateGift(limited, "btn_xiangoulibao.plist", engine::anchor::kCenter, kLimitedGiftGlow);
            // The slot is read only when there are limited goods, so a Shown status cannot bring
            // up an offer with nothing in it.
            ButtonSetStatus(limited, MenuSlot::LimitedGift);
        } else {
            limited->setVisible(false);
        }
    }

    askTheService();
    updateBossMenus();
}

// Runs as the bar is made and may run again after a late login, so each request has to bear
// repeating without piling up widgets.
void MenuBarViewImpl_yv::askTheService() {
    if (modConst->OPEN_SHEQU_HUODONG) requestCommunity();
    if (modConst->OPEN_NEWTASKS) requestTasks();
    requestGiftPack();
    requestMail();
}

// update calls this every second, so a new sign-in status shows within a second without a callback
// of its own.
void MenuBarViewImpl_yv::showSignIn() {
    if (!modConst->Open_QianDaoBtn) return;
    const auto showOne = [this](const std::string& name, const Json::Value& status, bool due, MenuSlot slot) {
        const bool running = js::getInt(status, "code") == kRunning;
        part(name)->setVisible(running);
        part(name + "/Image_3")->setVisible(running && due);
        // Comes after the visibility is set, so a Hidden status wins over a sign-in that is
        // running.
        ButtonSetStatus(part(name), slot);
    };
    showOne("Button_qd", qvData->replies->newerSignInStatus, qvData->newerSignInAvailable, MenuSlot::NewcomerSignIn);
    showOne("Button_qd_0", qvData->replies->activitySignInStatus, qvData->activitySignInRedDot,
            MenuSlot::ActivitySignIn);
}

void MenuBarViewImpl_yv::showTaskDots() {
    part("Button_newtasks_1/Image_3_0")->setVisible(qvData->isActReward);
    part("Button_newtasks_2/Image_3_0")->setVisible(qvData->isNewActReward);
}

// A reply only turns the task buttons on and never off. The dots are refreshed even when both
// lists are empty.
void MenuBarViewImpl_yv::requestTasks() {
    taskData.getActivityDataFromServer(kAllActivities, lifetime.guard([this](Json::Value& tasks) {
        showTaskDots();
        if (hasEntries(tasks, "actList")) part("Button_newtasks_1")->setVisible(true);
        if (hasEntries(tasks, "newuserList")) part("Button_newtasks_2")->setVisible(true);
    }));
}

void MenuBarViewImpl_yv::requestCommunity() {
    kesuData.getActivityDataFromServer(kAllActivities, lifetime.guard([this](Json::Value& activities) {
        part("Button_kqhd/Image_3")->setVisible(hasEntries(kesuData.checkTaskRedPoint(), "redActList"));
        if (hasEntries(activities, "actList")) part("Button_kqhd")->setVisible(true);
    }));
}

void MenuBarViewImpl_yv::requestRankings() {
    RankData::readRankListQuietly(lifetime.guard([this](Json::Value& reply) {
        const Json::Value& boards = js::member(reply, "message");
        // Unlike the task buttons, this one follows every reply both ways: one filled board is
        // enough to show it, and two empty ones hide it again.
        if (btn_ph) btn_ph->setVisible(hasEntries(boards, "integralLbList") || hasEntries(boards, "expenseLbList"));
    }));
}

// Shows the first tier of the offered pack that is not yet bought. With id1Bought at 1 and
// id2Bought at 0, the loop skips tier 0, plays the effect of gift[1] and stops. A pack that the
// local table does not know, or one bought in full, changes nothing. Every pack needs three gift
// entries, as the tier indexes them directly.
void MenuBarViewImpl_yv::requestGiftPack() {
    askService("/getnewgiftinfo", lifetime.guard([this](const nlohmann::json& offer) {
        const int id = js::getInt(offer, "giftID");
        const NewGift* pack = qvData->dicNewgift.findIf([id](const NewGift& row) { return row.giftid == id; });
        if (!pack) return;
        constexpr const char* kTierKeys[] = {"id1Bought", "id2Bought", "id3Bought"};
        for (size_t tier = 0; tier < std::size(kTierKeys); ++tier) {
            if (js::getInt(offer, kTierKeys[tier]) == kBought) continue;
            widgets::Widget* gift = part("Button_lb");
            // Without this, a repeated reply would stack a second animation on the first.
            gift->removeChildByName("animationSprite");
            animateGift(gift, pack->gift[tier].effect, {}, {});
            gift->setVisible(true);
            gift->setTouchEnabled(true);
            return;
        }
    }));
}

void MenuBarViewImpl_yv::requestMail() {
    if (!modConst->Open_Email_Code) return;
    part("Button_yj")->setVisible(true);
    // After setVisible, so that a Hidden status has the last word.
    ButtonSetStatus(part("Button_yj"), MenuSlot::Mail);
    askService("/getemaillist", lifetime.guard([this](const nlohmann::json& mails) {
        for (int i = 0; i < js::size(mails); ++i)
            if (js::getInt(js::at(mails, i), "status") == kUnread)
                return part("Image_2")->setVisible(part("Button_yj")->isVisible());
    }));
}

void MenuBarViewImpl_yv::updateBossMenus() {
    // The list is emptied before the old entries leave the scene, so it holds no pointer to a
    // removed button, not even when the function returns early below.
    for (widgets::Button* entry : std::exchange(bossButtons, {})) entry->removeFromParent();
    const Json::Value& bosses = qvData->replies->worldBossList;
    if (!btn_worldboss || !btn_boss || js::getInt(bosses, "status") != kRunning) return;

    engine::Vec2 place = btn_worldboss->getPosition();
    for (const Json::Value& boss : js::getArray(bosses, "list")) {
        // A boss whose end time is this very second already counts as over.
        if (js::getInt64(boss, "end_time") <= engine::Clock::nowSeconds()) continue;
        auto* entry = btn_boss->clone<widgets::Button>();
        // The template that is cloned was hidden in initOffers.
        entry->setVisible(true);
        // The id is copied into the closure, since boss refers into a reply that need not last
        // until the tap.
        bindClick(entry, [id = js::getInt(boss, "id")] { openBoss(id); });
        leftButtons->addChild(entry);
        // Moved only for a boss that is listed, so ended ones leave no gap: the first entry stands
        // 50 to the right of the toggle button, the second 100.
        place.x += kBossSpacing;
        entry->setPosition(place);
        givePressFeedback(entry);
        // Without a usable icon the entry keeps the picture of its template.
        if (const std::string icon = menu::pictureName(js::getLooseString(boss, "icon"), ""); !icon.empty())
            entry->loadTextures("worldboss/" + icon + ".png", "worldboss/" + icon + ".png");
        bossButtons.push_back(entry);
    }
    btn_worldboss->setVisible(modConst->OPEN_WORLDBOSS && !bossButtons.empty());
}

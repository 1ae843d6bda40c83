/*
 * Turns the raw replies of the achievement service into the rows that the screens draw, and holds
 * the helpers those screens share for icons, dates, avatars and opening other popups. `request`
 * replaces one stored list and then tells its caller, and the getters read whatever is stored at
 * that moment. For the personal and global lists a row is a definition, looked up in the reply by
 * its id; for the ranking a row is an entry of the reply itself.
 */
#include "ui/account/achievements/AchievementLists.h"

#include <cmath>
#include <ctime>
#include <sstream>

#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/SpriteGray.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/NetSprite.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/account/achievements/AchievementDetailView.h"
#include "ui/account/profile/UserDetailController.h"

using nlohmann::json;

namespace {

constexpr float kListMaxAge = 120;
constexpr int kShareOfPlayers = 0, kCountOfPlayers = 1;
constexpr float kIconShare = 0.8f;
constexpr const char* kWhite = "whiteBG.png";

json baseBody() {
    return {{"gamePackage", funConst->PackageName}};
}

}  // namespace

void AchievementLists::getPersonalAchievement(int index, Personal& out) {
    // An index outside the definitions leaves `out` exactly as the caller passed it.
    if (index < 0 || index >= std::ssize(model.definitions)) return;
    const AchievementConfigData& definition = model.definitions[index];
    // A date of 0 means not reached to the detail popup, so it has to be set before the search,
    // which may find no entry. The stored list is also no array after the controller has cleared
    // it, and the search is then skipped.
    out.date = 0;
    if (model.personal.is_array()) {
        for (const json& entry : model.personal) {
            if (js::getInt(entry, "achievementID") != definition.id) continue;
            out.unlocked = true;
            out.date = js::getInt64(entry, "achievementDate");
            break;
        }
    }
    out.icon = achievements::iconOf(definition, out.unlocked);
    out.id = definition.id;
    out.name = definition.name;
    out.experience = definition.experience;
    out.detail = definition.detail;
}

int AchievementLists::getPersonalAchievementUnlockCount() {
    return js::size(model.personal);
}

int AchievementLists::getPersonalAchievementNum() {
    return static_cast<int>(model.definitions.size());
}

// The reply chooses how `unlocks` is meant through `achievementshowModel`. With 0 the entry's
// `unlocks` is taken as it is; with 1 `addUnlocks` is added, so 30 and 12 give 42. With another
// value a listed achievement leaves `out.unlocks` untouched.
void AchievementLists::getGlobalAchievement(int index, Global& out) {
    if (index < 0 || index >= std::ssize(model.definitions)) return;
    const AchievementConfigData& definition = model.definitions[index];
    bool listed = false;
    out.showModel = js::getInt(model.global, "achievementshowModel");
    for (const json& entry : js::getArray(model.global, "results0")) {
        if (js::getInt(entry, "achievementID") != definition.id) continue;
        listed = true;
        if (out.showModel == kShareOfPlayers) {
            out.unlocks = js::getInt(entry, "unlocks");
            break;
        }
        if (out.showModel == kCountOfPlayers) {
            out.unlocks = js::getInt(entry, "unlocks") + js::getInt(entry, "addUnlocks");
            break;
        }
    }
    // Not in the summary: nobody has it yet.
    if (!listed) out.unlocks = 0;
    // Here the icon is in colour when the summary lists the achievement at all, whether or not
    // this player has it.
    out.icon = achievements::iconOf(definition, listed);
    out.name = definition.name;
    out.experience = definition.experience;
    out.detail = definition.detail;
}

int AchievementLists::getGlobalAchievementNum() {
    return static_cast<int>(model.definitions.size());
}

int AchievementLists::getGlobalAchievementPlayerCount() {
    const json& players = js::member(model.global, "gamePlayers");
    // An absent count can come as null or as an empty string, and both have to be caught before
    // the conversion to a number.
    if (players.is_null() || players == "") {
        engine::log::debug("This data is error,\bdefault return 0");
        return 0;
    }
    return js::asLooseInt(players);
}

void AchievementLists::getGlobalAchieveRank(int index, Rank& out) {
    const json& entry = js::at(model.ranking, index);
    out.isMine = js::getBool(entry, "my");
    // Written for the player's own row only, with ranks counted from 1. A caller that passes the
    // same `Rank` through all rows therefore still has its own rank after the last one.
    if (out.isMine) out.ownRank = index + 1;
    out.date = js::getInt64(entry, "createDate");
    out.headUrl = js::getString(entry, "headURL");
    out.playerName = js::getString(entry, "gamePlayerName");
    out.totalScore = js::getInt(entry, "totalScore");
    out.playerId = js::getInt64(entry, "gamePlayerID");
    out.grade = js::getInt(entry, "grade");
    out.avatarId = js::getInt(entry, "avatarID");
    out.avatarFrameId = js::getInt(entry, "avatarFrameID");
}

int AchievementLists::getGlobalAchieveRankNum() {
    return js::size(model.ranking);
}

void AchievementLists::request(int list, std::function<void()> done) {
    json body = baseBody();
    const char* path = "/getgameachievement";
    // Points at the member that the reply will replace. It stays valid for as long as this object
    // lives, and the lifetime guard around the reply handler covers the time after that.
    json* stored = &model.personal;
    if (list == AchievementView::kGlobal) {
        path = "/gameglobalachievement";
        stored = &model.global;
    } else if (list == AchievementView::kRanking) {
        path = "/rankinglist";
        stored = &model.ranking;
        body["platform"] = statGetDeviceParams(StatDeviceParamType::Platform);
        body["version"] = statGetDeviceParams(StatDeviceParamType::VersionName);
        body["mode"] = history->var(Var::ReplayMode);
    }
    engine::log::debug("{}", funConst->PackageName);
    // Only the service knows the lists: a list that did not come is told by the rule of every request, in the
    // service's words or the network's, once, rather than shown as an empty page without a word.
    const bool sent = HttpManager::getInstance()->postJson_getprofile(
        path, body, lifetime.guard([stored, done = std::move(done)](const ServiceReply& reply) {
            // A refused reply returns before the assignment, so the list that came earlier stays
            // in place and `done` does not run.
            if (reply.code() != HttpManager::kOk) return online::sayNotGranted(reply);
            *stored = js::member(reply.body(), "data");
            // Runs after the assignment because the caller reloads its view from the stored list
            // here.
            if (done) done();
        }),
        kListMaxAge);
    if (!sent && !online::serviceWasReached()) online::sayUnreachable();
}

namespace achievements {

// With `image_enable` 7, a locked achievement tries "7_disable.png" first and then a greyed
// "7_enable.png". The result is null when neither can be created, which `putIcon` and the detail
// popup both accept.
engine::Sprite* iconOf(const AchievementConfigData& definition, bool unlocked) {
    const auto path = [&](const char* state) {
        return getRespath("img/Achievements/" + std::to_string(definition.image_enable) + state + ".png", false,
                          kGameResource);
    };
    if (engine::Sprite* icon = engine::Sprite::create(path(unlocked ? "_enable" : "_disable"))) return icon;
    engine::Sprite* icon = engine::Sprite::create(path("_enable"));
    if (icon) addSpriteGray(icon);
    return icon;
}

std::string shareText(int count, int players) {
    float share = count == 0 || players == 0 ? 0.0f : static_cast<float>(count) * 100 / static_cast<float>(players);
    // Above 1 the fraction is cut off; up to 1 two decimals are kept, also cut and not rounded. So
    // 1 of 300 is 0.333 and gives "0.33", while 1 of 20000 is 0.005 and gives "0". A count or a
    // total of 0 is answered before the division.
    share = share > 1 ? std::trunc(share) : std::trunc(share * 100) * 0.01f;
    std::ostringstream out;
    out << share;
    return out.str();
}

Date localDate(int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

void putIcon(widgets::Widget* frame, engine::Sprite* icon) {
    if (icon) {
        icon->setAnchorPoint(engine::anchor::kCenter);
        // The icon becomes a sibling of the frame, not its child, so it takes the frame's own
        // position and needs a higher z order to lie above it.
        icon->setPosition(frame->getPosition());
        const engine::Size size = frame->getContentSize();
        const engine::Size own = icon->getContentSize();
        // A frame 100 wide and an icon 50 wide give a scale of 1.6, which draws the icon 80 wide.
        // Each axis is scaled for itself.
        if (own.width > 0 && own.height > 0)
            icon->setScale(size.width * kIconShare / own.width, size.height * kIconShare / own.height);
        icon->setLocalZOrder(frame->getLocalZOrder() + 1);
        frame->getParent()->addChild(icon);
    }
    frame->setPicture(kWhite);
}

void openDetail(AchievementViewDataSourceCallback& source, int index) {
    AchievementViewDataSourceCallback::Personal entry;
    source.getPersonalAchievement(index, entry);
    AchievementDetailView* detail = AchievementDetailView::getInstance();
    detail->addParent(ChessApplication::getInstance()->getSceneBySelf());
    // The popup is filled before it is shown; this call already opens the layout, so the parent
    // has to be set first.
    detail->setAchievementDetail(entry.experience, entry.date, entry.detail, entry.icon, entry.name);
    detail->show(true);
}

void openProfile(int64_t playerId) {
    UserDetailController* profile = UserDetailController::getInstance();
    profile->addParent(ChessApplication::getInstance()->getSceneBySelf());
    profile->setPlayID(static_cast<int>(playerId));
    profile->show(true);
}

void setAvatar(widgets::Widget* frame, const std::string& url) {
    // The name "iconSprite" is what marks the sprite made by an earlier call. Changing it in one
    // place only would stack a new sprite on the frame at each call.
    if (auto* shown = dynamic_cast<NetSprite*>(frame->getChildByName("iconSprite"))) {
        shown->setDefaultImage(kWhite);
        shown->setImageUrl(url);
        return;
    }
    if (NetSprite* sprite = NetSprite::create(kWhite, frame->getContentSize(), url)) {
        sprite->setAnchorPoint({0, 0});
        sprite->setName("iconSprite");
        frame->addChild(sprite);
    }
}

}  // namespace achievements

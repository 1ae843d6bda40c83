// ChessData: the state of the two sign-ins.

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <string>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/KeptList.h"
#include "net/LoginRefusal.h"
#include "net/data/SignInRecord.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "ui/activities/ActivitySignInController.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kClaimable = 1;   ///< A day's status.
constexpr int kFixedDates = 2;  ///< The "signType" whose days are dates rather than visits.

bool holds(const Json::Value& list, int value, int firstCount) {
    for (int i = 0; i < std::min(firstCount, js::size(list)); ++i)
        if (js::asInt(list[i]) == value) return true;
    return false;
}

/// What a read of a sign-in's status brought.
enum class StatusRead {
    Status,   ///< The status: the sign-in runs.
    Refused,  ///< The service's final word that no sign-in runs for the player, as once its days are all claimed.
    Kept,     ///< No word of the service's that holds: what was read before stands.
};

/// The replies of the last reads of each status that brought none, the service's final word among them, by the read's
/// name.
struct UnreadStatus {
    std::map<std::string, FormReply, std::less<>> replies;
};

std::map<std::string, FormReply, std::less<>>& unreadStatus() {
    return engine::immortal<UnreadStatus>().replies;
}

/// Reads the reply of a status read. The status kept from the last read that the service answered stands until another
/// answers, so that a read that found no service takes no button from the bars, and neither does a refusal that the
/// service did not mark final, as a busy service's: such a read goes again, once the service is back, or on the bars'
/// clock where the service itself refused it. Only the service's final word takes the sign-in away.
StatusRead readStatus(const FormReply& reply, const char* name, std::function<void()> again) {
    if (reply.code() == 1) {
        unreadStatus().erase(name);
        online::readAnswered(name);
        return StatusRead::Status;
    }
    if (online::refusedByTheService(reply) &&
        kept_list::refusedForGood(reply.json.isNull() ? reply.refusal : reply.json)) {
        // Kept all the same: the screen that opened on it, and its Claim, tell the player the service's words.
        unreadStatus().insert_or_assign(name, reply);
        online::readAnswered(name);
        return StatusRead::Refused;
    }
    unreadStatus().insert_or_assign(name, reply);
    if (online::refusedByTheService(reply)) {
        engine::log::info("the service refused the {} in words that may pass: what was read before stands", name);
        online::readAgainOnTheBarsClock(name, std::move(again));
        return StatusRead::Kept;
    }
    engine::log::info("the {} had no answer of the service: what was read before stands", name);
    if (!reply.answer.answered()) online::readAgainOnceTheServiceIsBack(name, std::move(again));
    return StatusRead::Kept;
}

}  // namespace

const FormReply* sign_in::statusUnread(std::string_view read) {
    const auto found = unreadStatus().find(read);
    return found == unreadStatus().end() ? nullptr : &found->second;
}

int64_t sign_in::readLastShown() {
    const KeptFile kept = readKeptFile(kLastShownFile);
    if (!kept.text && !kept.damaged) return 0;
    const std::string text = kept.text.value_or("");
    int64_t seconds = 0;
    const char* end = text.data() + text.size();
    if (const auto [stop, error] = std::from_chars(text.data(), end, seconds);
        error == std::errc() && stop == end && seconds >= 0)
        return seconds;
    engine::log::warn("{} holds no time: the activity sign-in shows again, and it is kept as {}", kLastShownFile,
                      setDamagedFileAside(ChessFile::getResourcePath(kLastShownFile, true, kGameResource)));
    tellOfDamagedFile(kLastShownFile, LL("sign_in_shown_damaged"));
    return 0;
}

void ChessData::getNewerSignInStatus(Done done) {
    newerSignInReplied = false;
    FormPost form(Endpoint::NewbieSignStatus, "Get_Newer_SignIn_Status");
    form.addPlayer().signKq().send([done](const FormReply& reply) {
        const StatusRead read = readStatus(reply, sign_in::kNewcomerStatusRead, [done] {
            if (qvData) qvData->getNewerSignInStatus(done);
        });
        if (read != StatusRead::Kept) {
            qvData->replies->newerSignInStatus = read == StatusRead::Status ? reply.json : Json::Value();
            qvData->newerSignInAvailable = read == StatusRead::Status && !js::getBool(reply.json, "todaySign");
        }
        qvData->newerSignInReplied = true;
        if (done) done();
    });
}

void ChessData::getActivitySignInStatus(Done done) {
    activitySignInReplied = false;
    FormPost form(Endpoint::ActivitySignStatus, "Get_Act_SignIn_Status");
    form.addPlayer().signKq().send([done](const FormReply& reply) {
        const StatusRead read = readStatus(reply, sign_in::kActivityStatusRead, [done] {
            if (qvData) qvData->getActivitySignInStatus(done);
        });
        if (read != StatusRead::Kept) {
            qvData->replies->activitySignInStatus = read == StatusRead::Status ? reply.json : Json::Value();
            qvData->activitySignInRedDot = false;
            for (int tab = 0; tab < js::size(js::member(qvData->replies->activitySignInStatus, "actAry")); ++tab)
                qvData->activitySignInRedDot |= qvData->showRedPoint(tab);
        }
        qvData->activitySignInReplied = true;
        if (done) done();
    });
}

bool ChessData::showRedPoint(int tab) const {
    const Json::Value& activity = js::at(js::member(replies->activitySignInStatus, "actAry"), tab);
    const Json::Value& days = js::member(activity, "status");
    if (holds(days, kClaimable, js::size(days))) return true;
    if (js::getInt(activity, "signType") == kFixedDates) return false;

    const Json::Value& signedOn = js::member(activity, "lastSigns");
    const int today = js::getInt(replies->activitySignInStatus, "curDateNumber");
    return !holds(signedOn, today, js::size(days)) && holds(signedOn, 0, js::size(signedOn));
}

void ChessData::autoShowActivitySignIn() {
    if (!activitySignInRedDot) return;
    const int64_t now = engine::Clock::nowSeconds();
    activitySignInShownTime = sign_in::readLastShown();
    if (now < nextCycleTimet(activitySignInShownTime, kDailyCycle)) return;

    activitySignInShownTime = now;
    if (!ChessWriteFile(sign_in::kLastShownFile, std::to_string(now)))
        engine::log::warn("cannot write {}", sign_in::kLastShownFile);
    ActivitySignInController* screen = ActivitySignInController::getInstance();
    screen->addParent(mainScene());
    screen->show(true);
}

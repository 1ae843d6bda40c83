/*
 * Sends the ranking service's requests and sorts their replies into success, refusal and failure.
 * `post` adds the address, and `onSuccess` wraps a callback so that it hears successes alone, in
 * the older JSON library's form. Setting a name and uploading a score bypass that wrapper, since
 * their callers also need to hear of a no. No state is kept between calls.
 */
#include "ui/events/leaderboards/RankData.h"

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"

using nlohmann::json;

namespace {

bool post(std::string_view name, json body, HttpManager::JsonCallback handler,
          HttpManager::Wait wait = HttpManager::Wait::Attended) {
    RankData::Address to = RankData::addressOf(name);
    return HttpManager::getInstance()->postJson(to.path, std::move(body), std::move(handler), std::move(to.host), {},
                                                wait);
}

/// The older screens read the reply with the other JSON library.
Json::Value converted(const json& reply) {
    // The two libraries share no types, so the reply is written out as text and parsed again.
    Json::Value value;
    js::parse(js::dump(reply), value);
    return value;
}

/// Whether a request is the player's, who then hears why it came to no yes, or one of the game's own accord.
enum class Asker { Player, Game };

HttpManager::JsonCallback onSuccess(RankData::Succeeded callback, Asker asker) {
    return [callback = std::move(callback), asker](const ServiceReply& reply) {
        if (reply.code() != HttpManager::kOk) {
            if (asker == Asker::Player) RankData::sayNotGranted(reply);
            return;
        }
        // An empty callback is allowed; the check also spares the conversion.
        if (!callback) return;
        Json::Value document = converted(reply.body());
        // The document is local to this call. The callback may change it, but must not keep a
        // reference to it.
        callback(document);
    };
}

}  // namespace

RankData::Address RankData::addressOf(std::string_view name) {
    if (qvData->isTestServer()) return {settings::get(settings::kRankingTestHost), "/" + std::string(name)};
    return {settings::get(settings::kRankingHost), "/ranksys/" + std::string(name)};
}

void RankData::sayNotGranted(const ServiceReply& reply) {
    online::sayNotGranted(reply);
}

void RankData::sayWhenUnsent(bool sent) {
    // Speaks when nothing was sent and the service was not reached; a request that went out is
    // answered by its own handler.
    if (!sent && !online::serviceWasReached()) online::sayUnreachable();
}

void RankData::getRankList(Succeeded callback) {
    sayWhenUnsent(post("lbList", nullptr, onSuccess(std::move(callback), Asker::Player)));
}

void RankData::readRankListQuietly(Succeeded callback) {
    post("lbList", nullptr, onSuccess(std::move(callback), Asker::Game), HttpManager::Wait::Unattended);
}

void RankData::getLbData(int lbNum, Succeeded callback) {
    sayWhenUnsent(post("lbInfo", {{"lbNum", lbNum}}, onSuccess(std::move(callback), Asker::Player)));
}

void RankData::setLbUserName(const std::string& nickName, Answer callback) {
    // The player asks for this one, whichever screen he asks on.
    sayWhenUnsent(
        post("setUserInfo", {{"nickName", nickName}}, [callback = std::move(callback)](const ServiceReply& reply) {
            // Both tests are needed: the code alone does not show that the ranking service itself
            // sent the refusal.
            const bool refused = reply.code() == kRefused && online::refusedByTheService(reply);
            if (reply.code() != HttpManager::kOk && !refused) return sayNotGranted(reply);
            if (callback) callback(reply);
        }));
}

void RankData::uploadScore(int lbNum, int integralNum, std::function<void(bool)> callback) {
    post("integralSetUser", {{"lbNum", lbNum}, {"integralNum", integralNum}},
         [callback = std::move(callback)](const ServiceReply& reply) {
             // Any code but `kOk` arrives as false, with no message from here.
             if (callback) callback(reply.code() == HttpManager::kOk);
         });
}

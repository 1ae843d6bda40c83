#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "platform/engine/input/EventDispatcher.h"
#include "state/History.h"

namespace {

using nlohmann::json;

enum VariableType { kBoolean = 1, kInteger = 2 };

/// `onSuccess` gets the reply's "message". A reply goes to whichever game is running when it arrives.
///
/// What the story keeps with the service, and the read of it that a load or a new game makes, go of the game's own
/// accord: nobody waits on them, so they go quietly, and the player's taps go on reaching the screen meanwhile. The
/// gold, read again after the player's own purchase, holds them as the purchase does.
void post(Endpoint endpoint, const json& body, void (*onSuccess)(const json& message), HttpManager::Wait wait) {
    const auto onReply = [onSuccess](const ServiceReply& reply) {
        if (onSuccess && history && reply.code() > 0 && js::getInt(reply.body(), "status") == 1)
            onSuccess(js::member(reply.body(), "message"));
    };
    HttpManager& http = *HttpManager::getInstance();
    if (wait == HttpManager::Wait::Unattended)
        http.postJsonUnattended(funConst->url(endpoint), body, onReply);
    else
        http.postJsonNew(funConst->url(endpoint), body, onReply);
}

void applyVariables(const json& message) {
    for (const json& entry : js::getArray(message, "vars")) {
        const auto isInteger = [&entry](const char* key) { return js::member(entry, key).is_number_integer(); };
        const int number = js::getInt(entry, "var");
        if (!isInteger("type") || !isInteger("var") || !isInteger("value") || !isServerKeptVar(number)) continue;

        const int type = js::getInt(entry, "type");
        const int value = js::getInt(entry, "value");
        if (type == kBoolean)
            history->boolVar(number) = value != 0;
        else if (type == kInteger)
            history->var(number) = value;
    }
}

void applyGold(const json& message) {
    if (const int gold = js::getInt(message, "goldNum", -1); gold >= 0) history->SetGold(gold);
    engine::EventCustom update("gold_num_update");
    engine::EventDispatcher::getInstance()->dispatchCustomEvent("EVENT_GOLD_NUM_UPDATE", &update);
}

}  // namespace

bool History::saveVarValToFile(int number, int value, int kind) {
    if (isServerKeptVar(number))
        post(Endpoint::UpdateGlobalVar, {{"type", kind + 1}, {"var", number}, {"value", value}}, nullptr,
             HttpManager::Wait::Unattended);
    return true;
}

void History::readVarValFromFile() {
    post(Endpoint::GetGlobalVar, json(), applyVariables, HttpManager::Wait::Unattended);
}

void History::getGoldNum() {
    post(Endpoint::GetUserGoldNum, json(), applyGold, HttpManager::Wait::Attended);
}

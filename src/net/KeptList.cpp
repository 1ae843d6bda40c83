#include "net/KeptList.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/account/cloud/CloudForm.h"
#include "ui/common/DamagedFileNotice.h"

namespace kept_list {
namespace {

constexpr int kYes = 1;

/// The one rule on what the service said, from what each form of reply holds: its code, where it is a whole number;
/// whether it marked a refusal final with true; whether its yes carries every member that it must.
Word wordOf(std::optional<int64_t> code, bool markedFinal, bool carriesAll) {
    if (!code) return Word::None;
    if (*code == kYes) return carriesAll ? Word::Yes : Word::None;
    return markedFinal ? Word::FinalNo : Word::None;
}

bool isText(const Json::Value& carried) {
    return carried.isString() && !carried.asString().empty();
}

bool isRecord(const Json::Value& carried) {
    return carried.isObject() && !carried.empty();
}

/// The word in the JSON that a form or the cloud had from the service with an HTTP success; `carried` tells whether a
/// member that the yes names is whole.
Word wordInJson(const Json::Value& answer, std::span<const char* const> yesCarries,
                bool (*carried)(const Json::Value&)) {
    if (!answer.isObject()) return Word::None;
    // A reply that the service asks the game to drop, or that says the account is logged in elsewhere, is no word on
    // the entry.
    const int status = js::getInt(answer, "status");
    if (status == HttpManager::kSilent || status == HttpManager::kLoggedInElsewhere) return Word::None;
    const Json::Value& code = js::member(answer, "code");
    return wordOf(code.isIntegral() ? std::optional(code.asLargestInt()) : std::nullopt, refusedForGood(answer),
                  std::ranges::all_of(yesCarries, [&](const char* name) { return carried(js::member(answer, name)); }));
}

}  // namespace

std::string ownerNow() {
    return qvData->playerToken.empty() ? "" : sha256Hex(qvData->playerToken);
}

Word wordOn(const FormReply& reply, std::span<const char* const> yesCarries) {
    if (!reply.transferred || !reply.parsed || !reply.answer.answered()) return Word::None;
    return wordInJson(reply.json, yesCarries, isText);
}

Word wordOn(const CloudReply& reply, std::span<const char* const> yesCarries) {
    if (!reply.transferred || !reply.parsed || !reply.answer.answered()) return Word::None;
    return wordInJson(reply.json, yesCarries, isRecord);
}

Word wordOn(const ServiceReply& reply, std::span<const char* const> yesCarries) {
    // A signed post's JSON that came with an HTTP error is no word, as a form's is not.
    const nlohmann::json& answer = reply.body();
    if (!reply.answered() || !answer.is_object() || reply.code() == HttpManager::kTransportFailed ||
        reply.code() == HttpManager::kSilent || reply.code() == HttpManager::kLoggedInElsewhere)
        return Word::None;
    const nlohmann::json& status = js::member(answer, "status");
    const nlohmann::json& final = js::member(answer, "final");
    const nlohmann::json& message = js::member(answer, "message");
    return wordOf(status.is_number_integer() ? std::optional(status.get<int64_t>()) : std::nullopt,
                  final.is_boolean() && final.get<bool>(), std::ranges::all_of(yesCarries, [&](const char* name) {
                      const nlohmann::json& carried = js::member(message, name);
                      return carried.is_string() && !carried.get<std::string>().empty();
                  }));
}

bool refusedForGood(const Json::Value& answer) {
    // The service marks a refusal final with true alone: a number or text in its place, as JSON of another shape may
    // hold, is no mark of its, and lets go of nothing.
    const Json::Value& code = js::member(answer, "code");
    const Json::Value& final = js::member(answer, "final");
    return code.isIntegral() && code.asLargestInt() != kYes && final.isBool() && final.asBool();
}

Read readList(const KeptListName& list) {
    const KeptFile file = readKeptFile(list.file, KeptForm::Plain);
    Read read;
    if (!file.text && !file.damaged) return read;
    if (!file.text || !js::parse(*file.text, read.entries) || !read.entries.isArray()) {
        read.entries = Json::Value(Json::arrayValue);
        read.damaged = true;
    }
    return read;
}

void setAside(const KeptListName& list, std::string_view why) {
    engine::log::warn("{} holds {}: it is kept as {}", list.file, why, setDamagedFileAside(keptFilePath(list.file)));
    tellOfDamagedFile(list.file, LL(list.damagedWords));
}

bool ListFile::write(const KeptListName& list, const Json::Value& entries) {
    if (engine::FileUtils::writeFile(keptFilePath(list.file), js::dump(entries))) return true;
    engine::log::warn("cannot write {}", list.file);
    return false;
}

std::string checkOf(const std::string& fieldsText) {
    return sha256Hex(fieldsText);
}

}  // namespace kept_list

#include "net/KeptList.h"

#include <algorithm>

#include "app/Localization.h"
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

namespace kept_list {
namespace {

constexpr int kYes = 1;

}  // namespace

std::string ownerNow() {
    return qvData->playerToken.empty() ? "" : sha256Hex(qvData->playerToken);
}

Word wordOn(const FormReply& reply, std::span<const char* const> yesCarries) {
    if (!reply.transferred || !reply.parsed || !reply.answer.answered() || !reply.json.isObject()) return Word::None;
    // A reply that the service asks the game to drop, or that says the account is logged in elsewhere, is no word on
    // the entry.
    if (reply.status() == HttpManager::kSilent || reply.status() == HttpManager::kLoggedInElsewhere) return Word::None;
    const Json::Value& code = js::member(reply.json, "code");
    if (!code.isIntegral()) return Word::None;
    if (code.asLargestInt() == kYes)
        return std::ranges::all_of(yesCarries,
                                   [&](const char* name) {
                                       const Json::Value& carried = js::member(reply.json, name);
                                       return carried.isString() && !carried.asString().empty();
                                   })
                   ? Word::Yes
                   : Word::None;
    return refusedForGood(reply.json) ? Word::FinalNo : Word::None;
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

bool writeList(const KeptListName& list, const Json::Value& entries) {
    if (engine::FileUtils::writeFile(keptFilePath(list.file), js::dump(entries))) return true;
    engine::log::warn("cannot write {}", list.file);
    return false;
}

std::string checkOf(const std::string& fieldsText) {
    return sha256Hex(fieldsText);
}

}  // namespace kept_list

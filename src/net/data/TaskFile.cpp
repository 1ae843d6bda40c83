#include "net/data/TaskFile.h"

#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"

using engine::FileUtils;

namespace taskfile {
namespace {

std::string pathOf(const std::string& name) {
    return FileUtils::getWritablePath() + name;
}

std::string digestOf(const std::string& name, const std::string& text) {
    const bool isLegacy = name == kLegacyProgress || name == kLegacyArchive;
    return ChessMD5::ToKqMD5(settings::get(settings::kTaskFileSalt) + text + settings::get(settings::kTaskFileSuffix) +
                             (isLegacy ? "" : online::packageName() + qvData->playerToken));
}

}  // namespace

std::string progressName() {
    return online::packageName() + "_task.txt";
}

std::string archiveName() {
    return online::packageName() + "_taskInfo";
}

bool exists(const std::string& name) {
    return FileUtils::getFileSize(pathOf(name)) > 0;
}

std::optional<Json::Value> readChecked(const std::string& name) {
    if (!exists(name)) return Json::Value();
    const auto bytes = engine::base64Decode(FileUtils::readText(pathOf(name)).value_or("")).value_or(engine::Bytes());
    const std::string record(bytes.begin(), bytes.end());
    // The last one: the JSON text may hold semicolons of its own.
    const size_t separator = record.rfind(';');
    const std::string text = record.substr(0, separator);
    const std::string digest = separator == record.npos ? "" : record.substr(separator + 1);
    if (digest != digestOf(name, text)) {
        analytics::post("task_check_illegal", {{"plaintext", text}, {"validateCode", digest}});
        return std::nullopt;
    }
    Json::Value value;
    js::parse(text, value);
    return value;
}

Json::Value read(const std::string& name) {
    return readChecked(name).value_or(Json::Value());
}

bool write(const std::string& name, const Json::Value& value) {
    const std::string text = js::dump(value) + '\n';
    return FileUtils::writeFile(pathOf(name), engine::base64Encode(text + ';' + digestOf(name, text)));
}

void remove(const std::string& name) {
    if (exists(name)) FileUtils::removeFile(pathOf(name));
}

std::optional<Json::Value> readProgress() {
    if (!exists(kLegacyProgress)) return readChecked(progressName());
    const auto legacy = readChecked(kLegacyProgress);
    if (!legacy || write(progressName(), *legacy)) remove(kLegacyProgress);
    return legacy;
}

}  // namespace taskfile

#include "net/data/TaskFile.h"

#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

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

struct Envelope {
    std::string text;
    std::string digest;

    /// Reports a digest that does not belong to the text.
    bool holds(const std::string& name) const {
        if (digest == digestOf(name, text)) return true;
        analytics::post("task_check_illegal", {{"plaintext", text}, {"validateCode", digest}});
        return false;
    }
};

Envelope unpack(const std::string& name) {
    const auto bytes = engine::base64Decode(FileUtils::readText(pathOf(name)).value_or("")).value_or(engine::Bytes());
    const std::string record(bytes.begin(), bytes.end());
    // The last one: the JSON text may hold semicolons of its own.
    const size_t separator = record.rfind(';');
    if (separator == record.npos) return {record, ""};
    return {record.substr(0, separator), record.substr(separator + 1)};
}

int slotOf(const Json::Value& entry) {
    return entry.isObject() ? js::asInt(entry["saveFileID"]) : 0;
}

const Json::Value* findSlot(const Json::Value& archive, int slot) {
    if (!archive.isArray()) return nullptr;
    for (const Json::Value& entry : archive)
        if (entry.isObject() && slotOf(entry) == slot) return &entry;
    return nullptr;
}

void putSlot(Json::Value& archive, int slot, const Json::Value& progress) {
    if (!archive.isArray()) archive = Json::Value(Json::arrayValue);
    for (Json::Value& entry : archive)
        if (entry.isObject() && slotOf(entry) == slot) {
            entry["taskInfo"] = progress;
            return;
        }
    Json::Value entry(Json::objectValue);
    entry["saveFileID"] = slot;
    entry["taskInfo"] = progress;
    archive.append(entry);
}

/// The slots of the older archive that the current one lacks; the current one's entries win.
void addMissingSlots(Json::Value& archive, const Json::Value& legacy) {
    if (!legacy.isArray()) return;
    for (const Json::Value& entry : legacy)
        if (entry.isObject() && !findSlot(archive, slotOf(entry))) putSlot(archive, slotOf(entry), entry["taskInfo"]);
}

/// The older archive, read to be moved over. Its text is reported when it is no JSON, and then kept as the reader left
/// it, unchecked.
Json::Value readLegacyArchive() {
    const Envelope envelope = unpack(kLegacyArchive);
    Json::Value value;
    if (!js::parse(envelope.text, value)) {
        analytics::post("load_save_error", {{"err_loc", "/readTaskDataFromSaveFile 643 response err"}});
        return value;
    }
    return envelope.holds(kLegacyArchive) ? value : Json::Value();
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
    const Envelope envelope = unpack(name);
    if (!envelope.holds(name)) return std::nullopt;
    Json::Value value;
    js::parse(envelope.text, value);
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

Json::Value readProgressOrLegacy() {
    return exists(kLegacyProgress) ? read(kLegacyProgress) : read(progressName());
}

void saveSlot(int slot) {
    Json::Value archive = read(archiveName());
    Json::Value progress;
    if (exists(kLegacyProgress)) {
        addMissingSlots(archive, read(kLegacyArchive));
        progress = read(kLegacyProgress);
    } else {
        progress = read(progressName());
    }
    putSlot(archive, slot, progress);
    // The older files go only once what they held is kept.
    if (write(archiveName(), archive))
        removeLegacy();
    else
        engine::log::warn("cannot write the task archive");
}

void loadSlot(int slot) {
    const bool moving = exists(kLegacyArchive);
    const Json::Value archive = moving ? readLegacyArchive() : read(archiveName());
    const Json::Value* entry = findSlot(archive, slot);
    if (write(progressName(), entry ? (*entry)["taskInfo"] : Json::Value()))
        removeLegacy();
    else
        engine::log::warn("cannot write the task file");
}

void removeLegacy() {
    remove(kLegacyArchive);
    remove(kLegacyProgress);
}

}  // namespace taskfile

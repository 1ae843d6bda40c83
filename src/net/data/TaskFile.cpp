#include "net/data/TaskFile.h"

#include <algorithm>
#include <string_view>

#include "app/Localization.h"
#include "core/ChessMD5.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

using engine::FileUtils;

namespace taskfile {
namespace {

std::string pathOf(const std::string& name) {
    return keptFilePath(name);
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

constexpr size_t kDigestLength = 32;

bool isDigest(std::string_view text) {
    return text.size() == kDigestLength &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isArchive(const std::string& name) {
    return name == kLegacyArchive || name == archiveName();
}

/// A damaged file goes aside, where what is written later takes nothing of it, and the player hears of it.
void setAside(const std::string& name, std::string_view why) {
    engine::log::warn("{} {}: it is kept as {}", name, why, setDamagedFileAside(pathOf(name)));
    tellOfDamagedFile(name, LL(isArchive(name) ? "task_archive_damaged" : "task_progress_damaged"));
}

/// None for a missing file and for a damaged one, which is set aside. The game writes no empty file, nor one that is
/// no Base64, lacks its digest or holds other text than JSON. A whole file whose digest is not this game's and
/// account's is no damaged one: so reads a file that another account wrote on this device, or one read before the
/// login, which `Envelope::holds` judges.
std::optional<Envelope> unpack(const std::string& name) {
    const KeptFile file = readKeptFile(name, KeptForm::Plain);
    if (!file.text && !file.damaged) return std::nullopt;
    const auto bytes = file.text ? engine::base64Decode(*file.text) : std::nullopt;
    if (!bytes || bytes->empty()) {
        setAside(name, "is no Base64");
        return std::nullopt;
    }
    const std::string record(bytes->begin(), bytes->end());
    // The last one: the JSON text may hold semicolons of its own.
    const size_t separator = record.rfind(';');
    Envelope envelope{record.substr(0, separator), separator == record.npos ? "" : record.substr(separator + 1)};
    Json::Value value;
    if (!isDigest(envelope.digest) ||
        (envelope.digest != digestOf(name, envelope.text) && !js::parse(envelope.text, value))) {
        setAside(name, "holds no record of the tasks");
        return std::nullopt;
    }
    return envelope;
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
    const std::optional<Envelope> envelope = unpack(kLegacyArchive);
    Json::Value value;
    if (!envelope) return value;
    if (!js::parse(envelope->text, value)) {
        analytics::post("load_save_error", {{"err_loc", "/readTaskDataFromSaveFile 643 response err"}});
        return value;
    }
    return envelope->holds(kLegacyArchive) ? value : Json::Value();
}

}  // namespace

std::string progressName() {
    return online::packageName() + "_task.txt";
}

std::string archiveName() {
    return online::packageName() + "_taskInfo";
}

bool exists(const std::string& name) {
    // The game writes no empty file: one emptied is damaged, and read to be set aside.
    return holdsAnything(pathOf(name));
}

std::optional<Json::Value> readChecked(const std::string& name) {
    const std::optional<Envelope> envelope = unpack(name);
    if (!envelope) return Json::Value();
    if (!envelope->holds(name)) return std::nullopt;
    Json::Value value;
    js::parse(envelope->text, value);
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

// An older file found damaged has gone aside as it was read, and the current one stands.

std::optional<Json::Value> readProgress() {
    if (!exists(kLegacyProgress)) return readChecked(progressName());
    const auto legacy = readChecked(kLegacyProgress);
    if (!exists(kLegacyProgress)) return readChecked(progressName());
    if (!legacy || write(progressName(), *legacy)) remove(kLegacyProgress);
    return legacy;
}

Json::Value readProgressOrLegacy() {
    if (exists(kLegacyProgress))
        if (Json::Value legacy = read(kLegacyProgress); exists(kLegacyProgress)) return legacy;
    return read(progressName());
}

void saveSlot(int slot) {
    Json::Value archive = read(archiveName());
    Json::Value progress;
    if (exists(kLegacyProgress)) {
        addMissingSlots(archive, read(kLegacyArchive));
        progress = read(kLegacyProgress);
    }
    if (!exists(kLegacyProgress)) progress = read(progressName());
    putSlot(archive, slot, progress);
    // The older files go only once what they held is kept.
    if (write(archiveName(), archive))
        removeLegacy();
    else
        engine::log::warn("cannot write the task archive");
}

void loadSlot(int slot) {
    Json::Value archive = exists(kLegacyArchive) ? readLegacyArchive() : Json::Value();
    if (!exists(kLegacyArchive)) archive = read(archiveName());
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

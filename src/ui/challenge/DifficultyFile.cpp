/*
 * Keeps the chosen difficulties on disk and reads them back. Writing turns the records into
 * compact JSON, appends the digest of that exact text and encodes both as Base64. Reading undoes
 * these steps in reverse and compares the digest before parsing. A failure at any of them ends in
 * setAside, which moves the file away, tells the player and returns null.
 */
#include "ui/challenge/DifficultyFile.h"

#include <json/reader.h>
#include <json/writer.h>

#include <sstream>

#include "app/Localization.h"
#include "core/ChessMD5.h"
#include "core/DamagedFile.h"
#include "core/QvUtils.h"
#include "core/Settings.h"
#include "net/FormPost.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

namespace challenge::difficulty_file {
namespace {

constexpr char kDigestSeparator = ';';
constexpr const char* kFile = "_diff";
constexpr const char* kListName = "DdiffList";

/// jsoncpp's compact form: no spaces, members in key order, one line feed at the end.
std::string compact(const Json::Value& records) {
    // The digest covers the text made here, final line feed included, and reading checks the
    // stored text without writing it anew.
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, records) + "\n";
}

}  // namespace

std::string path() {
    return keptFilePath(kFile);
}

namespace {

/// A damaged file goes aside, and the player hears that the challenges' difficulties begin again.
Json::Value setAside() {
    // The argument does the moving, so this call is more than a log line and must stay.
    engine::log::warn("the difficulty file is kept as {}", setDamagedFileAside(path()));
    tellOfDamagedFile(kFile, LL("difficulty_file_damaged"));
    return Json::nullValue;
}

}  // namespace

std::string digestOf(const std::string& json) {
    // The order and content of these pieces are part of the file format: changing one makes the
    // files already written fail the check.
    return ChessMD5::ToKqMD5(settings::get(settings::kDifficultyFileSalt) + json + kListName + online::packageName());
}

Json::Value floadDifficult(const Json::Value& kept) {
    const KeptFile file = readKeptFile(kFile, KeptForm::Plain);
    // A damaged file goes on even without text: it then has nothing to decode and is set aside
    // below.
    if (!file.text && !file.damaged) return kept;
    const std::optional<engine::Bytes> decoded = file.text ? engine::base64Decode(*file.text) : std::nullopt;
    if (!decoded) {
        engine::log::warn("the difficulty file is no Base64");
        return setAside();
    }
    // The decoded bytes carry no terminating zero, so the view takes their length explicitly.
    const std::vector<std::string> parts = qv_utils::split(
        std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()), kDigestSeparator);
    // The size is tested first because text without a separator gives a single part and parts[1]
    // would not exist.
    if (parts.size() < 2 || parts[1] != digestOf(parts[0])) {
        engine::log::warn("the difficulty file does not match its digest");
        return setAside();
    }
    Json::Value records;
    Json::CharReaderBuilder reader;
    std::string error;
    std::istringstream text(parts[0]);
    if (!Json::parseFromStream(reader, text, &records, &error)) {
        engine::log::warn("the difficulty file holds no JSON: {}", error);
        return setAside();
    }
    return records;
}

bool fwriteDifficult(const Json::Value& records) {
    const std::string json = compact(records);
    return engine::FileUtils::writeFile(path(), engine::base64Encode(json + kDigestSeparator + digestOf(json)));
}

}  // namespace challenge::difficulty_file

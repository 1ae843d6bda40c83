#include "update/ModulePackage.h"

#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "core/BakedGame.h"
#include "core/ChessFile.h"
#include "core/Digest.h"
#include "data/ConfigKeys.h"
#include "data/FeatureFile.h"
#include "data/GameHallConst.h"
#include "data/tables/FileReferences.h"
#include "data/tables/TableFields.h"
#include "data/tables/TableReferences.h"
#include "data/tables/TableRow.h"
#include "data/tables/TableValues.h"
#include "platform/engine/system/FileUtils.h"
#include "script/ScriptHandler.h"
#include "update/WholeMedia.h"

using engine::FileUtils;

namespace module_package {
namespace {

/// The folders of a game that its start and its saves read as data: the tables and the scenes.
constexpr std::string_view kTableFolders[] = {"json/", "jsonMap/"};
constexpr std::string_view kSceneFolder = "Scenes/";
constexpr std::string_view kTableSuffix = ".json", kSceneSuffix = ".eex_new";
constexpr char kNoDigest = '-';
/// The version of a module whose record an older hall wrote, without one: the least that counts as installed.
constexpr int kVersionOfAnOlderRecord = 1;

std::string pathIn(const std::string& folder, std::string_view file) {
    return folder + "/" + std::string(file);
}

std::optional<std::string> featuresOf(const std::string& folder) {
    return ChessFile::directReadFile(pathIn(folder, baked_game::kFeatureFile));
}

/// The files below `under` of the folder, by their paths below the folder, in order.
void listFiles(const std::string& folder, const std::string& under, std::vector<std::string>& files) {
    for (const std::string& name : FileUtils::listFiles(pathIn(folder, under))) {
        if (name.ends_with('/'))
            listFiles(folder, under + name, files);
        else
            files.push_back(under + name);
    }
}

std::vector<std::string> filesBelow(const std::string& folder, const std::string& under) {
    std::vector<std::string> files;
    listFiles(folder, under, files);
    return files;
}

bool isTable(std::string_view path, std::string_view game) {
    if (!path.starts_with(game) || !path.ends_with(kTableSuffix)) return false;
    path.remove_prefix(game.size());
    return std::ranges::any_of(kTableFolders, [path](std::string_view folder) { return path.starts_with(folder); });
}

bool isScene(std::string_view path, std::string_view game) {
    return path.starts_with(std::string(game) + std::string(kSceneFolder)) && path.ends_with(kSceneSuffix);
}

/// What the game parses, where one byte changed may keep the size and spoil the file.
bool isData(std::string_view path, std::string_view game) {
    return path == baked_game::kFeatureFile || isTable(path, game) || isScene(path, game);
}

/// Reads the files of a folder as the game reads its resources: out of their containers when the hall or the module
/// keeps them in one.
class GameFiles {
public:
    /// Sealed when the hall seals what it keeps or the package's own feature table says so: the feature table of a
    /// game that this process has already started plays no part in how another package is read.
    GameFiles(std::string folder, const Json::Value& features) : folder_(std::move(folder)) {
        encrypted_ = gameHallConst && gameHallConst->EncryptResource;
        if (!encrypted_) config::apply(features, "EncryptResource", encrypted_);
    }

    std::optional<std::string> read(const std::string& path) const {
        const std::string file = pathIn(folder_, path);
        return encrypted_ ? ChessFile::encryptReadFile(file) : ChessFile::directReadFile(file);
    }

    /// Why the file does not load as the game loads it; empty when it does.
    std::string fault(const std::string& path, std::string_view game) const {
        if (isTable(path, game)) return tableFault(path, game);
        if (isScene(path, game)) {
            const auto scene = read(path);
            return scene && ScriptHandler::isSceneFile(*scene) ? std::string() : path + " does not read as a scene";
        }
        if (whole_media::isMedia(path)) {
            const auto bytes = readMedia(path);
            if (bytes) return whole_media::fault(path, *bytes);
            return path +
                   (sealedPicture(path) ? " is not a picture in the container that the game opens" : " cannot be read");
        }
        return {};
    }

    /// The entries that a value names: each of a text such as "3,15,40", or a whole number.
    static std::vector<std::string> entriesOf(const Json::Value* value) {
        if (value && value->isString()) return tables::entriesOfText(value->asString());
        if (value && value->isIntegral()) return std::vector{std::to_string(js::asInt64(*value))};
        return {};
    }

    /// Why a row of a table names a row that another table of the game lacks, naming both; empty when each names one
    /// that is there. The game would find no such row, and read another or its default in its place.
    std::string referenceFault(std::string_view game) const {
        std::map<std::string, Json::Value, std::less<>> tablesRead;
        const auto rowsOf = [&](std::string_view table) -> const Json::Value& {
            const auto found = tablesRead.find(table);
            if (found != tablesRead.end()) return found->second;
            const std::string path = fmt::format("{}json/{}{}", game, table, kTableSuffix);
            const tables::TableFile file(path.substr(game.size()), read(path));
            return tablesRead.emplace(std::string(table), file.document()).first->second;
        };
        std::map<std::string_view, std::set<std::string>> held;  // by "table.field"
        for (const tables::TableReference& reference : tables::kTableReferences) {
            auto [ids, isNew] = held.try_emplace(reference.to);
            if (isNew)
                for (const Json::Value& row : rowsOf(tables::tableOf(reference.to)))
                    for (std::string& id : entriesOf(tables::memberOf(row, tables::fieldOfColumn(reference.to))))
                        ids->second.insert(std::move(id));
            const Json::Value& rows = rowsOf(tables::tableOf(reference.from));
            const std::string_view field = tables::fieldOfColumn(reference.from);
            for (Json::ArrayIndex row = 0; row < rows.size(); ++row)
                for (const std::string& entry : entriesOf(tables::memberOf(rows[row], field)))
                    if (!tables::namesNone(reference, entry) && !ids->second.contains(entry))
                        return fmt::format("row {} of {}json/{}{}, \"{}\", names {} {}, which no row of {} holds",
                                           row + 1, game, tables::tableOf(reference.from), kTableSuffix, field,
                                           reference.to, entry, tables::tableOf(reference.to));
        }
        return {};
    }

    /// Why a row of a table names a picture or a sound that the package lacks where the game looks for it, naming both;
    /// empty when each is there. The game would show the default picture of its folder in its place, or play nothing.
    std::string fileFault(std::string_view game) const {
        std::vector<std::string> folders = {"GameResources/"};
        for (const std::string_view folder : tables::kSharedFileFolders)
            folders.push_back("GameResources/globalres/" + std::string(folder));
        for (const std::string_view folder : tables::kGameFileFolders)
            folders.push_back(std::string(game) + std::string(folder));
        const auto isThere = [&](const std::string& name) {
            return std::ranges::any_of(folders, [&](const std::string& folder) {
                return FileUtils::getFileSize(pathIn(folder_, folder + name)) > 0;
            });
        };
        for (const tables::FileReference& reference : tables::kFileReferences) {
            const std::string path = fmt::format("{}json/{}{}", game, tables::tableOf(reference.from), kTableSuffix);
            const tables::TableFile table(path.substr(game.size()), read(path));
            const std::string_view field = tables::fieldOfColumn(reference.from);
            for (int row = 0; row < table.size(); ++row)
                for (const std::string& entry : entriesOf(tables::memberOf(table.document()[row], field))) {
                    if (reference.namesNoFile && reference.namesNoFile(entry)) continue;
                    const std::optional<std::string> name = reference.nameOf(entry);
                    if (name && isThere(*name)) continue;
                    return fmt::format("row {} of {}, \"{}\", names {}, which the module lacks", row + 1, path, field,
                                       name ? *name : "no file, as \"" + entry + "\" is no number");
                }
        }
        return {};
    }

    /// Why a general's level lies outside the levels of the game's const.json, whose experience table ends at its
    /// highest; empty when each lies within.
    std::string levelFault(std::string_view game) const {
        const std::string constants = fmt::format("{}json/const.json", game);
        const tables::TableFile file(constants.substr(game.size()), read(constants));
        if (!file || file.size() == 0 || !file.document()[0].isObject()) return {};
        const Json::Value* highest = tables::memberOf(file.document()[0], "MAX_ACTOR_LEVEL");
        if (!highest || !highest->isIntegral() || js::asInt64(*highest) < 1) return {};
        const long long most = js::asInt64(*highest);
        for (const std::string_view column : tables::kLevelFields) {
            const std::string path = fmt::format("{}json/{}{}", game, tables::tableOf(column), kTableSuffix);
            const tables::TableFile table(path.substr(game.size()), read(path));
            for (int row = 0; row < table.size(); ++row) {
                const Json::Value* level = tables::memberOf(table.document()[row], tables::fieldOfColumn(column));
                if (level && level->isIntegral() && (js::asInt64(*level) < 1 || js::asInt64(*level) > most))
                    return fmt::format(
                        "row {} of {}, \"{}\": a general's level is 1 to {} (MAX_ACTOR_LEVEL of {}), "
                        "and this one is {}",
                        row + 1, path, tables::fieldOfColumn(column), most, constants, js::asInt64(*level));
            }
        }
        return {};
    }

private:
    /// The frame buffer and the sprites open every picture's container where resources are sealed, and the sounds
    /// play as they lie.
    bool sealedPicture(const std::string& path) const { return encrypted_ && whole_media::isPicture(path); }
    std::optional<std::string> readMedia(const std::string& path) const {
        const std::string file = pathIn(folder_, path);
        return sealedPicture(path) ? ChessFile::encryptReadFile(file) : ChessFile::directReadFile(file);
    }

    /// A table of the game holds rows of the fields that the game reads from it, each holding what the game reads
    /// there, and rows at all where a new game needs them: rows of another table, or none, load as an array and leave
    /// a game without generals or stages, and a general whose id is a word reads as no general.
    std::string tableFault(const std::string& path, std::string_view game) const {
        // The loaders name their tables by the path below the game's folder, which says what the rows hold.
        const std::string named = path.substr(game.size());
        const tables::TableFile table(named, read(path));
        if (!table) return path + " does not load as a table";
        const tables::TableFields* declared = tables::fieldsOf(named);
        if (!declared) return {};
        if (declared->rows == tables::Rows::Needed && table.size() == 0)
            return path + " holds no rows, and a new game cannot play without them";
        for (int row = 0; row < table.size(); ++row) {
            const Json::Value& value = table.document()[row];
            if (!value.isObject()) return fmt::format("row {} of {} is not a row of fields", row + 1, path);
            for (const std::string& field : value.getMemberNames())
                if (!tables::declares(*declared, field))
                    return fmt::format("row {} of {} has \"{}\", which the game does not read of {}", row + 1, path,
                                       field, declared->table);
            if (const auto fault = tables::rowFault(*declared, value, row))
                return fmt::format("row {} of {}, \"{}\": {}", row + 1, path, fault->field, fault->why);
        }
        if (const auto repeated = tables::repeatedKey(*declared, table.document()))
            return fmt::format("row {} of {} has the {} of row {}, whose place it would take", repeated->later + 1,
                               path, repeated->key, repeated->earlier + 1);
        return {};
    }

    std::string folder_;
    bool encrypted_ = false;
};

/// The game's own folder ("GameResources/" and its name, with a '/') that the folder's feature table names.
std::optional<std::string> gameOf(const std::string& folder) {
    const auto features = featuresOf(folder);
    return features ? baked_game::gameFolder(*features) : std::nullopt;
}

/// The tables and scenes of the installed version's game, which its saves may stand in.
std::vector<std::string> dataOf(const std::string& folder, const std::string& game) {
    std::vector<std::string> files;
    for (const std::string_view under : kTableFolders) listFiles(folder, game + std::string(under), files);
    listFiles(folder, game + std::string(kSceneFolder), files);
    std::erase_if(files, [&](const std::string& path) { return !isData(path, game); });
    return files;
}

/// The record's first line: the count of the files, the version installed, which an older record leaves out, and the
/// digest that binds that version to the lines of the files, which the records of the hall before leave out too.
struct RecordHead {
    int64_t count = -1;
    int version = kVersionOfAnOlderRecord;
    bool hasVersion = false;
    std::string_view digest;
};

/// A line of the record.
struct RecordedFile {
    int64_t size = 0;
    std::string_view digest;
    std::string_view path;
};

bool readNumber(std::string_view text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

/// The lines of a text whose every line ends in '\n'; none when the last is cut.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) lines.clear();
    return lines;
}

std::optional<RecordHead> recordHead(std::string_view line) {
    RecordHead head;
    const size_t blank = line.find(' ');
    if (!readNumber(line.substr(0, blank), head.count) || head.count < 0) return std::nullopt;
    if (blank == line.npos) return head;
    const size_t afterVersion = line.find(' ', blank + 1);
    int64_t version = 0;
    if (!readNumber(line.substr(blank + 1, afterVersion - blank - 1), version) || version < 1 ||
        version > std::numeric_limits<int>::max())
        return std::nullopt;
    head.version = static_cast<int>(version);
    head.hasVersion = true;
    if (afterVersion != line.npos) head.digest = line.substr(afterVersion + 1);
    return head;
}

/// What the record's first line holds to its version: the version and every line of the files after it, so that a
/// version written over by hand, or by a damaged disk, no longer matches the files that were installed as it.
std::string versionDigest(int version, std::span<const std::string_view> fileLines) {
    std::string text = std::to_string(version) + "\n";
    for (const std::string_view line : fileLines) text.append(line).append("\n");
    return sha256Hex(text);
}

std::optional<RecordedFile> recordedFile(std::string_view line) {
    const size_t afterSize = line.find(' ');
    const size_t afterDigest = afterSize == line.npos ? line.npos : line.find(' ', afterSize + 1);
    RecordedFile file;
    if (afterDigest == line.npos || !readNumber(line.substr(0, afterSize), file.size)) return std::nullopt;
    file.digest = line.substr(afterSize + 1, afterDigest - afterSize - 1);
    file.path = line.substr(afterDigest + 1);
    return file;
}

}  // namespace

std::string fault(const std::string& folder, const std::string& package, const std::string& installed) {
    const auto features = featuresOf(folder);
    Json::Value keys;
    if (const char* why = feature_file::refusal(features, &keys)) return why;
    const std::string lacks = baked_game::lacks(
        features, [&](const std::string& path) { return FileUtils::getFileSize(pathIn(folder, path)) > 0; });
    if (!lacks.empty()) return "the module lacks " + lacks;
    if (const std::string named = js::getString(keys, "PackageName"); named != package)
        return fmt::format("its {} names the module \"{}\"", baked_game::kFeatureFile, named);
    const std::string game = *baked_game::gameFolder(*features);
    const std::optional<std::string> before = installed.empty() ? std::nullopt : gameOf(installed);
    if (before && *before != game) return fmt::format("it plays {} in place of the installed {}", game, *before);

    for (const tables::TableFields& table : tables::kTableFields) {
        const std::string path = fmt::format("{}json/{}{}", game, table.table, kTableSuffix);
        if (!FileUtils::isFileExist(pathIn(folder, path))) return "the module lacks " + path;
    }
    const GameFiles files(folder, keys);
    // The pictures and sounds of the hall's own folders too, which the module's screens show.
    for (const std::string& path : filesBelow(folder, "GameResources/"))
        if (std::string why = files.fault(path, game); !why.empty()) return why;
    if (std::string why = files.referenceFault(game); !why.empty()) return why;
    if (std::string why = files.fileFault(game); !why.empty()) return why;
    if (std::string why = files.levelFault(game); !why.empty()) return why;
    if (before) {
        for (const std::string& path : dataOf(installed, game))
            if (!FileUtils::isFileExist(pathIn(folder, path)))
                return "the module lacks " + path + ", which the installed version holds";
    }
    return {};
}

std::string listedFault(const std::string& folder, const std::string& gameName) {
    if (gameName.empty()) return {};
    Json::Value keys;
    if (const char* why = feature_file::refusal(featuresOf(folder), &keys)) return why;
    const std::string named = js::getString(keys, "GameName");
    if (named == gameName) return {};
    return fmt::format("its {} names the game \"{}\", which the hall lists as \"{}\"", baked_game::kFeatureFile, named,
                       gameName);
}

// One line of the count of files and the version, then one a file: its size, its SHA-256 or '-', and its path below
// the folder.
bool writeRecord(const std::string& folder, int version) {
    const auto features = featuresOf(folder);
    const std::optional<std::string> game = features ? baked_game::gameFolder(*features) : std::nullopt;
    if (!game) return false;
    const std::vector<std::string> files = filesBelow(folder, "GameResources/");
    std::vector<std::string> lines;
    for (const std::string& path : files) {
        std::string digest(1, kNoDigest);
        if (isData(path, *game)) {
            const auto bytes = FileUtils::readText(pathIn(folder, path));
            if (!bytes) return false;
            digest = sha256Hex(*bytes);
        }
        lines.push_back(fmt::format("{} {} {}", FileUtils::getFileSize(pathIn(folder, path)), digest, path));
    }
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    std::string record = fmt::format("{} {} {}\n", files.size(), version, versionDigest(version, views));
    for (const std::string& line : lines) record.append(line).append("\n");
    return FileUtils::writeFile(pathIn(folder, kRecordFile), record);
}

std::optional<std::string> recordFault(const std::string& folder) {
    const std::string recordPath = pathIn(folder, kRecordFile);
    if (!FileUtils::isFileExist(recordPath)) return std::nullopt;
    const std::string damaged = std::string(kRecordFile) + " is damaged";
    const auto record = FileUtils::readText(recordPath);
    std::vector<std::string_view> lines;
    if (record) lines = linesOf(*record);
    const std::optional<RecordHead> head = lines.empty() ? std::nullopt : recordHead(lines.front());
    if (!head || head->count != static_cast<int64_t>(lines.size()) - 1) return damaged;
    if (!head->digest.empty() && head->digest != versionDigest(head->version, std::span(lines).subspan(1)))
        return damaged;

    // A record checks what it lists: one without the files that a start reads first checks nothing that matters.
    std::vector<std::string> unlisted = {std::string(baked_game::kFeatureFile)};
    if (const std::optional<std::string> game = gameOf(folder))
        for (const std::string_view file : baked_game::kKeyFiles) unlisted.push_back(*game + std::string(file));
    for (const std::string_view line : std::span(lines).subspan(1)) {
        const std::optional<RecordedFile> recorded = recordedFile(line);
        if (!recorded) return damaged;
        std::erase(unlisted, recorded->path);
    }
    if (!unlisted.empty()) return damaged;

    for (const std::string_view line : std::span(lines).subspan(1)) {
        const std::optional<RecordedFile> recorded = recordedFile(line);
        const std::string path(recorded->path), file = pathIn(folder, path);
        if (!FileUtils::isFileExist(file)) return "the module lacks " + path;
        if (FileUtils::getFileSize(file) != recorded->size) return path + " is not the size that it was installed with";
        if (recorded->digest == std::string_view(&kNoDigest, 1)) continue;
        const auto bytes = FileUtils::readText(file);
        if (!bytes || sha256Hex(*bytes) != recorded->digest) return path + " is not as it was installed";
    }
    return std::string();
}

std::optional<int> recordedVersion(const std::string& folder) {
    const auto record = FileUtils::readText(pathIn(folder, kRecordFile));
    if (!record) return std::nullopt;
    const std::optional<RecordHead> head = recordHead(std::string_view(*record).substr(0, record->find('\n')));
    if (!head) return std::nullopt;
    // The folder proves the version by what it holds: the files as the record lists them, and a version that the
    // record's digest binds to them. A version written without its digest, as the hall before wrote it, proves none.
    const std::optional<std::string> fault = recordFault(folder);
    if (!fault || !fault->empty()) return 0;
    if (head->hasVersion && head->digest.empty()) return 0;
    return head->version;
}

}  // namespace module_package

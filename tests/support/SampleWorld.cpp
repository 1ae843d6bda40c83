/*
 * Sets up the game's data without running the game: it points the file system at the baked content
 * and a temporary folder, loads the configuration, and then builds the global records. The
 * configuration lives as long as the world, while `reload` replaces the records. The table setters
 * write a file into an overlay folder through `putFile` and then reload, so the records are read
 * again with the change in them.
 */
#include "support/SampleWorld.h"

#include <json/value.h>

#include <optional>

#include "app/Chess.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/system/UserDefault.h"
#include "state/History.h"

using engine::FileUtils;

namespace support {
namespace {

/// Owns a record, and keeps the game's global pointer on it for as long as it lives.
template <class Record>
class Global {
public:
    // The record is complete before this body runs, but the game's pointer is not yet on it while
    // the record's own constructor runs.
    explicit Global(Record*& pointer) : pointer_(pointer) { pointer_ = record_.get(); }
    // The record is destroyed while the game's pointer still leads to it, so its destructor can
    // reach itself through the global; the pointer is cleared afterwards.
    ~Global() {
        record_.reset();
        pointer_ = nullptr;
    }

private:
    Record*& pointer_;
    std::unique_ptr<Record> record_ = std::make_unique<Record>();
};

std::string tablePath(const std::string& table) {
    return "json/" + table + ".json";
}

}  // namespace

struct SampleWorld::Configuration {
    // `funConst` is created only after the hall's configuration is loaded, which is why `game` is
    // an optional filled here and not a plain member like `hall`.
    Configuration() {
        gameHallConst->loadConfig();
        game.emplace(funConst);
        funConst->loadConfig();
        funConst->loadServiceUrl();
    }

    Global<GameHallConst> hall{gameHallConst};
    std::optional<Global<FunctionConst>> game;
};

// Built from top to bottom and destroyed in reverse, so `history` goes while `qvData` and
// `modConst` still stand.
struct SampleWorld::Records {
    Global<ChessData> data{qvData};
    Global<ModConst> constants{modConst};
    Global<History> state{history};
};

SampleWorld::SampleWorld(std::string_view variant) {
    FileUtils::setResourceRoot(contentDir(variant).string());
    FileUtils::setWritablePath(writable.path().string());
    engine::UserDefault::reload();
    engine::Random::fixSeed(1);

    // The overlay comes first, so a file put there hides the content's own. These two paths have
    // to serve for loading the configuration, because the game's folders below are named after
    // `GamePath`, which is known only once that is done.
    FileUtils::setSearchPaths({overrides_.path().string(), "GameResources"});
    configuration_ = std::make_unique<Configuration>();
    const std::string game = "GameResources/" + funConst->GamePath;
    for (const std::string& path : {game + "/globalres", game + "/globalres/general_ui", game, game + "/img"}) {
        FileUtils::addSearchPath(path);
    }
    FileUtils::addSearchPath("GameResources/globalres/general_ui");
    FileUtils::addSearchPath("GameResources/globalres");
    reload();
}

// Pictures that a new game preloads are read on pool threads, through the records: those end first. A screen stack
// made on the way was built around these records, and must not outlive them into the next world of the process.
SampleWorld::~SampleWorld() {
    engine::MainThread::waitForBackgroundWork();
    Chess::destroyInstance();
}

void SampleWorld::reload() {
    engine::MainThread::waitForBackgroundWork();
    // The old records must go before the new ones are made. In a single assignment the old ones
    // would be destroyed last, and their destructors would set the globals, by then on the new
    // records, to null.
    records_.reset();
    records_ = std::make_unique<Records>();
    qvData->ChessInitData();
}

// Content is encrypted where the game expects its resources so, except for ".bin" files and empty
// ones, which are written as they are. The cached entries are purged because an earlier lookup of
// the name may be remembered. Records already loaded do not change until `reload`.
void SampleWorld::putFile(const std::string& name, std::string_view content) {
    const bool sealed = ChessFile::resourcesAreEncrypted() && !content.empty() && !name.ends_with(".bin");
    overrides_.write(funConst->GamePath + "/" + name,
                     sealed ? SecretFile().encryptData(content) : std::string(content));
    FileUtils::purgeCachedEntries();
}

void SampleWorld::setTable(const std::string& table, std::string_view json) {
    putFile(tablePath(table), json);
    reload();
}

// The new row's index is the old row count: on a table of three rows it becomes row 3. Text that
// does not parse fails the test and leaves the table as it was.
void SampleWorld::addRow(const std::string& table, std::string_view json) {
    Json::Value rows = ChessData::loadFileJsonValue(tablePath(table)), row;
    ASSERT_TRUE(js::parse(json, row)) << json;
    rows.append(row);
    setTable(table, js::dump(rows));
}

// The table is an array whose first element holds the constants by key, so the other keys keep
// their values.
void SampleWorld::setConstant(const std::string& key, int value) {
    Json::Value constants = ChessData::loadFileJsonValue(tablePath("const"));
    constants[0][key] = value;
    setTable("const", js::dump(constants));
}

}  // namespace support

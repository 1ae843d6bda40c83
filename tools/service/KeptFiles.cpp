#include "service/KeptFiles.h"

#include <fmt/format.h>

#include <set>
#include <vector>

#include "service/Database.h"

namespace fs = std::filesystem;

namespace service {
namespace {

enum class State { Waiting = 0, Kept = 1, Gone = 2 };

constexpr const char* kTable =
    "CREATE TABLE IF NOT EXISTS files (name TEXT PRIMARY KEY, state INTEGER NOT NULL) WITHOUT ROWID";
/// How to copy a data folder that a service uses, told with a copy that lacks what its rows name.
constexpr const char* kHowToCopy =
    "with the service stopped, or while it rests and its service.db-wal is empty, its database and blobs/ together";
/// What `replaceFile` leaves of a write that a kill cut short.
constexpr std::string_view kUnfinished = ".tmp";

std::string stateText(State state) {
    return std::to_string(static_cast<int>(state));
}

/// The names of the files in the folder, but those whose write was cut short.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (auto file = fs::directory_iterator(folder, ignored); !ignored && file != fs::directory_iterator();
         file.increment(ignored))
        if (const std::string name = file->path().filename().string();
            file->is_regular_file(ignored) && !name.ends_with(kUnfinished))
            names.insert(name);
    return names;
}

}  // namespace

KeptFiles::KeptFiles(Database& database, fs::path folder) : database_(database), folder_(std::move(folder)) {}

bool KeptFiles::adoptFolder() {
    bool done = database_.run("BEGIN IMMEDIATE") && database_.run(kTable);
    for (const std::string& name : filesIn(folder_))
        done = done && database_.run("INSERT OR IGNORE INTO files VALUES (?, ?)", {name, stateText(State::Kept)});
    if (done && database_.run("COMMIT")) return true;
    database_.run("ROLLBACK");
    return false;
}

std::string KeptFiles::open(size_t accounts, const fs::path& databaseFile) {
    bool hasTable = false;
    if (!database_.run("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'files'", {},
                       [&](const Database::Row&) { hasTable = true; }))
        return fmt::format("cannot read {}: {}", databaseFile.string(), database_.error());
    std::set<std::string> present = filesIn(folder_);
    if (!hasTable) {
        // A service that kept no record: its folder's files are its rows', unless it holds no account at all, as a
        // file that was copied without its log holds none.
        if (accounts == 0 && !present.empty())
            return fmt::format(
                "{} holds no account while {} holds {} files of accounts, as when it is copied "
                "without its -wal file or put back from an older copy",
                databaseFile.string(), folder_.string(), present.size());
        if (!adoptFolder()) return fmt::format("cannot use {}: {}", databaseFile.string(), database_.error());
        return {};
    }
    std::set<std::string> unfinished;
    std::vector<std::string> missing, unknown;
    size_t known = 0;
    if (!database_.run("SELECT name, state FROM files", {}, [&](const Database::Row& row) {
            // A state that no write of the store's gives, as one mended by hand, removes no file: the file is kept.
            if (row[1] == stateText(State::Waiting) || row[1] == stateText(State::Gone)) {
                unfinished.insert(row[0]);
                return;
            }
            if (row[1] != stateText(State::Kept)) unknown.push_back(row[0]);
            if (present.erase(row[0]))
                ++known;
            else
                missing.push_back(row[0]);
        }))
        return fmt::format("cannot read {}: {}", databaseFile.string(), database_.error());
    // A save that the rows name and the folder lacks would be answered as no save at all: the folder was copied while
    // the service wrote to it, its files before its database.
    if (!missing.empty())
        return fmt::format(
            "{} names {} files that {} lacks, {} among them: the folder was copied while the service wrote to "
            "it. Copy it again whole, {}",
            databaseFile.string(), missing.size(), folder_.string(), (folder_ / missing.front()).string(), kHowToCopy);
    for (const std::string& name : unknown)
        if (!database_.run("UPDATE files SET state = ? WHERE name = ?", {stateText(State::Kept), name}))
            return fmt::format("cannot use {}: {}", databaseFile.string(), database_.error());
    for (const std::string& name : unfinished) present.erase(name);
    if (!present.empty())
        return fmt::format(
            "{} is older than the files beside it: {} of the {} files in {} are named by no row of its "
            "table files, the files of accounts that it lacks, as when it is copied without its -wal file or "
            "put back from an older copy",
            databaseFile.string(), present.size(), known + present.size(), folder_.string());
    // Files of calls that a kill cut short before their commit, and those that a commit replaced.
    std::error_code ignored;
    for (const std::string& name : unfinished) fs::remove(folder_ / name, ignored);
    for (auto file = fs::directory_iterator(folder_, ignored); !ignored && file != fs::directory_iterator();
         file.increment(ignored))
        if (file->path().filename().string().ends_with(kUnfinished)) fs::remove(file->path(), ignored);
    forget({unfinished.begin(), unfinished.end()});
    return {};
}

bool KeptFiles::willWrite(const std::string& name) {
    return database_.run("INSERT OR IGNORE INTO files VALUES (?, ?)", {name, stateText(State::Waiting)});
}

bool KeptFiles::wrote(const std::string& name) {
    return database_.run("INSERT OR REPLACE INTO files VALUES (?, ?)", {name, stateText(State::Kept)});
}

bool KeptFiles::commit(const std::vector<std::string>& written, const std::vector<std::string>& replaced) {
    const std::set<std::string> kept(written.begin(), written.end());
    for (const std::string& name : replaced)
        if (!kept.contains(name) &&
            !database_.run("UPDATE files SET state = ? WHERE name = ?", {stateText(State::Gone), name}))
            return false;
    for (const std::string& name : kept)
        if (!database_.run("INSERT OR REPLACE INTO files VALUES (?, ?)", {name, stateText(State::Kept)})) return false;
    return true;
}

void KeptFiles::forget(const std::vector<std::string>& names) {
    if (names.empty()) return;
    bool done = database_.run("BEGIN IMMEDIATE");
    for (auto name = names.begin(); done && name != names.end(); ++name)
        done = database_.run("DELETE FROM files WHERE name = ? AND state != ?", {*name, stateText(State::Kept)});
    if (!done || !database_.run("COMMIT")) database_.run("ROLLBACK");
}

}  // namespace service

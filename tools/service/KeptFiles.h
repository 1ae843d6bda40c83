#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace service {

class Database;

/// The record, in the database, of the files that its rows name in `blobs/`, kept in the same transactions as those
/// rows. A database that lacks files of its folder is older than they are: one copied without its `-wal`, or put
/// back from an older copy beside newer files. Served, it would give the numbers and saves of the accounts that it
/// lacks to new accounts, so the store does not open it.
///
/// A file is noted before it is written, as one that waits for its commit; the commit keeps it, or notes the one that
/// it replaces as gone until its file is removed. So a service killed at any moment leaves no file that the record
/// does not name: those that wait or are gone are removed at the next start.
class KeptFiles {
public:
    KeptFiles(Database& database, std::filesystem::path folder);

    /// Makes the record for a database of a service that kept none, taking the folder's files as its own when the
    /// database holds accounts; removes the files that no commit kept. Returns why the database is older than its
    /// folder's files, naming `databaseFile` and what it lacks; empty when it is not.
    std::string open(size_t accounts, const std::filesystem::path& databaseFile);

    /// Before the file is written, for the next commit.
    [[nodiscard]] bool willWrite(const std::string& name);
    /// For a file written that no commit waits for, as the same bytes under a name that no row has yet.
    [[nodiscard]] bool wrote(const std::string& name);
    /// Within the commit's transaction: the files written for it are kept, those that they replace are gone.
    [[nodiscard]] bool commit(const std::vector<std::string>& written, const std::vector<std::string>& replaced);
    /// After the files are removed, by a rollback or once their commit replaced them.
    void forget(const std::vector<std::string>& names);

private:
    bool adoptFolder();

    Database& database_;
    std::filesystem::path folder_;
};

}  // namespace service

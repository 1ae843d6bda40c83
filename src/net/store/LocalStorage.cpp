/*
 * Keeps one process-wide table of texts in an encrypted file, behind free functions. The item
 * operations all go through `run`, which yields nothing while `store` is null, so a call before a
 * successful init or after a free reports failure or does nothing.
 */
#include "net/store/LocalStorage.h"

#include "net/store/EncryptedDatabase.h"
#include "platform/engine/system/Log.h"

namespace {

std::unique_ptr<EncryptedDatabase> store;

std::optional<EncryptedDatabase::Row> run(const std::string& sql,
                                          std::initializer_list<EncryptedDatabase::Parameter> parameters = {}) {
    return store ? store->run(sql, parameters) : std::nullopt;
}

}  // namespace

bool QVlocalStorageInit(const std::string& keyText, const std::string& path) {
    if (keyText.empty()) return false;
    if (store) return true;
    store = EncryptedDatabase::open(path, keyText);
    // This is the first statement run on the file. When it fails, `store` must be reset, or the
    // early return above would report success to the next attempt.
    if (run("CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)")) return true;
    engine::log::warn("Error initializing DB");
    store.reset();
    return false;
}

void QVlocalStorageFree() {
    store.reset();
}

bool QVlocalStorageSetItem(const std::string& itemKey, const std::string& value) {
    return run("REPLACE INTO data(key, value) VALUES(?, ?)", {std::string_view(itemKey), std::string_view(value)})
        .has_value();
}

bool QVlocalStorageGetItem(const std::string& itemKey, std::string& value) {
    const auto row = run("SELECT value FROM data WHERE key = ?", {std::string_view(itemKey)});
    // `value` is written only past this check, so a caller's default survives a missing key.
    if (!row || row->empty()) return false;
    value = row->front();
    return true;
}

void QVlocalStorageRemoveItem(const std::string& itemKey) {
    run("DELETE FROM data WHERE key = ?", {std::string_view(itemKey)});
}

void QVlocalStorageClear() {
    run("DELETE FROM data");
}

bool QVlocalStorageDamaged() {
    return store && store->damaged();
}

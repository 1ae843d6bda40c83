#pragma once

#include <string>

// The process's one encrypted store of texts under keys. While it is closed every operation fails harmlessly.

/// True when the store is open afterwards. A failure leaves nothing open, so another key can be tried at once.
bool QVlocalStorageInit(const std::string& keyText, const std::string& path);
void QVlocalStorageFree();

bool QVlocalStorageSetItem(const std::string& itemKey, const std::string& value);
/// Leaves `value` alone when the item is absent.
bool QVlocalStorageGetItem(const std::string& itemKey, std::string& value);
void QVlocalStorageRemoveItem(const std::string& itemKey);
void QVlocalStorageClear();
/// Whether the open store met a page that does not read.
bool QVlocalStorageDamaged();

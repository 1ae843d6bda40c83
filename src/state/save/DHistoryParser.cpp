#include "state/save/DHistoryParser.h"

#include <algorithm>

#include "core/ChessFile.h"
#include "core/Compression.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "state/save/DSaveHistory.h"
#include "state/save/SaveVersion.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

constexpr size_t kVersionBytes = 4;
constexpr size_t kCompressedHeaderBytes = 8;
/// Far above a save with every general in it.
constexpr int kLongestBody = 64 << 20;

constexpr const char* kSaveExtension = "LM";
constexpr const char* kDebugExtension = "sav";

bool usesNewStore() {
    return StoreManager::getInstance()->useNewStore();
}

std::string fileName(const std::string& gamePath, int slot, bool newStore, const char* extension = kSaveExtension) {
    return fmt::format("{}{}_Sav{}.{}", newStore ? "New_" : "", gamePath, slot, extension);
}

bool existsInWritable(const std::string& name) {
    return ChessFile::isFileExist(ChessFile::getResourcePath(name, true, kGameResource));
}

/// Since saves hold the player's token, the uncompressed layout goes on after its version with the width of the token,
/// where the compressed one has the length of its body, which holds that field and more.
bool holdsUncompressedBody(std::string_view data) {
    if (data.size() < kCompressedHeaderBytes || bytesToInt(data, 0) < SaveVersion::Compressed) return true;
    const int second = bytesToInt(data, kVersionBytes);
    return second >= 0 && second <= DSaveHistory::kTokenBytes;
}

}  // namespace

DHistoryParser::DHistoryParser() : saveRecord(std::make_unique<DSaveHistory>()) {}

DHistoryParser::~DHistoryParser() = default;

std::string DHistoryParser::slotFileName(int slot, bool newStore) {
    return fileName(funConst->GamePath, slot, newStore);
}

bool DHistoryParser::parseData(DMemoryReader* reader) {
    saveRecord->reset();
    int version = 0;
    if (!reader->tryReadInt(version)) return false;
    // A later game may have moved or added any field: its file is not read as if it were of this one, which would
    // take its bytes for other numbers and, saved again, lose what it added.
    if (version > SaveVersion::Current) {
        engine::log::warn("a save of version {} was made by a newer version of the game, which reads up to {}", version,
                          SaveVersion::Current);
        return false;
    }
    std::string token;
    const bool hasToken = version >= SaveVersion::Token;
    if (hasToken && !reader->tryReadSizeString(token, DSaveHistory::kTokenBytes)) return false;

    saveRecord->slot = slot_;
    if (!saveRecord->parseData(reader, version, token)) return false;
    if (hasToken && modConst->CHECK_SAVE_TOKEN == 1) qvData->loadedSaveToken = token;
    return true;
}

void DHistoryParser::saveData(DMemoryWriter* writer) {
    saveRecord->saveData(writer, keepsMoment_ ? DSaveHistory::Stamp::AsMade : DSaveHistory::Stamp::Now);
}

bool DHistoryParser::LoadHistory(std::string_view data) {
    DMemoryReader reader(data);
    return parseData(&reader);
}

bool DHistoryParser::parseEitherLayout(std::string_view data, std::string_view source) {
    if (data.size() < kCompressedHeaderBytes) return false;
    if (bytesToInt(data, 0) < SaveVersion::Compressed) return LoadHistory(data);

    const int length = bytesToInt(data, kVersionBytes);
    if (length < 0 || length > kLongestBody) return false;
    const auto body = z7DecompressData(data.substr(kCompressedHeaderBytes), length, source);
    // A body of another length than announced is not the one that was written.
    if (!body || std::ssize(*body) != length) return false;
    return LoadHistory(std::string(data.substr(0, kVersionBytes)) + *body);
}

bool DHistoryParser::parseWrittenLayout(std::string_view data, std::string_view source) {
    return holdsUncompressedBody(data) ? LoadHistory(data) : parseEitherLayout(data, source);
}

bool DHistoryParser::loadFile(const std::string& name) {
    const auto data = ChessEncryptReadFile(name, true);
    return data && parseEitherLayout(*data, name);
}

bool DHistoryParser::loadFileOrAsset(const std::string& name) {
    if (loadFile(name)) return true;
    if (!funConst->AssetSave) return false;
    const auto packaged = ChessEncryptReadFile(name, false);
    return packaged && LoadHistory(*packaged);
}

bool DHistoryParser::LoadHistory(int slot) {
    slot_ = slot;
    return (usesNewStore() && loadFileOrAsset(slotFileName(slot, true))) || loadFileOrAsset(slotFileName(slot, false));
}

bool DHistoryParser::LoadDebugRemoteHistory(int slot) {
    slot_ = slot;
    const bool newStore = usesNewStore();
    for (const bool mode : {newStore, false}) {
        const std::string name = fileName(funConst->GamePath, slot, mode, kDebugExtension);
        if (existsInWritable(name)) return loadDebugRemoteFile(name);
    }
    return (existsInWritable(slotFileName(slot, newStore)) || existsInWritable(slotFileName(slot, false))) &&
           LoadHistory(slot);
}

bool DHistoryParser::loadDebugRemoteFile(const std::string& name) {
    auto text = name.empty() ? std::nullopt : ChessDirectReadFile(name, true);
    if (!text) return false;
    // On its way through a web form every "+" has become a blank.
    std::ranges::replace(*text, ' ', '+');
    const auto container = engine::base64Decode(*text);
    return container && loadContainer(std::string(container->begin(), container->end()), name);
}

bool DHistoryParser::loadContainer(std::string_view bytes, std::string_view source) {
    const auto data = SecretFile().decryptData(bytes);
    return data && parseEitherLayout(*data, source);
}

bool DHistoryParser::isFromANewerGame(int slot) {
    for (const bool newStore : {usesNewStore(), false}) {
        const auto data = ChessEncryptReadFile(slotFileName(slot, newStore), true);
        if (data && data->size() >= kVersionBytes) return bytesToInt(*data, 0) > SaveVersion::Current;
    }
    return false;
}

bool DHistoryParser::loadSlot(int slot) {
    return funConst->LOAD_REMOTE_SAVE_FILE ? LoadDebugRemoteHistory(slot) : LoadHistory(slot);
}

std::optional<std::string> DHistoryParser::encryptData() {
    DMemoryWriter plain;
    saveData(&plain);
    const std::string_view body = std::string_view(plain.bytes()).substr(kVersionBytes);
    const auto packed = z7CompressData(body);
    if (!packed) return std::nullopt;

    DMemoryWriter file;
    file.writeInt(saveRecord->version);
    file.writeInt(static_cast<int>(body.size()));
    file.writeBytes(*packed);
    return SecretFile().encryptData(file.bytes());
}

bool DHistoryParser::saveFile(const std::string& name, std::string* written) {
    auto container = encryptData();
    if (!container || !ChessDirectWriteFile(name, *container)) return false;
    if (written) *written = std::move(*container);
    return true;
}

bool DHistoryParser::SaveHistory(int slot, std::string* upload) {
    const bool newStore = usesNewStore();
    return saveFile(slotFileName(slot, newStore), newStore ? upload : nullptr);
}

bool DHistoryParser::saveAbsoluteFile(const std::string& path) {
    DMemoryWriter plain;
    saveData(&plain);
    return ChessFile::encryptWriteFile(path, plain.bytes());
}

bool DHistoryParser::readAndRewriteWithToken(int slot) {
    return rewrite(slot, funConst->GamePath, usesNewStore(), true);
}

bool DHistoryParser::new_readAndRewriteWithToken(int slot) {
    return rewrite(slot, funConst->GamePath, true, false);
}

bool DHistoryParser::readAndRewrite(int slot) {
    return rewrite(slot, funConst->OldGamePath, usesNewStore(), true);
}

bool DHistoryParser::new_readAndRewrite(int slot) {
    return rewrite(slot, funConst->OldGamePath, true, false);
}

bool DHistoryParser::rewrite(int slot, const std::string& gamePath, bool fromNewStore, bool fromOldStore) {
    slot_ = slot;
    const std::string newName = fileName(gamePath, slot, true), oldName = fileName(gamePath, slot, false);
    const bool fromNew = fromNewStore && loadFileOrAsset(newName);
    const bool loaded = fromNew || (fromOldStore && loadFileOrAsset(oldName));
    // Written again, a file that already holds what a rewrite gives it would take a new time and new bytes for the same
    // save, and no longer be the cloud copy made of it.
    const bool current = (fromNew ? newName : oldName) == slotFileName(slot, usesNewStore()) && isWrittenAsItWouldBe();
    // Rewritten, it is still the save that the player made then, and no later one than a save made since elsewhere.
    keepsMoment_ = true;
    rewriteFailed_ = loaded && !current && !SaveHistory(slot);
    return loaded && !rewriteFailed_;
}

bool DHistoryParser::isWrittenAsItWouldBe() {
    const DSaveHistory read = *saveRecord;
    DMemoryWriter stamped;
    saveRecord->saveData(&stamped);
    const bool same = read.version == saveRecord->version && read.token == saveRecord->token &&
                      read.assetMapped == saveRecord->assetMapped;
    *saveRecord = read;
    return same;
}

/*
 * Turns resource names into file paths, and reads, writes and removes the files behind them,
 * through an encrypted container when a feature switch asks for it. A name and its kind pass
 * through getResourcePath, which picks the writable directory, the game's folder, a hall module or
 * phone storage; the resulting path then goes to the ChessFile methods. An empty path means that
 * the resource lies nowhere. The outcome depends on the global tables funConst, gameHallConst and
 * qvData, so the same name can lead elsewhere once a module has been updated.
 */
#include "core/ChessFile.h"

#include <algorithm>
#include <cstdlib>

#include "core/ImagePaths.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

using engine::FileUtils;

namespace {

/// A phone's external storage, where resources may lie outside the package.
constexpr std::string_view kCardFolders[] = {"/mnt/sdcard/vesko/Resources/", "/sdcard/vesko/Resources/"};

struct Fallback {
    std::string_view folder;
    std::string_view picture;
};

// The folder is searched for anywhere in the name and the first match wins. The pictures are names
// of global resources, not paths.
constexpr Fallback kFallbacks[] = {
    {"img/Face/", kMissingFaceImage},
    {"img/HM/", "MissingDefaults/HM/hm.jpg"},
    {"img/Items/", kMissingItemImage},
    {"img/Mmap/", "MissingDefaults/Mmap/mmap.jpg"},
    {"img/Seid/", "MissingDefaults/Seid/seid.png"},
    {"img/Skill/", "MissingDefaults/Skill/Skill.png"},
};

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

// A missing table counts as no hall mode. moduleIsLaunching relies on this check coming first
// before it reads the table.
bool inHallMode() {
    return gameHallConst && gameHallConst->EnableGameHallMode;
}

/// Until a starting module has been brought up to date, the search paths do not lead into it.
bool moduleIsLaunching() {
    return inHallMode() && gameHallConst->moduleInGames && !gameHallConst->moduleUpdated;
}

/// Where the running module keeps `tail`, given the folder in which downloaded modules are looked up.
std::string modulePath(const std::string& tail, const std::string& downloads = {}) {
    if (!funConst) return {};
    const std::string path = funConst->PackageName + "/GameResources/" + tail;
    if (!moduleIsLaunching()) return path;
    // Only this case uses `downloads`; without it the path stays relative, as for an updated
    // module.
    if (qvData && qvData->hallModuleFromWritable) return downloads + path;
    if (qvData && qvData->hallModuleFromPackage) return "GameResources/" + path;
    return {};
}

/// A game's own copy of a shared resource wins over the common one.
std::string globalPath(const std::string& name) {
    const std::string common = "globalres/" + name;
    if (!funConst) return common;
    std::string own = funConst->GamePath + "/" + common;
    // The result may be empty here; isFileExist then refuses it and the common copy is used.
    if (moduleIsLaunching()) own = modulePath(own, FileUtils::getWritablePath() + "gamehall/gamehall/");
    return ChessFile::isFileExist(own) ? own : common;
}

// The leading '/' is tested before the kind, so "/a/b.png" gives "a/b.png" even for a global
// resource. Kinds without a case of their own are looked up in the game's folder.
std::string resourcePath(const std::string& name, int kind) {
    const auto inGame = [](const std::string& tail) { return inHallMode() ? modulePath(tail) : tail; };
    if (name.starts_with('/')) return name.substr(1);
    switch (kind) {
        case kGlobalResource: return globalPath(name);
        case kAnimationResource: return inGame("Animation/" + name);
        case kMagicImageResource: return inGame("magicImg/" + name);
        default: return funConst ? inGame(funConst->GamePath + "/" + name) : "";
    }
}

// Writing and removing by name both resolve here, so they reach the same file as a read with
// `writable` set.
std::string loggedWritablePath(std::string_view name) {
    std::string path = ChessFile::getResourcePath(name, true, kGameResource);
    engine::log::debug("path = {}", path);
    return path;
}

}  // namespace

std::string ChessFile::getResourcePath(std::string_view name, bool writable, int kind) {
    // One leading '/' is dropped, and neither the kind nor the file's existence is looked at, so
    // the path also serves for files yet to be created.
    if (writable) return FileUtils::getWritablePath().append(name.substr(name.starts_with('/') ? 1 : 0));

    const std::string path = resourcePath(std::string(name), kind);
    // No feature table, or a module that lies nowhere yet: the name leads to no file at all.
    if (path.empty() || isFileExist(path)) return path;
    // Storage is tried only after the plain path has failed, in the order of the table.
    for (const std::string_view card : kCardFolders)
        if (std::string onCard = std::string(card) + path; isFileExist(onCard)) return onCard;
    // A machine without the phone's storage folder keeps the missing file's own name.
    return isDirectoryExist(std::string(kCardFolders[1])) ? std::string(kCardFolders[1]) + path : path;
}

// Either switch is enough, and a table that is not there counts as off.
bool ChessFile::resourcesAreEncrypted() {
    return (gameHallConst && gameHallConst->EncryptResource) || (funConst && funConst->EncryptResource);
}

std::optional<std::string> ChessFile::directReadFile(const std::string& path) {
    auto data = FileUtils::readText(path);
    if (data && data->empty()) data.reset();
    return data;
}

std::optional<std::string> ChessFile::encryptReadFile(const std::string& path) {
    const auto container = directReadFile(path);
    return container ? SecretFile().decryptData(*container) : std::nullopt;
}

std::optional<std::string> ChessFile::readResource(const std::string& path) {
    return resourcesAreEncrypted() ? encryptReadFile(path) : directReadFile(path);
}

bool ChessFile::directWriteFile(const std::string& path, std::string_view data) {
    return FileUtils::writeFile(path, data);
}

bool ChessFile::encryptWriteFile(const std::string& path, std::string_view data) {
    return directWriteFile(path, SecretFile().encryptData(data));
}

// Unlike fremove, this also drops the entries that FileUtils has cached, whether or not the
// removal succeeded.
int ChessFile::removeFile(const std::string& path) {
    const int result = fremove(path);
    FileUtils::purgeCachedEntries();
    return result;
}

int ChessFile::fremove(const std::string& path) {
    return std::remove(path.c_str());
}

bool ChessFile::isFileExist(const std::string& path) {
    return !path.empty() && FileUtils::isFileExist(path);
}
bool ChessFile::isDirectoryExist(const std::string& path) {
    return FileUtils::isDirectoryExist(path);
}
void ChessFile::createDirectory(const std::string& path) {
    FileUtils::createDirectory(path);
}

// Without a separator the search gives npos and the whole path comes back: "a/b/c.txt" gives
// "a/b", but "c.txt" gives "c.txt".
std::string ChessFile::findParentDir(std::string_view path) {
    return std::string(path.substr(0, path.find_last_of("/\\")));
}

// The folder is looked for once per run; creating or deleting it later changes nothing.
bool ChessFile::needGenResource() {
    static const bool wanted = isDirectoryExist("mini_res_gen");
    return wanted;
}

// The previous stream is closed first, so after a failed open the object holds no stream at all.
bool ChessFile::open(const std::string& path, const char* mode) {
    close();
    stream.reset(std::fopen(path.c_str(), mode));
    return stream != nullptr;
}

bool ChessFile::write(const void* data, std::size_t length) {
    return stream && std::fwrite(data, 1, length, stream.get()) == length;
}

// The pointer is released before fclose, or the destructor would close it a second time. Buffered
// bytes may be written only now, so a full disk can first show up in this result. With nothing
// open it succeeds.
bool ChessFile::close() {
    return !stream || std::fclose(stream.release()) == 0;
}

const char* getRespath(std::string_view name, bool writable, int kind) {
    thread_local std::string path;
    // The new path is complete before the old one is replaced, so `name` may point into the
    // previous result.
    path = ChessFile::getResourcePath(name, writable, kind);
    return path.c_str();
}

std::optional<std::string> ChessDirectReadFile(std::string_view name, bool writable, int kind) {
    return ChessFile::directReadFile(ChessFile::getResourcePath(name, writable, kind));
}

std::optional<std::string> ChessEncryptReadFile(std::string_view name, bool writable, int kind) {
    return ChessFile::encryptReadFile(ChessFile::getResourcePath(name, writable, kind));
}

// Falls back by calling itself with the default picture: a missing "img/HM/1.jpg" is read as
// "MissingDefaults/HM/hm.jpg". Names that already contain "MissingDefaults/" stop before the
// table, so a missing default does not search for another. Names with ".bmp" get no default
// either.
std::optional<std::string> ChessReadFile(std::string_view name, bool writable, int kind) {
    const bool packed = !name.ends_with(".bin") && ChessFile::resourcesAreEncrypted();
    auto data = packed ? ChessEncryptReadFile(name, writable, kind) : ChessDirectReadFile(name, writable, kind);
    if (data || contains(name, "MissingDefaults/") || contains(name, ".bmp")) return data;

    for (const Fallback& fallback : kFallbacks) {
        if (!contains(name, fallback.folder)) continue;
        engine::log::info("long warning replace ChessReadFile {} ---------{}", name, fallback.picture);
        return ChessReadFile(fallback.picture, writable, kGlobalResource);
    }
    return std::nullopt;
}

bool ChessWriteFile(std::string_view name, std::string_view data) {
    return ChessFile::resourcesAreEncrypted() ? ChessEncryptWriteFile(name, data) : ChessDirectWriteFile(name, data);
}

bool ChessDirectWriteFile(std::string_view name, std::string_view data) {
    return ChessFile::directWriteFile(loggedWritablePath(name), data);
}

bool ChessEncryptWriteFile(std::string_view name, std::string_view data) {
    return ChessFile::encryptWriteFile(loggedWritablePath(name), data);
}

int ChessRemoveFile(std::string_view name) {
    return ChessFile::removeFile(loggedWritablePath(name));
}

void* ChessAlloc(std::size_t size) {
    constexpr std::size_t kGrain = 8;
    // Counts whole grains, rounding up: 13 bytes become (13 + 7) / 8 = 2 grains, or 16 bytes.
    return std::calloc((size + kGrain - 1) / kGrain, kGrain);
}

void ChessFree(void* block) {
    std::free(block);
}

#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// The folder a resource name is relative to. A name that starts with '/' is in none of them.
enum ResourceKind : int { kGameResource = 0, kGlobalResource = 1, kAnimationResource = 2, kMagicImageResource = 3 };

/// Files by path. The free functions below take resource names.
class ChessFile {
public:
    /// With `writable`, the name is in the writable directory whatever its kind.
    static std::string getResourcePath(std::string_view name, bool writable, int kind);

    /// Whether the hall's or the game's "EncryptResource" switch is on.
    static bool resourcesAreEncrypted();

    /// An empty file is as unreadable as a missing one.
    static std::optional<std::string> directReadFile(const std::string& path);
    static std::optional<std::string> encryptReadFile(const std::string& path);
    /// A file of the game's resources, out of its container where the edition packs them.
    static std::optional<std::string> readResource(const std::string& path);

    /// On failure the old file is left as it was.
    static bool directWriteFile(const std::string& path, std::string_view data);
    static bool encryptWriteFile(const std::string& path, std::string_view data);

    /// 0 on success, else -1.
    static int removeFile(const std::string& path);
    static int fremove(const std::string& path);

    static bool isFileExist(const std::string& path);
    static bool isDirectoryExist(const std::string& path);
    /// Creates the missing parents too.
    static void createDirectory(const std::string& path);
    static std::string findParentDir(std::string_view path);

    /// Hooks of the tool that collects the resources of a minimal package; the game records nothing.
    static bool needGenResource();
    static void saveResourceGen(std::string_view /*path*/) {}
    static void saveResourceGenData(std::string_view /*path*/, std::string_view /*data*/) {}

    bool open(const std::string& path, const char* mode);
    bool openWrite(const std::string& path) { return open(path, "wb"); }
    /// False without an open stream, or when not everything was written.
    bool write(const void* data, std::size_t length);
    bool close();

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream{nullptr, &std::fclose};
};

/// getResourcePath as a C string, valid until this thread's next call.
const char* getRespath(std::string_view name, bool writable, int kind);

/// Reads a whole file, out of its container while resources are encrypted (".bin" files never are).
/// A missing face, item, skill or map picture gives the default picture of its folder.
std::optional<std::string> ChessReadFile(std::string_view name, bool writable = false, int kind = kGameResource);
std::optional<std::string> ChessDirectReadFile(std::string_view name, bool writable = false, int kind = kGameResource);
std::optional<std::string> ChessEncryptReadFile(std::string_view name, bool writable = false, int kind = kGameResource);

/// Writes into the writable directory, in a container while resources are encrypted.
bool ChessWriteFile(std::string_view name, std::string_view data);
bool ChessDirectWriteFile(std::string_view name, std::string_view data);
bool ChessEncryptWriteFile(std::string_view name, std::string_view data);

/// Removes from the writable directory: 0 on success, else -1.
int ChessRemoveFile(std::string_view name);

/// A zero-filled block, rounded up to a multiple of 8 bytes, to be released with ChessFree.
void* ChessAlloc(std::size_t size);
void ChessFree(void* block);

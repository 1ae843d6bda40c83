#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DMemoryReader;
class DMemoryWriter;
struct DSaveHistory;

/// Reads a save file into a root record, and writes one. It knows nothing of the running game.
///
/// Inside the container lie the version word and the body; since version 1139 the body is compressed and follows its
/// length. After a failed load the record is of no use; after a failed save the previous file is still there.
class DHistoryParser {
public:
    DHistoryParser();
    ~DHistoryParser();

    DSaveHistory* getHistory() const { return saveRecord.get(); }

    /// The name of a slot's file in the writable directory.
    static std::string slotFileName(int slot, bool newStore);
    /// Whether the slot's file, which this game cannot read, was written by a newer version of the game.
    static bool isFromANewerGame(int slot);

    // The uncompressed layout.
    [[nodiscard]] bool parseData(DMemoryReader* reader);
    void saveData(DMemoryWriter* writer);

    [[nodiscard]] bool loadFile(const std::string& name);
    /// With the cloud store in use, a slot without a new-store file falls back on its old one.
    [[nodiscard]] bool LoadHistory(int slot);
    /// A save in the uncompressed layout that is already out of its container.
    [[nodiscard]] bool LoadHistory(std::string_view data);
    /// What a save file holds inside its container, compressed or not as its version says. `source` names the file or
    /// copy in the warning of a body that does not unpack.
    [[nodiscard]] bool parseEitherLayout(std::string_view data, std::string_view source);
    /// What a copy holds inside its container, in the layout that its writer chose: the single cloud save goes up as
    /// the body is written, in the current version but not compressed, and a slot's file compressed.
    [[nodiscard]] bool parseWrittenLayout(std::string_view data, std::string_view source);
    /// The bytes of a save file.
    [[nodiscard]] bool loadContainer(std::string_view bytes, std::string_view source);
    /// Reads a slot in the way that LOAD_REMOTE_SAVE_FILE asks for.
    [[nodiscard]] bool loadSlot(int slot);
    /// Prefers a copy that support staff have put beside the saves as Base64 text.
    [[nodiscard]] bool LoadDebugRemoteHistory(int slot);
    [[nodiscard]] bool loadDebugRemoteFile(const std::string& name);

    /// The bytes of a save file.
    std::optional<std::string> encryptData();
    /// `written` receives the file's bytes.
    [[nodiscard]] bool saveFile(const std::string& name, std::string* written = nullptr);
    /// `upload` receives the file's bytes, but only while the cloud store is in use.
    [[nodiscard]] bool SaveHistory(int slot, std::string* upload = nullptr);
    /// Uncompressed.
    [[nodiscard]] bool saveAbsoluteFile(const std::string& path);

    // One-time passes that write a slot again in the current version: to stamp it with the player's token,
    bool readAndRewriteWithToken(int slot);
    bool new_readAndRewriteWithToken(int slot);
    // and to take it over from the predecessor game.
    bool readAndRewrite(int slot);
    bool new_readAndRewrite(int slot);
    /// The last pass read its slot but could not write it.
    bool rewriteFailed() const { return rewriteFailed_; }

private:
    bool loadFileOrAsset(const std::string& name);
    bool rewrite(int slot, const std::string& gamePath, bool fromNewStore, bool fromOldStore);
    /// Whether the save that has been read holds the version, token and id mapping that writing it would stamp on it.
    bool isWrittenAsItWouldBe();

    std::unique_ptr<DSaveHistory> saveRecord;
    int slot_ = -1;
    bool rewriteFailed_ = false;
    /// A rewrite keeps the time that the save was made.
    bool keepsMoment_ = false;
};

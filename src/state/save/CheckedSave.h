#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DHistoryParser;
struct DSaveHistory;

/// A save that has been read to its end while the running game went on untouched. A screen gets one first, and only
/// then takes the game down:
///
///     auto save = CheckedSave::fromSlot(slot);
///     if (!save) return showError();
///     closeScreens();
///     save->restore();
class CheckedSave {
public:
    static std::optional<CheckedSave> fromSlot(int slot);
    /// The bytes of a save file, as the cloud store keeps them. `source` names them in the warning of a body that
    /// does not unpack, as for the next.
    static std::optional<CheckedSave> fromFile(std::string_view bytes, std::string_view source);
    /// A save in the uncompressed layout, without its container. `challenge` asks for the partial restore.
    static std::optional<CheckedSave> fromData(std::string_view data, bool challenge = false);
    /// The save in a replay or a cloud copy, out of its container, in the layout that its writer chose. Always
    /// restored whole.
    static std::optional<CheckedSave> fromSnapshot(std::string_view data, std::string_view source);

    const DSaveHistory& record() const;

    /// Makes it the running game. A save from a slot also fetches the variables that the service keeps.
    void restore();

private:
    static std::optional<CheckedSave> read(const std::function<bool(DHistoryParser&)>& load);

    std::shared_ptr<DHistoryParser> parser_;
    std::string token_;  ///< to be written back by later saves
    bool challenge_ = false;
    bool fromSlot_ = false;
};

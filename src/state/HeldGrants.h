#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The kinds of the service's grants that a playthrough holds by their ids, as they are written in a save. A victory's
/// goods come by receipts; the win itself the service holds by the playthrough's id (`History::playthrough_id`).
enum class GrantKind : int32_t {
    Receipt = 1,  ///< a kept goods receipt of what a reward left owing (`owed_receipts`)
    Wash = 2,     ///< a wash of fruit that the service charged and lists as owed until it hears that it is had
    /// the goods of a stage's first win in the playthrough, by the stage's number, which its report names as had: a
    /// game that lacks them, loaded from a save before they came, is paid them anew, once
    Win = 3,
    /// a battle that the playthrough fought, by an id given as it opened (`HeldGrants::openBattle`), which every save
    /// from its first turn on names: the goods that its victory owes are owed to that win alone, and reach only a game
    /// whose save names it, never one from before the battle nor one of another playthrough
    Won = 4,
};

/// The playthrough of every save written before saves kept their playthrough's id: one for the account, as the service
/// counted the reports of the older game that wrote them, which named none.
inline constexpr const char* kOlderPlaythrough = "older";

/// One grant that the playthrough holds.
struct HeldGrant {
    GrantKind kind = GrantKind::Receipt;
    std::string id;

    /// The widest id that a save keeps; a longer one is no id of the service's.
    static constexpr int kIdBytes = 64;

    template <class Archive>
    void fields(Archive& ar) {
        auto code = static_cast<int32_t>(kind);
        ar(code);
        kind = static_cast<GrantKind>(code);
        ar.chars(id, kIdBytes);
    }
    bool operator==(const HeldGrant&) const = default;
};

/// A new playthrough's id, which no other device or run has given: the clock of a headless run stands still and its
/// rolls repeat, so it comes from the system's own randomness.
std::string newPlaythroughId();

/// The grants of the service that the playthrough holds, by kind and id: a save names them, so that a grant that a
/// loaded save holds is never applied to it again, whatever the device lost of its own records.
class HeldGrants {
public:
    /// The service remembers no more receipts than this, and lists as owed only what it holds until it hears that a
    /// save holds it; the oldest leave first.
    static constexpr size_t kMostKept = 256;

    /// The battles that a playthrough names at most (`GrantKind::Won`): a battle that many battles ago whose goods no
    /// list of the service's has brought since is of a game that the player has left.
    static constexpr size_t kBattlesNamed = 16;

    bool holds(GrantKind kind, std::string_view id) const;
    /// Notes a grant applied to the playthrough; one that it holds already is noted once.
    void add(GrantKind kind, std::string id);
    /// Names the battle that opens now by an id that no other battle has had, the oldest named leaving past
    /// `kBattlesNamed`.
    void openBattle();
    /// The battle in play, the one named last; empty where none is, as in a save of an older game.
    std::string battle() const;
    const std::vector<HeldGrant>& all() const { return grants_; }
    void assign(std::vector<HeldGrant> grants);
    void clear() { grants_.clear(); }

    bool operator==(const HeldGrants&) const = default;

private:
    std::vector<HeldGrant> grants_;
};

/// What the saves that the player can load hold, as this run wrote or loaded them. A record of applied grants tells the
/// service that a grant is had only once such a save holds it: a grant applied to a game that was then closed unsaved
/// stays owed, and a later load brings it to the game that the player goes on with. Every write of a save of the
/// player's slots names its grants here (`History::SaveHistory`), so does the one cloud save once the cloud keeps it,
/// and so does a Load, whose save was written too; each record of `kGrantRecords` that names a kind hears of it by
/// `hear`.
namespace written_grants {

/// Notes that a save that the player can load holds these grants, and tells the records that hear of their kinds.
void heldBy(const HeldGrants& grants);
/// What the saves written or loaded in this run hold, the latest at most.
const HeldGrants& held();
/// The record of applied grants of that kind hears of every save that holds grants. Once for each kind.
bool hear(GrantKind kind, void (*heard)(const HeldGrants&));
/// Whether a record hears of the saves that hold grants of that kind.
bool heard(GrantKind kind);

}  // namespace written_grants

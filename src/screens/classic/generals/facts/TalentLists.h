#pragma once

#include <optional>
#include <string>
#include <vector>

class HistoryActor;

/// A special effect or a special skill, as it is shown.
struct Talent {
    std::string picture, name, description;
    std::optional<int> rounds{};  ///< Left to a timed one.
    bool fromTableRow = false;    ///< From the general's row, for want of a list of its own.
};

/// Each view lists other sources.
namespace talentLists {

/// The detail screen's: all that the general holds apart from its job. Refreshes the owned skins.
std::vector<Talent> talents(HistoryActor& general);
/// The detail screen's: those of its job.
std::vector<Talent> traits(HistoryActor& general);
std::vector<Talent> ofPanel(const HistoryActor& general);
std::vector<Talent> ofDialog(const HistoryActor& general);

}  // namespace talentLists

#pragma once

#include <filesystem>

namespace service {
class Service;
}

/// What the saves and the service hold of the service's grants, for the tests that grant, close the game and load
/// what the player saved at the next start.
namespace support {

/// What the service keeps for the game of every account: receipts held until it hears that a save has their goods,
/// and washes owed until it hears so.
struct HeldForTheGame {
    int receipts = 0;
    int washes = 0;
};

HeldForTheGame heldForTheGame(service::Service& service);

/// The pieces that the save in slot 1 of the data folder `folder` holds, loaded into the running game, whose data
/// folder is `into`; -1 where it does not load.
int piecesInSlotOne(const std::filesystem::path& folder, const std::filesystem::path& into);

}  // namespace support

/*
 * Counts what the service holds back for the game, and reads the pieces out of a save by loading
 * it into the running game. The first goes through the store's rows, the second through the game's
 * own loader and the global `history`.
 */
#include "support/SavedGrants.h"

#include <string>

#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "ui/account/cloud/StoreManager.h"

namespace support {

HeldForTheGame heldForTheGame(service::Service& service) {
    HeldForTheGame held;
    service.withStore([&held](service::Store& store) {
        for (const auto& [token, account] : service::RowsForTests(store).accounts().items()) {
            for (const service::Json& receipt : account.value("receiptsTaken", service::Json::array()))
                held.receipts += receipt.value("held", false);
            held.washes += static_cast<int>(account.value("washesOwed", service::Json::array()).size());
        }
    });
    return held;
}

// The slot's file name depends on the store in use, so it is asked for, not written out. The copy
// overwrites slot 1 of `into`, and a successful load replaces the running playthrough.
int piecesInSlotOne(const std::filesystem::path& folder, const std::filesystem::path& into) {
    const std::string name = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    std::filesystem::copy_file(folder / name, into / name, std::filesystem::copy_options::overwrite_existing);
    return history->LoadHistory(1) ? piecesHeld() : -1;
}

}  // namespace support

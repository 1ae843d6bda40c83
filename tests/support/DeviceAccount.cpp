/*
 * Writes play steps for starting the game and showing its gold, and collects what the service has
 * stored for a device. recordsOf follows the links between accounts, visitor numbers and account
 * ids in both directions, so a test can compare them before and after a restart.
 */
#include "support/DeviceAccount.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <ostream>

#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/Store.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"

namespace support {

// Found by GoogleTest through the namespace of Purse, so a failed parameter shows its variant
// instead of raw bytes.
void PrintTo(const Purse& purse, std::ostream* out) {
    *out << purse.variant;
}

std::string toTheLogin(const Purse& purse) {
    return purse.node ? "wait-for bglayer\nwait 60" : "wait-for text \"Accept and enter\"\nwait 60";
}

std::string toThePurse(const Purse& purse, int64_t gold) {
    // Without a node there is no gold to read, so `gold` is ignored and the steps merely wait.
    if (!purse.node) return "wait 60";
    return fmt::format(R"(include {0}/story-menu.play
        {1}
        wait-for node {2}
        wait 30
        expect node {2} text {3})",
                       (sourceDir() / "tests/play/steps").string(), purse.opening, purse.node, gold);
}

Records recordsOf(service::Store& store, const std::string& device) {
    Records records{.accounts = store.accountCount()};
    for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
        if (account.value("visitorDevice", "") == device) {
            // If several accounts name the device, the token and gold are those of the last one,
            // and ofTheDevice tells that there was more than one.
            records.token = token;
            records.gold = service::goldOf(account);
            ++records.ofTheDevice;
        }
    // Runs after the accounts, since it searches for the token found there.
    for (const auto& [number, token] : store.peek("visitors").items())
        if (token == records.token) records.number = number;
    const service::Json& id = store.peekEntry("accountIds", device);
    records.id = id.is_string() ? id.get<std::string>() : "";
    // Looks the id up in the other direction. When the two tables agree, the result is `device`
    // again.
    const service::Json& named = store.peekEntry(service::kAccountIdDevices, records.id);
    records.deviceOfId = named.is_string() ? named.get<std::string>() : "";
    return records;
}

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps every byte, so contents can be compared exactly.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

size_t setAside(const std::filesystem::path& folder, const std::string& name) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().starts_with(name + ".damaged");
    return count;
}

}  // namespace support

#include "service/Store.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "service/StoreRows.h"

namespace service {

using namespace rows;

std::string rows::misshapenLoginTries(const Json& section) {
    if (section.is_null()) return {};
    if (!section.is_object()) return "no object of devices";
    const auto isTry = [](const Json& made) {
        return made.is_object() && made.value("try", Json()).is_string() && made.value("number", Json()).is_string() &&
               made.value("made", Json()).is_number_integer();
    };
    for (const auto& [device, tries] : section.items())
        if (!(tries.is_array() ? std::ranges::all_of(tries, isTry) : isTry(tries)))
            return fmt::format("{} for the device {}", toText(tries), device);
    return {};
}

bool Store::makeAgainWhatIsHeldElsewhere() {
    bool madeAny = makeAgainTheLoginTries();
    for (const HeldElsewhere& held : kHeldElsewhere) {
        // What leads to each member that the section should hold: the key of the member, and what it names.
        std::vector<std::pair<std::string, std::string>> leads;
        if (held.mirror) {
            if (const Json& other = peek(held.mirror); other.is_object())
                for (const auto& [key, value] : other.items())
                    if (value.is_string()) leads.emplace_back(value.get<std::string>(), key);
        } else {
            // The latest made of the accounts that hold the same text, as the last that its device came into.
            std::map<std::string, std::pair<int64_t, std::string>> latest;
            for (const auto& [token, account] : accounts_.items())
                if (const Json& named = account.value(held.byAccountMember, Json()); named.is_string()) {
                    auto [at, first] = latest.try_emplace(named.get<std::string>(), -1, token);
                    if (const int64_t made = wholeNumber(account.value("createTime", Json())).value_or(0);
                        made > at->second.first)
                        at->second = {made, token};
                }
            for (const auto& [key, account] : latest) leads.emplace_back(key, account.second);
        }
        size_t madeAgain = 0;
        for (const auto& [key, value] : leads)
            if (peekEntry(held.section, key).is_null()) {
                entry(held.section, key) = value;
                ++madeAgain;
            }
        if (madeAgain == 0) continue;
        madeAny = true;
        fmt::print(stderr, "[service] {}'s section {} lacked {} members that {}: they are made again from it\n",
                   (folder_ / kDatabaseName).string(), held.section, madeAgain,
                   held.mirror ? fmt::format("the section {} holds", held.mirror)
                               : fmt::format("the accounts name by their {}", held.byAccountMember));
    }
    return madeAny;
}

bool Store::makeAgainTheLoginTries() {
    std::map<std::string, std::string> numbers;  // of the visitors' accounts, by token
    if (const Json& book = peek(kVisitorBook); book.is_object())
        for (const auto& [number, token] : book.items())
            if (token.is_string()) numbers.emplace(token.get<std::string>(), number);
    // An older service kept each try in the section alone: its account names it from now on.
    size_t named = 0;
    if (const Json& kept = peek(kLoginTries); kept.is_object())
        for (const auto& [device, tries] : kept.items())
            for (const Json& made : tries.is_array() ? tries : Json::array({tries})) {
                const Json& token = peekEntry(kVisitorBook, made.value("number", ""));
                const auto account = token.is_string() ? accounts_.find(token.get<std::string>()) : accounts_.end();
                if (account == accounts_.end() || account->contains(kLoginTry)) continue;
                (*account)[kLoginTry] = made.at("try");
                touchedAccounts_.insert(account.key());
                ++named;
            }
    size_t madeAgain = 0;
    for (const auto& [token, account] : accounts_.items()) {
        const Json &tryId = account.value(kLoginTry, Json()), &device = account.value(kVisitorDevice, Json());
        const auto number = numbers.find(token);
        if (!tryId.is_string() || !device.is_string() || number == numbers.end()) continue;
        const Json& kept = peekEntry(kLoginTries, device.get<std::string>());
        Json tries = kept.is_object() ? Json::array({kept}) : kept.is_array() ? kept : Json::array();
        if (std::ranges::any_of(tries, [&](const Json& made) { return made.value("try", Json()) == tryId; })) continue;
        tries.push_back({{"try", tryId},
                         {"number", number->second},
                         {"made", wholeNumber(account.value("createTime", Json())).value_or(0)}});
        std::stable_sort(tries.begin(), tries.end(), [](const Json& one, const Json& other) {
            return one.value("made", int64_t{0}) < other.value("made", int64_t{0});
        });
        entry(kLoginTries, device.get<std::string>()) = std::move(tries);
        ++madeAgain;
    }
    if (madeAgain > 0)
        fmt::print(stderr, "[service] {}'s section {} lacked {} tries that the accounts name: they are made again\n",
                   (folder_ / kDatabaseName).string(), kLoginTries, madeAgain);
    return named > 0 || madeAgain > 0;
}

}  // namespace service

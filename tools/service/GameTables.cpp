/*
 * Finds the game's tables under the resources folder, parses them, and helps read their rows and
 * dates. `tableIn` needs only the config and gives the rows as stored; `table` also moves their
 * dates by the weeks kept in the store. Each call parses the file anew.
 */
#include "service/Ledger.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "core/SampleDates.h"

namespace service {

namespace {

int64_t sampleWeeks(const Call& call) {
    const Json& kept = call.store.peek(kSampleDatesSection);
    const auto weeks = kept.is_object() ? kept.find(kSampleWeeks) : kept.end();
    return weeks != kept.end() && weeks->is_number_integer() ? weeks->get<int64_t>() : 0;
}

}  // namespace

Json tableIn(const Config& config, const std::string& name) {
    std::error_code missing;
    for (const auto& game : std::filesystem::directory_iterator(config.resources / "GameResources", missing)) {
        std::optional<std::string> text = readFile(game.path() / "json" / (name + ".json"));
        if (!text) continue;
        // Text that does not decrypt is parsed as it stands, so plain tables work too.
        if (const auto& decrypt = config.secrets.decrypt; decrypt) text = decrypt(*text).value_or(*text);
        // Text that is no JSON array sends the search on to the next folder.
        if (Json rows = Json::parse(*text, nullptr, false); rows.is_array()) return rows;
    }
    return Json::array();
}

Json table(const Call& call, const std::string& name) {
    Json rows = tableIn(call.config, name);
    sample_dates::moveTable(name, rows, sampleWeeks(call));
    return rows;
}

int64_t chinaTimeSeconds(const std::string& text) {
    std::tm parts{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday, &parts.tm_hour,
                    &parts.tm_min, &parts.tm_sec) < 3)
        return 0;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // A date alone means midnight in China: "2024-01-02" becomes 16:00 UTC on 1 January.
    return static_cast<int64_t>(timegm(&parts)) - kChinaOffset;
}

Json findRow(const Json& rows, const std::string& key, const Json& value) {
    for (const Json& row : rows)
        if (row.value(key, Json()) == value) return row;
    return {};
}

}  // namespace service

// docs/world.md describes the sample's tables to whoever writes for it; its rows are checked against the tables, so
// that a row added to one of them and not to the other fails here.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "support/Paths.h"

namespace {

using nlohmann::json;

// The whole file is read in one go through the stream's buffer. A file that cannot be opened gives
// an empty string and no error here, so its absence shows only in the callers: parsing it as JSON
// throws, while a section looked up in it comes back empty.
std::string readText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The table is parsed anew on each call, and a file that is missing or malformed throws out of the
// running test, which GoogleTest reports as a failure.
json table(const std::string& name) {
    return json::parse(readText(support::sourceDir() / "assets/sample/json" / (name + ".json")));
}

/// The text of docs/world.md under a heading, up to the next one.
std::string sectionOf(const std::string& heading) {
    const std::string doc = readText(support::sourceDir() / "docs/world.md");
    // The line breaks on both sides make the heading match as a whole line of the second level:
    // "Stages" finds neither "### Stages" nor "## Stages and scenes".
    const std::size_t start = doc.find("\n## " + heading + "\n");
    if (start == std::string::npos) return {};
    // The search begins one past the line break that opens the section, or it would find the same
    // heading again and the section would be empty. A "### " heading does not end the section, as
    // its third character is no space.
    const std::size_t end = doc.find("\n## ", start + 1);
    return doc.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string trimmed(std::string text) {
    // Only spaces are cut, not tabs. In a cell that is blank throughout both searches find
    // nothing, so the empty string is returned before the positions are used.
    const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// The rows of the section's first table whose first cell is a single id, by that id.
std::map<int, std::vector<std::string>> rowsOf(const std::string& heading) {
    std::map<int, std::vector<std::string>> rows;
    std::istringstream lines(sectionOf(heading));
    for (std::string line; std::getline(lines, line);) {
        // Text ahead of the table is passed over, and the first line without a bar after a row has
        // been taken ends the reading. A table that has given no row by then does not count, so
        // the search goes on to the next one.
        if (!line.starts_with("|")) {
            if (!rows.empty()) break;
            continue;
        }
        std::vector<std::string> cells;
        // The leading bar is dropped so that the first cell has index 0, and the closing bar adds
        // no empty cell: "| 3 | Ford |" becomes "3" and "Ford".
        std::istringstream parts(line.substr(1));
        for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(trimmed(cell));
        int id = 0;
        const std::string& first = cells.front();
        const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), id);
        // The number must fill the cell to its end. "46-103" parses as 46 but stops at the dash,
        // so the row is left out, as are a header and the rule of dashes below it. Of two rows
        // with the same id the later one stands.
        if (error == std::errc() && end == first.data() + first.size()) rows[id] = cells;
    }
    return rows;
}

/// The id and the named column of every row of a table, as the docs would show them.
std::map<int, std::string> columnOf(const std::string& name, const char* id, const char* column, int idOffset = 0) {
    std::map<int, std::string> values;
    // The offset turns a table's id into the one the docs use: with -1, a row whose id is 1 is
    // filed under 0.
    for (const json& row : table(name)) values[row[id].get<int>() + idOffset] = row[column].get<std::string>();
    return values;
}

std::map<int, std::string> docColumn(const std::string& heading, std::size_t column) {
    std::map<int, std::string> values;
    // Columns count from 0, the id's own cell. A row too short for the column makes at() throw, so
    // it fails the test instead of being dropped.
    for (const auto& [id, cells] : rowsOf(heading)) values[id] = cells.at(column);
    return values;
}

/// What an author has to write in docs/world.md, or take out of it, to make its rows those of the sample, by id.
std::string whatToMend(const std::map<int, std::string>& documented, const std::map<int, std::string>& sample,
                       std::string_view where, std::string_view what, std::string_view source) {
    // Two passes are needed: the first goes through the sample for rows the docs lack or give
    // differently, the second through the docs for rows the sample lacks. Equal maps give an empty
    // text.
    std::vector<std::string> mends;
    for (const auto& [id, value] : sample)
        if (!documented.contains(id))
            mends.push_back(
                fmt::format("{} has {} {} ({}), which {} lacks: add it there", source, what, id, value, where));
        else if (documented.at(id) != value)
            mends.push_back(fmt::format("{} gives {} {} as {}, where {} has {}: write it as the sample has it", where,
                                        what, id, documented.at(id), source, value));
    for (const auto& [id, value] : documented)
        if (!sample.contains(id))
            mends.push_back(
                fmt::format("{} has {} {} ({}), which {} no longer has: take it out", where, what, id, value, source));
    return fmt::format("{}", fmt::join(mends, "; "));
}

TEST(WorldDoc, TheStagesAreTheStageTablesRowsWithTheirScenes) {
    std::map<int, std::string> stages, scenes;
    for (const auto& [id, name] : columnOf("dic_gk", "gkid", "gkname")) {
        stages[id] = name;
        // A stage's scene is numbered one below its id, so stage 5 must be written with scene 4.
        // It is kept as text because the cells of the docs are text too.
        scenes[id] = std::to_string(id - 1);
    }
    constexpr std::string_view kWhere = "the table of docs/world.md under \"Stages\"", kTable = "json/dic_gk.json";
    EXPECT_EQ(docColumn("Stages", 2), stages) << whatToMend(docColumn("Stages", 2), stages, kWhere, "stage", kTable);
    EXPECT_EQ(docColumn("Stages", 1), scenes)
        << whatToMend(docColumn("Stages", 1), scenes, kWhere, "the scene of stage", kTable);
}

TEST(WorldDoc, TheGeneralsSkillsAndTerrainsAreTheirTablesRows) {
    // Each tuple gives the heading in the docs, the word used in the message, the table, its id
    // field and the shift of the ids. Only the terrains are shifted, by -1.
    for (const auto& [heading, what, table, id, offset] :
         {std::tuple{"Generals", "general", "dic_hero", "hid", 0},
          std::tuple{"Skills", "skill", "dic_skill", "skid", 0},
          std::tuple{"Terrain", "terrain", "map_terrain", "mapid", -1}}) {
        const auto documented = docColumn(heading, 1), sample = columnOf(table, id, "name", offset);
        EXPECT_EQ(documented, sample) << whatToMend(documented, sample,
                                                    fmt::format("the table of docs/world.md under \"{}\"", heading),
                                                    what, fmt::format("json/{}.json", table));
    }

    // The items of the table's rows that stand alone; ranges such as "46-103" are the fruits.
    const std::map<int, std::string> items = columnOf("dic_item", "good_id", "name");
    // The check runs one way only, from the docs to the table, because an item that the docs cover
    // by a range has no row of its own. An id unknown to the table is compared as an empty name,
    // which fails with the id shown instead of throwing.
    for (const auto& [id, name] : docColumn("Items", 1)) EXPECT_EQ(items.contains(id) ? items.at(id) : "", name) << id;
}

TEST(WorldDoc, TheClassesHaveTheirJobs) {
    const std::map<int, std::string> jobs = columnOf("dic_job", "jobid", "name");
    std::map<int, std::string> classes, classJobs;
    for (const json& row : table("dic_job_class")) {
        // A class holds a run of consecutive jobs: with jobid 4 and cval 3 it has jobs 4, 5 and 6.
        // The docs must list them in that order as "number name", parted by a comma and a space.
        const int first = row["jobid"].get<int>(), count = row["cval"].get<int>();
        // A class without jobs is only a place in the table.
        if (count == 0) continue;
        classes[row["cid"].get<int>()] = row["name"].get<std::string>();
        std::vector<std::string> names;
        for (int job = first; job < first + count; ++job)
            names.push_back(fmt::format("{} {}", job, jobs.contains(job) ? jobs.at(job) : "?"));
        classJobs[row["cid"].get<int>()] = fmt::format("{}", fmt::join(names, ", "));
    }
    EXPECT_EQ(docColumn("Classes", 1), classes);
    EXPECT_EQ(docColumn("Classes", 2), classJobs);
}

TEST(WorldDoc, TheBattleMapsHaveTheirSizes) {
    std::map<int, std::string> sizes;
    for (const auto& entry : std::filesystem::directory_iterator(support::sourceDir() / "assets/sample/maps")) {
        if (entry.path().extension() != ".map") continue;
        std::istringstream lines(readText(entry.path()));
        int rows = 0;
        std::size_t columns = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line.starts_with("#")) continue;
            // The width is that of the longest line, so shorter rows do not shrink the map. Blank
            // lines and those beginning with "#" count neither as rows nor towards the width.
            columns = std::max(columns, line.size());
            ++rows;
        }
        // The file's name must begin with the map's number, or stoi throws; leading zeros do not
        // matter, so "01.map" is map 1.
        sizes[std::stoi(entry.path().stem().string())] = fmt::format("{} x {}", columns, rows);
    }

    // "Battle maps (`assets/sample/maps/`, `img/HM/`): 1 Tarn Ford (20 x 12), 2 the Greywood (22 x 14), ..."
    const std::string maps = sectionOf("Maps and backgrounds");
    // The text is cut before the story backgrounds, so that no number there is taken for a battle
    // map. If those words are absent, the whole section is searched.
    const std::string battleMaps = maps.substr(0, maps.find("Story backgrounds"));
    // The name may hold neither a comma nor a bracket, which keeps a match from running out of one
    // entry into the next. "1 Tarn Ford (20 x 12)" gives map 1 the size "20 x 12". A line may
    // break inside the name, but not right after the number or within the brackets, where the
    // pattern wants a plain space.
    const std::regex map(R"((\d+) [^(,]+ \((\d+ x \d+)\))");
    std::map<int, std::string> documented;
    for (auto match = std::sregex_iterator(battleMaps.begin(), battleMaps.end(), map); match != std::sregex_iterator();
         ++match)
        documented[std::stoi((*match)[1])] = (*match)[2];
    EXPECT_EQ(documented, sizes) << whatToMend(documented, sizes,
                                               "the battle maps of docs/world.md under \"Maps and backgrounds\"",
                                               "the map", "assets/sample/maps/");
}

}  // namespace

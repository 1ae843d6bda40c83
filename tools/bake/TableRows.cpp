/*
 * Finds the lines of rows and fields by walking the text once with a count of open brackets,
 * because parsed JSON no longer knows its lines. Depth 1 is the table's array and depth 2 the
 * inside of a row.
 */
#include "TableRows.h"

#include <fmt/format.h>

namespace bake {

std::vector<RowLines> rowLinesOf(std::string_view text) {
    std::vector<RowLines> rows;
    int line = 1, depth = 0;
    bool awaitsRow = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The first character after the outer "[" or a comma between rows begins a row; "]" here
        // means an empty table.
        if (depth == 1 && awaitsRow && c != ']') {
            rows.push_back({line});
            awaitsRow = false;
        }
        if (c == '"') {
            const std::size_t start = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            // Only a string followed by a colon is a field name; at depth 3 or more it belongs to
            // a nested object and is passed over.
            const std::size_t colon = text.find_first_not_of(" \t\r\n", i + 1);
            if (depth == 2 && !rows.empty() && colon != std::string_view::npos && text[colon] == ':') {
                std::string field(text.substr(start, i - start));
                if (!rows.back().fields.try_emplace(field, line).second)
                    rows.back().again.emplace_back(std::move(field), line);
            }
        } else if (c == '[' || c == '{') {
            awaitsRow = ++depth == 1;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            awaitsRow = true;
        }
    }
    return rows;
}

// `row` counts from 0, unlike the row number that `fieldPlace` prints.
int lineOf(const std::vector<RowLines>& lines, std::size_t row, const std::string& field) {
    if (row >= lines.size()) return 0;
    const auto found = lines[row].fields.find(field);
    return found != lines[row].fields.end() ? found->second : lines[row].row;
}

std::string fieldPlace(const fs::path& file, const std::vector<RowLines>& lines, std::size_t row,
                       const std::string& field) {
    return fmt::format("{}:{}: row {}, \"{}\"", file.string(), lineOf(lines, row, field), row + 1, field);
}

}  // namespace bake

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Source.h"

namespace bake {

/// Where a row of a table begins in its file, and where each of its fields stands.
struct RowLines {
    int row = 0;
    std::map<std::string, int> fields;
    std::vector<std::pair<std::string, int>> again;  ///< a field written a second time in the row, and its line
};

/// Reads the lines of a table's rows from its text, which has already parsed as JSON.
std::vector<RowLines> rowLinesOf(std::string_view text);

/// The line of a row's field in its file, or of the row when it lacks the field; 0 past the last row.
int lineOf(const std::vector<RowLines>& lines, std::size_t row, const std::string& field);

/// "file:line: row N, "field"", the place of a row's field as the bake tells it, with the row counted from 1.
std::string fieldPlace(const fs::path& file, const std::vector<RowLines>& lines, std::size_t row,
                       const std::string& field);

}  // namespace bake

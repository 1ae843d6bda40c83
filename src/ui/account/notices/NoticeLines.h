#pragma once

#include <string>
#include <vector>

#include "core/CutText.h"

/// Adds the finished lines of a notice, as far as the older boards have room. What follows the last line end is left
/// out.
inline void appendNoticeLines(std::vector<std::string>& lines, const std::string& text) {
    constexpr size_t kMostLines = 200, kLongestLine = 511;
    for (size_t start = 0, end; lines.size() < kMostLines && (end = text.find('\n', start)) != text.npos;
         start = end + 1)
        lines.push_back(cutText(text.substr(start, end - start), kLongestLine));
}

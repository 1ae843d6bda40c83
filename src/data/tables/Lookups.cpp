/*
 * Answers questions about tables that are already loaded: the name behind an id, whether a range
 * reaches a cell, and which names belong into a text with markers. Nothing here changes a table,
 * and an id without a row gives an empty name.
 */
#include <algorithm>
#include <charconv>

#include "data/ChessData.h"

namespace {

constexpr int kWholeMap = 999;  ///< As the x of a range's first point.

/// `id` counts from 1. Of several rows with the id, the last one answers.
template <class Row>
std::string lastNameOf(const Table<Row>& table, uint16_t Row::*ownRow, int id) {
    std::string name;
    for (const Row& row : table) {
        // Stored ids are one lower than the ids asked for, so id 8 finds the row that holds 7. The
        // sum is an int and can't wrap, so id 0 matches no row.
        if (row.*ownRow + 1 == id) name = row.name;
    }
    return name;
}

struct NameMarker {
    std::string_view marker;
    std::string ActorAttr::*name;
};

constexpr NameMarker kNameMarkers[] = {
    {"*.", &ActorAttr::name}, {"*+", &ActorAttr::firstName}, {"*,", &ActorAttr::lastName}};

}  // namespace

std::string ChessData::getNameFromHeroID(int id) const {
    return lastNameOf(dicHero, &ActorAttr::hid, id);
}

std::string ChessData::getNameFromJobID(int id) const {
    return lastNameOf(dicJob, &OccupationAttr::jobid, id);
}

std::string ChessData::getNameFromGoodID(int id) const {
    return lastNameOf(dicItem, &GoodAttr::good_id, id);
}

std::string ChessData::getNameFromGKID(int stage) const {
    // A stage is compared as it stands, without the shift by one, and here the first match wins.
    const GKInfoAttr* found = dicGk.findIf([&](const GKInfoAttr& row) { return row.gkid == stage; });
    return found ? found->gkname : std::string();
}

bool ChessData::canRangeEffect(int row, int srcX, int srcY, int dstX, int dstY) const {
    const HitType& pattern = hitType(row);
    if (pattern.count == 0) return false;
    // Must precede the test for a positive count, because loadRanges may have given such a pattern
    // a negative code. Other codes have no cells to compare and give false.
    if (pattern.points[0].x == kWholeMap) return true;
    return pattern.count > 0 && pattern.points.findIf([&](const HitType::Offset& offset) {
        return srcX + offset.x == dstX && srcY + offset.y == dstY;
    });
}

void ChessData::string_replace(std::string& text) const {
    for (const auto& [marker, member] : kNameMarkers) {
        for (size_t start = text.find(marker); start != std::string::npos;) {
            const size_t digits = start + marker.size();
            const size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
            int general = end == digits ? 0 : -1;  // A number too long to read names nobody.
            std::from_chars(text.data() + digits, text.data() + end, general);
            // The number is used as the row directly: "*.12" becomes the name in dicHero[12]. A
            // marker without digits means row 0.
            const std::string& name = dicHero[general].*member;
            text.replace(start, end - start, name);
            // Players choose names, and one may itself hold a marker.
            start = text.find(marker, start + name.size());
        }
    }
}

/*
 * Turns one cell of a table row into a typed member. `readCell` first lets the optional and
 * whole-number flags decide whether the member is touched at all, then the member's type picks the
 * overload of `CellReader`. A flag that an overload does not look at has no effect.
 */
#include "data/tables/Columns.h"

#include "data/ChessData.h"

namespace tables {
namespace {

struct CellReader {
    const TableRow& row;
    const char* key;
    Conversion conversion;

    int offset() const { return conversion.includes(kMinusOne) ? -1 : 0; }

    // Also serves bool members, where any number but 0 after the shift becomes true.
    template <class Integer>
    void operator()(Integer* cell) const {
        *cell = static_cast<Integer>(row.number(key) + offset());
    }

    void operator()(float* cell) const {
        *cell = static_cast<float>(row.number(key) / (conversion.includes(kThousandths) ? 1000.0 : 1.0));
    }

    void operator()(std::string* cell) const {
        *cell = conversion.width > 0 ? fitText(row.text(key), conversion.width) : row.text(key);
    }

    void operator()(NumberList* cell) const {
        const std::string text = row.text(key);
        *cell = conversion.includes(kIdList) ? ChessData::GetSeidData(text) : ChessData::getjson_stringeffect(text);
        // The shift comes before the narrowing, so a 0 under `kMinusOne` and `kUnsigned16` ends as
        // 65535, and as -1 under `kSigned16`.
        for (int& value : *cell) {
            value += offset();
            if (conversion.includes(kSigned16)) value = static_cast<int16_t>(value);
            if (conversion.includes(kUnsigned16 | kIdList)) value = static_cast<uint16_t>(value);
        }
    }

    void operator()(Table<std::string>* cell) const { *cell = ChessData::getMapData3(row.text(key)); }
};

}  // namespace

void readCell(const TableRow& row, const char* key, Cell cell, Conversion conversion) {
    if (conversion.includes(kOptional) && !row.has(key)) return;
    if (conversion.includes(kIfInteger) && !row.isInteger(key)) return;
    std::visit(CellReader{row, key, conversion}, cell);
}

std::map<int, int> readGoodsCounts(const TableRow& row, const char* goodsKey, const char* countsKey) {
    const NumberList goods = ChessData::getMapData2(row.text(goodsKey));
    const NumberList counts = ChessData::getMapData2(row.text(countsKey));
    std::map<int, int> pairs;
    // The goods set the length, so surplus counts are ignored.
    for (int i = 0; i < goods.size(); ++i) pairs[goods[i]] = counts[i];
    return pairs;
}

}  // namespace tables

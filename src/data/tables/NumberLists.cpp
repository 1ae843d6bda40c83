// A list cell is numbers with one separator of any kind after each. The parsers don't look for the separator: they
// step over the number's printed width, so a leading zero, a plus sign or a blank shifts everything after it.

#include <algorithm>

#include "core/QvUtils.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"

namespace {

template <class Width>
NumberList parseList(const std::string& text, Width widthOf) {
    NumberList values;
    for (size_t position = 0; position < text.size();) {
        const int value = values.push_back(StringToInt(std::string_view(text).substr(position)));
        position += widthOf(value) + 1;
    }
    return values;
}

/// For the parsers that know neither signs nor more than `maxDigits` digits.
NumberList parseUnsignedList(const std::string& text, int maxDigits) {
    return parseList(text, [&](int value) { return std::min(ChessData::GetNumDigit(std::max(value, 0)), maxDigits); });
}

}  // namespace

int ChessData::GetNumDigit(int value) {
    return static_cast<int>(std::to_string(value).size());
}

NumberList ChessData::getjson_stringeffect(const std::string& text) {
    return parseList(text, GetNumDigit);
}

NumberList ChessData::getMapData2(const std::string& text) {
    return parseList(text, GetNumDigit);
}

NumberList ChessData::GetSeidData(const std::string& text) {
    NumberList values = parseUnsignedList(text, 5);
    for (int& value : values) value = static_cast<uint16_t>(value);
    return values;
}

NumberList ChessData::getCommonMap(const std::string& text) {
    return parseUnsignedList(text, 4);
}

NumberList ChessData::getValueData(const std::string& text, bool emptyWhenZero) {
    NumberList values = parseList(text, GetNumDigit);
    if (emptyWhenZero && values == NumberList{0}) values.clear();
    return values;
}

Table<std::string> ChessData::getMapData3(const std::string& text) {
    return qv_utils::split(text, '&');
}

std::map<int, int> ChessData::getGoodsMapData(const std::string& text) {
    std::map<int, int> pairs;
    for (const std::string& segment : qv_utils::split(text, '|')) {
        const NumberList pair = parseList(segment, GetNumDigit);
        if (pair.size() == 2) pairs[pair[0]] = pair[1];
    }
    return pairs;
}

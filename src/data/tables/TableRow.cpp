#include "data/tables/TableRow.h"

#include "core/ChessFile.h"
#include "core/JsonAccess.h"

namespace tables {

const Json::Value& TableRow::operator[](std::string_view key) const {
    return js::member(*value_, key);
}

bool TableRow::isInteger(std::string_view key) const {
    const Json::ValueType type = (*this)[key].type();
    return type == Json::intValue || type == Json::uintValue;
}

int TableRow::number(std::string_view key) const {
    return js::getInt(*value_, key);
}

std::string TableRow::text(std::string_view key) const {
    return js::getString(*value_, key);
}

std::vector<TableRow> TableRow::rowsOf(const Json::Value& array) {
    std::vector<TableRow> rows;
    if (!array.isArray()) return rows;
    for (const Json::Value& element : array) rows.emplace_back(element);
    return rows;
}

TableFile::TableFile(const std::string& path, Place place) {
    if (const auto text = ChessReadFile(path, place == Place::Writable)) js::parse(*text, document_);
    rows_ = TableRow::rowsOf(document_);
}

TableRow TableFile::operator[](int index) const {
    return index >= 0 && index < size() ? rows_[index] : TableRow(Json::Value::nullSingleton());
}

std::string fitText(std::string text, int width) {
    size_t length = width - 1;
    if (text.size() <= length) return text;
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (length > 0 && continuesCharacter(text[length])) --length;
    text.resize(length);
    return text;
}

}  // namespace tables

#include "data/tables/TableRow.h"

#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

#include <mutex>
#include <set>
#include <span>
#include <unordered_map>

namespace tables {
namespace {

/// What the player hears of each table that the game writes into its own folder when it is damaged.
constexpr DamagedFileWords kWhatToDo[] = {
    {"bbs.json", "notice_choice_damaged"},
    {"dic_ownhero.json", "own_hero_name_damaged"},
};

struct UndeclaredReads {
    std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::string> inOrder;
};

UndeclaredReads& undeclared() {
    return engine::immortal<UndeclaredReads>();
}

/// The fields of each declaration of kTableFields and kNestedFields by name, read from its text once, as the first
/// read of a table asks for them: a loader reads each field of each row through `checkDeclared`, and reading the text
/// anew for each cost a table's load a quarter more. Held for the whole run, as tables may be read at exit.
struct FieldIndexes {
    std::unordered_map<const TableFields*, std::unordered_map<std::string_view, Field>> byTable;

    FieldIndexes() {
        for (const auto& declarations :
             {std::span<const TableFields>(kTableFields), std::span<const TableFields>(kNestedFields)})
            for (const TableFields& table : declarations) {
                auto& fields = byTable[&table];
                // The first of a name is the one that `fieldIn` finds.
                forEachField(table, [&](const Field& field) { fields.try_emplace(field.name, field); });
            }
    }
};

/// As `fieldIn`, by the index where the declaration is one of the tables'.
std::optional<Field> declaredField(const TableFields& table, std::string_view name) {
    const auto& indexes = engine::immortal<FieldIndexes>().byTable;
    const auto index = indexes.find(&table);
    if (index == indexes.end()) return fieldIn(table, name);
    const auto field = index->second.find(name);
    return field == index->second.end() ? std::nullopt : std::optional(field->second);
}

}  // namespace

void TableRow::checkDeclared(std::string_view key, std::optional<Kind> read) const {
    if (!fields_) return;
    const std::optional<Field> field = declaredField(*fields_, key);
    if (field && (!read || field->kind == *read)) return;
    constexpr const char* kAs[] = {" as a number", " as text", " as a list"};
    const std::string name = fmt::format("{}.{}{}", fields_->table, key, field ? kAs[static_cast<int>(*read)] : "");
    UndeclaredReads& reads = undeclared();
    const std::lock_guard lock(reads.mutex);
    if (!reads.seen.insert(name).second) return;
    reads.inOrder.push_back(name);
    engine::log::error("the game reads {}, which data/tables/TableFields.h does not declare", name);
}

std::vector<std::string> undeclaredReads() {
    UndeclaredReads& reads = undeclared();
    const std::lock_guard lock(reads.mutex);
    return reads.inOrder;
}

const Json::Value& TableRow::operator[](std::string_view key) const {
    checkDeclared(key);
    return js::member(*value_, key);
}

bool TableRow::isInteger(std::string_view key) const {
    checkDeclared(key, Kind::Number);
    const Json::ValueType type = js::member(*value_, key).type();
    return type == Json::intValue || type == Json::uintValue;
}

int TableRow::number(std::string_view key) const {
    checkDeclared(key, Kind::Number);
    return js::getInt(*value_, key);
}

std::string TableRow::text(std::string_view key) const {
    checkDeclared(key, Kind::Text);
    return js::getString(*value_, key);
}

std::vector<TableRow> TableRow::rows(std::string_view key) const {
    checkDeclared(key, Kind::List);
    return rowsOf(js::member(*value_, key), fields_ ? nestedFieldsOf(*fields_, key) : nullptr);
}

std::vector<TableRow> TableRow::rowsOf(const Json::Value& array, const TableFields* fields) {
    std::vector<TableRow> rows;
    if (!array.isArray()) return rows;
    for (const Json::Value& element : array) rows.emplace_back(element, fields);
    return rows;
}

TableFile::TableFile(const std::string& path, Place place) {
    if (place == Place::Resources) {
        if (const auto text = ChessReadFile(path)) js::parse(*text, document_);
    } else {
        // The game writes its own tables whole, as arrays: anything else in their place is damaged.
        const KeptFile kept = readKeptFile(path);
        if (kept.text) js::parse(*kept.text, document_);
        if (kept.damaged || (kept.text && !document_.isArray())) {
            document_ = Json::Value();
            setAsideAndTell(path.c_str(), "table", kWhatToDo);
        }
    }
    rows_ = TableRow::rowsOf(document_, place == Place::Resources ? fieldsOf(path) : nullptr);
}

TableFile::TableFile(const std::string& path, const std::optional<std::string>& text) {
    if (text) js::parse(*text, document_);
    rows_ = TableRow::rowsOf(document_, fieldsOf(path));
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

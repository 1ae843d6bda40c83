/*
 * Copies the service's JSON into activity and fund records, member by member; a number that is
 * missing or of another kind leaves its field as it was. Nothing is cleared first, so loading a
 * used record again would mix old days with new ones. Login days and the player's fund states are
 * numbered by their place among the sorted names.
 */
#include "ui/activities/welfare/AcData.h"

#include <algorithm>
#include <vector>

#include "core/JsonAccess.h"

namespace {

/// A text member: a string as it stands, true and false as words, anything else empty; a missing or null one keeps
/// the field.
void readText(const Json::Value& object, const char* key, std::string& field) {
    const Json::Value& value = js::member(object, key);
    if (value.isNull()) return;
    field = value.isString() ? value.asString() : value.isBool() ? (value.asBool() ? "true" : "false") : "";
}

template <class Number>
void readNumber(const Json::Value& object, const char* key, Number& field) {
    const Json::Value& value = js::member(object, key);
    // The value goes through double and loses its fraction in a whole-number field: 2.9 becomes 2.
    // A number sent as text, such as "5", is not numeric and is passed over.
    if (value.isNumeric()) field = static_cast<Number>(js::asDouble(value));
}

/// The members of an object in ascending byte order of their names, numbered from 1: "10" comes before "2".
std::vector<std::string> orderedNames(const Json::Value& object) {
    if (!object.isObject()) return {};
    std::vector<std::string> names = object.getMemberNames();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void AcFundData::loadJsonData(const Json::Value& fund) {
    readNumber(fund, "key", key);
    readText(fund, "str", str);
    readNumber(fund, "startTime", startTime);
    readNumber(fund, "endTime", endTime);
    readNumber(fund, "countdown", countdown);
    const Json::Value& levels = js::member(fund, "goods");
    if (!levels.isObject()) return;
    int level = 0;
    // The name itself is not kept: "3" and "5" become days 1 and 2.
    for (const std::string& name : orderedNames(levels)) {
        ++level;
        const Json::Value& entry = levels[name];
        // A gid listed twice within a day keeps its last count.
        for (const Json::Value& goods : js::getArray(entry, "goods"))
            levelRewards[level][js::getInt(goods, "gid")] = js::getInt(goods, "num");
        readText(entry, "str", levelTexts[level]);
    }
}

void AcData::loadJsonData(const Json::Value& activity) {
    readNumber(activity, "aid", aid);
    readNumber(activity, "type", type);
    readText(activity, "startTime", startTime);
    readText(activity, "endTime", endTime);
    readNumber(activity, "countdown", countdown);
    readText(activity, "titleIMG", titleIMG);
    readText(activity, "contentIMG", contentIMG);
    const Json::Value& goods = js::member(activity, "myGoods");
    int number = 0;
    // The values are copied, so the record does not depend on the reply; anything but an object
    // yields no names and adds nothing.
    for (const std::string& name : orderedNames(goods)) myGoods[++number] = goods[name];
}

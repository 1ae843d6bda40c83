/*
 * Turns the JSON files of guides into the structures that the guide views play. loadGuides reads a
 * file, picks the entries by id and hands them to the parser of their kind. Both parsers read
 * areas, cells or limits from strings of numbers by way of guideNumbers, and share readGuideTalk
 * for what is said.
 */
#include "ui/battle/guide/GuideData.h"

#include <json/value.h>

#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "platform/engine/system/Log.h"

namespace {

// Cuts the list or fills it up with zeros, so that callers can index below count without a check:
// "5,6" with a count of 4 gives 5, 6, 0, 0.
std::vector<int> guideNumbers(const Json::Value& object, const char* key, size_t count) {
    std::vector<int> numbers = getNums(js::getString(object, key));
    numbers.resize(count);
    return numbers;
}

// The text names two opposite corners, while the rectangle wants a size: 10, 20, 110, 70 becomes
// the origin 10, 20 and the size 100 by 50.
engine::Rect guideArea(const Json::Value& location, const char* key) {
    const std::vector<int> edges = guideNumbers(location, key, 4);
    return {edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]};
}

// Texts and speakers are added in pairs, so one index fits both lists.
void readGuideTalk(const Json::Value& location, GuideTalk& talk) {
    talk.messageImage = js::getString(location, "message_image");
    for (const Json::Value& message : js::getArray(location, "message")) {
        talk.messages.push_back(js::getString(message, "m"));
        talk.speakers.push_back(js::getInt(message, "hid"));
    }
}

// An id that several entries share yields them all in file order, and an id that no entry has
// yields nothing.
template <class Guide>
std::vector<Guide> loadGuides(const char* file, const std::vector<int>& ids, Guide (*parse)(const Json::Value&)) {
    const std::optional<std::string> text = ChessReadFile(file);
    if (!text) return {};
    Json::Value all;
    if (!js::parse(*text, all) || !all.isArray()) {
        engine::log::warn("{} is no list of guides", file);
        return {};
    }
    std::vector<Guide> guides;
    for (const int id : ids)
        for (const Json::Value& guide : all)
            if (js::has(guide, "id") && js::getInt(guide, "id") == id) guides.push_back(parse(guide));
    return guides;
}

}  // namespace

std::vector<int> getNums(std::string_view text) {
    std::vector<int> numbers;
    for (size_t at = 0; at < text.size();) {
        const int number = numbers.emplace_back(StringToInt(text.substr(at)));
        // Skips the digits of the number and one separator: in "12,345" it moves 3 characters past
        // "12,", then 4, which runs past the end and stops the loop.
        at += number < 10 ? 2 : number < 100 ? 3 : number < 1000 ? 4 : 5;
    }
    return numbers;
}

GuideData parseGuideData(const Json::Value& guide) {
    const std::vector<int> limit = guideNumbers(guide, "limit", 3);
    // The limit holds the kind of condition, the variable and the value to compare it with, in
    // this order.
    GuideData data{limit[0], limit[1], limit[2], js::getInt(guide, "skip"), {}};
    for (const Json::Value& entry : js::getArray(guide, "location")) {
        LocationData& location = data.locations.emplace_back();
        location.touchArea = guideArea(entry, "toucharea");
        location.highlightArea = guideArea(entry, "highlightarea");
        location.type = js::getInt(entry, "type");
        readGuideTalk(entry, location);
    }
    return data;
}

GuideDataS parseGuideSData(const Json::Value& guide) {
    engine::log::debug("{}", js::dump(guide));
    GuideDataS data{js::getInt(guide, "skip"), {}};
    for (const Json::Value& entry : js::getArray(guide, "location")) {
        LocationDataS& location = data.locations.emplace_back();
        const std::vector<int> cell = guideNumbers(entry, "touchmap", 2);
        location.touchType = js::getInt(entry, "touchtype");
        location.touchCell = {cell[0], cell[1]};
        location.touchAction = js::getInt(entry, "touchact");
        location.touchStrategy = js::getInt(entry, "touchmagic");
        location.touchItem = js::getInt(entry, "touchitem");
        // The file counts in milliseconds: 1500 becomes 1.5 seconds.
        location.delay = js::getFloat(entry, "delay") / 1000;
        readGuideTalk(entry, location);
    }
    return data;
}

std::vector<GuideData> loadSceneGuides(const std::vector<int>& ids) {
    return loadGuides("json/guideR.json", ids, parseGuideData);
}

std::vector<GuideDataS> loadBattleGuides(int id) {
    return loadGuides("json/guideS.json", {id}, parseGuideSData);
}

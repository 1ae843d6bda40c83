#include "platform/engine/system/UserDefault.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Plist.h"

namespace engine {
namespace {

std::string loadedFile;
Plist loaded;

/// Who hears of a damaged file, and the file found damaged before anyone listened.
std::function<void(const std::string&)> hearer;
std::string unheard;

Plist& values() {
    const std::string file = FileUtils::getWritablePath() + "settings.plist";
    if (file != loadedFile) {
        loadedFile = file;
        const std::optional<Plist> read = Plist::read(file);
        loaded = read.value_or(Plist());
        if (!read && hearer)
            hearer(file);
        else if (!read)
            unheard = file;
    }
    return loaded;
}

bool save() {
    pugi::xml_document document;
    pugi::xml_node dictionary = document.append_child("plist").append_child("dict");
    for (const auto& [key, value] : loaded.members) {
        dictionary.append_child("key").text() = key.c_str();
        dictionary.append_child("string").text() = value.text.c_str();
    }
    std::ostringstream xml;
    document.save(xml);
    return FileUtils::writeFile(loadedFile, xml.str());
}

}  // namespace

bool UserDefault::getBool(const std::string& key, bool fallback) {
    return getInt(key, fallback) != 0;
}

int UserDefault::getInt(const std::string& key, int fallback) {
    return values()[key].asInt(fallback);
}

double UserDefault::getDouble(const std::string& key, double fallback) {
    return values().has(key) ? std::strtod(values()[key].text.c_str(), nullptr) : fallback;
}

std::string UserDefault::getString(const std::string& key, const std::string& fallback) {
    return values().has(key) ? values()[key].text : fallback;
}

bool UserDefault::setBool(const std::string& key, bool value) {
    return setInt(key, value);
}

bool UserDefault::setInt(const std::string& key, int value) {
    return setString(key, std::to_string(value));
}

bool UserDefault::setDouble(const std::string& key, double value) {
    return setString(key, fmt::to_string(value));
}

bool UserDefault::setString(const std::string& key, const std::string& value) {
    values().members[key].text = value;
    return save();
}

bool UserDefault::remove(const std::string& key) {
    return values().members.erase(key) == 0 || save();
}

void UserDefault::reload() {
    loadedFile.clear();
}

void UserDefault::onDamaged(std::function<void(const std::string& file)> hear) {
    hearer = std::move(hear);
    if (hearer && !unheard.empty()) hearer(std::exchange(unheard, {}));
}

}  // namespace engine

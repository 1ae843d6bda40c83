#include "platform/engine/system/UserDefault.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Plist.h"

namespace engine {
namespace {

/// The settings as read, from which file, and who hears of a damaged file: the file found damaged before anyone
/// listened, which no change writes over until it is heard, the changes meanwhile waiting to be written after.
struct Store {
    std::string loadedFile;
    Plist loaded;
    std::function<void(const std::string&)> hearer;
    std::string unheard;
    bool changedUnheard = false;
};

Store& store() {
    return immortal<Store>();
}

/// The member that holds the check of all the others, so that a byte changed in a key or a value, which leaves the
/// document whole, is found as a damaged file is. A file written before the check was kept has none: it is taken as it
/// reads, and gains its check at once.
constexpr std::string_view kCheckKey = "settings_check";

/// FNV-1a of every key and value, in the order of the keys.
std::string checkOf(const Plist& values) {
    uint64_t hash = 0xcbf29ce484222325;
    const auto add = [&hash](std::string_view text) {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
        hash = (hash ^ 0xff) * 0x100000001b3;
    };
    for (const auto& [key, value] : values.members) {
        if (key == kCheckKey) continue;
        add(key);
        add(value.text);
    }
    return fmt::format("{:016x}", hash);
}

/// The settings of the file, none for one that is damaged. `unchecked` hears whether a file that is there holds no
/// check.
std::optional<Plist> read(const std::string& file, bool& unchecked) {
    std::optional<Plist> read = Plist::read(file);
    unchecked = read && !read->has(kCheckKey) && FileUtils::isFileExist(file);
    if (!read || !read->has(kCheckKey)) return read;
    if ((*read)[kCheckKey].text != checkOf(*read)) {
        log::warn("{} does not match its check", file);
        return std::nullopt;
    }
    read->members.erase(read->members.find(kCheckKey));
    return read;
}

bool save();

Plist& values() {
    const std::string file = FileUtils::getWritablePath() + "settings.plist";
    if (file != store().loadedFile) {
        store().loadedFile = file;
        bool unchecked = false;
        const std::optional<Plist> read = engine::read(file, unchecked);
        store().loaded = read.value_or(Plist());
        if (!read && store().hearer)
            store().hearer(file);
        else if (!read)
            store().unheard = file;
        // An older game's file is written again as it reads, with its check, so that a byte changed in it later is
        // found as well.
        if (unchecked && !save()) log::warn("{} could not be given its check", file);
    }
    return store().loaded;
}

bool save() {
    if (!store().unheard.empty() && store().unheard == store().loadedFile) {
        store().changedUnheard = true;
        return true;
    }
    pugi::xml_document document;
    pugi::xml_node dictionary = document.append_child("plist").append_child("dict");
    const auto add = [&dictionary](std::string_view key, const std::string& text) {
        dictionary.append_child("key").text() = std::string(key).c_str();
        dictionary.append_child("string").text() = text.c_str();
    };
    for (const auto& [key, value] : store().loaded.members) add(key, value.text);
    add(kCheckKey, checkOf(store().loaded));
    std::ostringstream xml;
    document.save(xml);
    return FileUtils::writeFile(store().loadedFile, xml.str());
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
    store().loadedFile.clear();
}

void UserDefault::onDamaged(std::function<void(const std::string& file)> hear) {
    store().hearer = std::move(hear);
    if (!store().hearer || store().unheard.empty()) return;
    const std::string file = std::exchange(store().unheard, {});
    store().hearer(file);
    if (std::exchange(store().changedUnheard, false) && file == store().loadedFile) save();
}

}  // namespace engine

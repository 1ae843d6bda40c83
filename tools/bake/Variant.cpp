#include "Variant.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/FunctionConstKeys.h"
#include "data/ModConstKeys.h"

namespace bake {
namespace {

using nlohmann::json;

json takeSettings(const fs::path& base, const std::string& file, json& overrides) {
    json settings = fs::exists(base) ? parseJson(base) : json::object();
    // The constants file wraps its one object in an array.
    if (settings.is_array()) settings = settings.empty() ? json::object() : json(settings[0]);
    if (!settings.is_object()) throw BakeError(base.string(), "must hold an object");
    if (overrides.contains(file)) settings.update(overrides[file]);
    overrides.erase(file);
    return settings;
}

/// What the game reads a key as: a key of another type counts for nothing there.
enum class Kind { Integer, Boolean, Text };

template <class Keys>
bool holds(const Keys& keys, std::string_view name) {
    return std::ranges::any_of(keys, [name](const auto& key) { return key.name == name; });
}

/// The kind of a key of the tables; none for the keys read apart, each by a rule of its own.
std::optional<Kind> constantKind(std::string_view name) {
    using namespace mod_const_keys;
    if (holds(kIntegers, name) || holds(kShortIntegers, name)) return Kind::Integer;
    if (holds(kTexts, name)) return Kind::Text;
    return std::nullopt;
}

std::optional<Kind> featureKind(std::string_view name) {
    using namespace function_const_keys;
    if (holds(kIntegers, name)) return Kind::Integer;
    if (holds(kSwitches, name)) return Kind::Boolean;
    if (holds(kTexts, name)) return Kind::Text;
    return std::nullopt;
}

bool isOfKind(const json& value, Kind kind) {
    switch (kind) {
        case Kind::Integer: return value.is_number_integer();
        case Kind::Boolean: return value.is_boolean();
        case Kind::Text: return value.is_string();
    }
    return false;
}

std::string_view kindWords(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "a whole number, as 1";
        case Kind::Boolean: return "true or false, without quotes";
        case Kind::Text: return "a text in quotes";
    }
    return "";
}

/// A switch that the game reads by no key of that name would bake and be left unread, and the variant would show what
/// it meant to turn off: a misspelt key of the constants or of the features stops the bake, named in the file where it
/// stands, which for a variant that extends another may be the other's; and so does a key of another kind than the
/// game reads it as, which it passes over as if it were not there.
void checkKeys(const fs::path& file, const json& settings) {
    const struct {
        const char* name;
        bool (*isKey)(std::string_view);
        std::optional<Kind> (*kindOf)(std::string_view);
        const char* header;
    } kFiles[] = {{"const.json", mod_const_keys::isKey, constantKind, "src/data/ModConstKeys.h"},
                  {"function.txt", function_const_keys::isKey, featureKind, "src/data/FunctionConstKeys.h"}};
    for (const auto& [name, isKey, kindOf, header] : kFiles) {
        if (!settings.contains(name) || !settings[name].is_object()) continue;
        for (const auto& [key, value] : settings[name].items()) {
            if (!isKey(key))
                throw BakeError(file.string(), fmt::format("{} has no key {}: the game reads none of that name (the "
                                                           "keys are those of {})",
                                                           name, key, header));
            if (const auto kind = kindOf(key); kind && !isOfKind(value, *kind))
                throw BakeError(file.string(),
                                fmt::format("{} {} holds {}, and the game reads the key only as {}: it would keep "
                                            "its default as if the key were not there; write {} as {}",
                                            name, key, value.dump(), kindWords(*kind), key, kindWords(*kind)));
        }
    }
}

Variant makeVariant(const Plan& plan, const fs::path& file, json overrides) {
    const fs::path& source = plan.sample.source;
    const json constants = takeSettings(source / "json/const.json", "const.json", overrides);
    json features = takeSettings(source / "function.txt", "function.txt", overrides);
    const json hall = takeSettings(source / "configure.txt", "configure.txt", overrides);
    if (!overrides.empty()) throw BakeError(file.string(), "no settings file is called " + overrides.begin().key());
    features["GamePath"] = plan.sample.target;

    Variant variant;
    variant.name = file.stem().string();
    variant.settings = {{plan.sample.output("json/const.json"), json::array({constants}).dump(2)},
                        {"function.txt", features.dump(2)},
                        {"configure.txt", hall.dump(2)}};
    // What the bake reads itself, by the kind that the game reads it as.
    const auto read = [&](const json& settings, const char* name, const char* key, Kind kind) -> const json* {
        if (!settings.contains(key)) return nullptr;
        if (!isOfKind(settings[key], kind))
            throw BakeError(file.string(),
                            fmt::format("{} {} holds {}, and the game reads the key only as {}; write {} as {}", name,
                                        key, settings[key].dump(), kindWords(kind), key, kindWords(kind)));
        return &settings[key];
    };
    const auto on = [&](const json& settings, const char* name, const char* key) {
        const json* value = read(settings, name, key, Kind::Boolean);
        return value && value->get<bool>();
    };
    const json* sceneEnd = read(constants, "const.json", "D_SCENE_END", Kind::Integer);
    variant.sceneEnd = sceneEnd && sceneEnd->get<long long>() != 0;
    const bool hallSeals = on(hall, "configure.txt", "EncryptResource");
    variant.moduleEncrypted = hallSeals || on(features, "function.txt", "EncryptResource");
    variant.encrypted = variant.moduleEncrypted;
    if (on(hall, "configure.txt", "EnableGameHallMode")) {
        const json* package = read(features, "function.txt", "PackageName", Kind::Text);
        variant.moduleFolder = (package ? package->get<std::string>() : plan.sample.target) + "/GameResources";
        // The hall reads its own pictures and tables by its own switch alone: a module's sealed feature table would
        // leave every one of them unreadable in the hall.
        variant.encrypted = hallSeals;
    }
    return variant;
}

/// A variant may name another that it extends: the other's overrides first, then its own.
json overridesOf(const fs::path& file, std::vector<fs::path> seen = {}) {
    json own = parseJson(file);
    if (!own.is_object()) throw BakeError(file.string(), "must hold an object");
    checkKeys(file, own);
    if (!own.contains("extends")) return own;
    if (!own["extends"].is_string()) throw BakeError(file.string(), "\"extends\" must name a variant");
    const fs::path base = file.parent_path() / (own["extends"].get<std::string>() + ".json");
    own.erase("extends");
    seen.push_back(file);
    if (std::ranges::find(seen, base) != seen.end()) throw BakeError(file.string(), "extends itself");
    if (!fs::exists(base)) throw BakeError(file.string(), "extends " + base.stem().string() + ", which does not exist");
    json merged = overridesOf(base, std::move(seen));
    for (const auto& [settingsFile, keys] : own.items()) merged[settingsFile].update(keys);
    return merged;
}

}  // namespace

json parseJson(const fs::path& path) {
    const Bytes text = readText(path);
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        throw BakeError(placeAt(path, text, std::ptrdiff_t(error.byte) - 1), error.what());
    }
}

bool Variant::encrypts(const std::string& output, bool inModule) const {
    // Layouts, packages, strings, fonts, sounds and the settings at the root are read plainly.
    static constexpr std::string_view kExtensions[] = {".json", ".eex_new", ".e5", ".bmp", ".png", ".jpg"};
    return (inModule ? moduleEncrypted : encrypted) &&
           std::ranges::any_of(kExtensions, [&](auto extension) { return output.ends_with(extension); });
}

std::vector<Variant> loadVariants(const Plan& plan) {
    if (const fs::path features = plan.sample.source / "function.txt"; fs::exists(features))
        checkKeys(features, json{{"function.txt", parseJson(features)}});
    std::vector<Variant> variants;
    for (const auto& file : filesUnder(plan.sample.source / "variants", ".json"))
        variants.push_back(makeVariant(plan, file, overridesOf(file)));
    if (variants.empty()) variants.push_back(makeVariant(plan, "classic", json::object()));
    return variants;
}

}  // namespace bake

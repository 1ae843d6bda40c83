/*
 * Collects what the baking steps want made and what they refer to, without making anything itself.
 * Jobs are stored with their outputs claimed by name, and references are only recorded, so they
 * can name something that a later step adds.
 */
#include "Plan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Variant.h"
#include "art/Studio.h"

namespace bake {

Plan::Plan(const fs::path& assets) : assets(assets), shared{assets / "shared", "globalres"} {
    if (!fs::is_directory(assets)) throw BakeError(assets.string(), "is not a folder");
    const fs::path features = assets / "sample" / "function.txt";
    std::string gamePath = "sample";
    if (fs::exists(features)) gamePath = parseJson(features).value("GamePath", gamePath);
    sample = {assets / "sample", gamePath};
    studio_ = std::make_shared<const Studio>(assets);
}

void Plan::add(Job job) {
    for (auto& output : job.outputs) {
        // Only a whole part counts: a/../b is refused, a..b is not.
        if (std::ranges::count(split(output, '/'), "..") != 0 || output.starts_with('/'))
            throw BakeError(job.place, output + " lies outside GameResources");
        const auto [maker, isNew] = makers_.emplace(output, job.place);
        if (isNew) continue;
        warnings.push_back(job.place + ": " + output + " is already made by " + maker->second);
        // Blanked rather than erased, so that the other outputs keep their positions: {a, b} with
        // a taken becomes an empty name and b.
        output.clear();
    }
    jobs_.push_back(std::move(job));
}

void Plan::addBytes(const std::string& place, const std::string& output, Bytes bytes) {
    // The fingerprint has to be taken before the bytes move into the closure.
    const auto inputs = Fingerprint().add(bytes);
    add({place, {output}, inputs, [bytes = std::move(bytes)] { return std::vector{bytes}; }});
}

void Plan::requireFile(const std::string& name, const std::string& place) {
    references.push_back({Reference::Kind::File, name, {}, place});
}

void Plan::requireString(const std::string& key, const std::string& place) {
    references.push_back({Reference::Kind::String, key, {}, place});
}

void Plan::requireId(const std::string& column, long long id, const std::string& place) {
    references.push_back({Reference::Kind::Id, column, std::to_string(id), place});
}

}  // namespace bake

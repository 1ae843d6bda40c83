/*
 * Reads sprite sheets into one map of frames by name, which all sheets share. Loading goes from
 * the property list to the picture, then entry by entry through regionOf into addSpriteFrame.
 * Beside the frames it records which names each sheet brought, so that one sheet can be taken out
 * again.
 */
#include "platform/engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Plist.h"

namespace engine {
namespace {

/// The numbers of "{x,y}" or "{{x,y},{w,h}}"; the missing ones are 0.
std::array<float, 4> numbersOf(const Plist& value) {
    std::string text = value.text;
    // Braces and commas become blanks, so "{{2,3},{40,50}}" reads as 2, 3, 40 and 50.
    std::ranges::replace_if(
        text, [](char c) { return c == '{' || c == '}' || c == ','; }, ' ');
    std::istringstream stream(text);
    std::array<float, 4> numbers{};
    for (float& number : numbers) stream >> number;
    return numbers;
}

TextureRegion regionOf(const Plist& entry, Texture* texture) {
    const auto frame = numbersOf(entry["frame"]), offset = numbersOf(entry["offset"]),
               source = numbersOf(entry["sourceSize"]);
    TextureRegion region(texture, {frame[0], frame[1], frame[2], frame[3]});
    region.rotated = entry["rotated"].asBool();
    region.offset = {offset[0], offset[1]};
    // Without this entry the constructor's value stays, the size of the frame itself; reading it
    // regardless would set the size to zero.
    if (entry.has("sourceSize")) region.originalSize = {source[0], source[1]};
    return region;
}

std::string pictureOf(const Plist& sheet, const std::string& plist) {
    std::filesystem::path path = FileUtils::fullPathForFilename(plist);
    const std::string& named = sheet["metadata"]["textureFileName"].text;
    // Works on the resolved path, so the picture is looked for in the sheet's own folder:
    // "ui/menu.plist" leads to "ui/menu.png" when no name is given.
    return named.empty() ? path.replace_extension(".png") : path.replace_filename(named);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    return &immortal<SpriteFrameCache>();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // A sheet counts as loaded under the exact name passed in; a second call reads nothing, even
    // with another textureFile.
    if (sheets_.contains(plist)) return true;
    const Plist sheet = Plist::load(plist);
    if (!sheet.has("frames")) {
        log::warn("The sprite sheet {} is missing or has no frames", plist);
        return false;
    }
    Texture* texture =
        TextureCache::getInstance()->addImage(textureFile.empty() ? pictureOf(sheet, plist) : textureFile);
    // Leaves before sheets_ gets its entry, so a sheet without its picture does not count as
    // loaded and can be tried again.
    if (!texture) return false;
    auto& names = sheets_[plist];
    for (const auto& [name, entry] : sheet["frames"].members) {
        addSpriteFrame(create<SpriteFrame>(regionOf(entry, texture)), name);
        names.push_back(name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Takes the entry out together with its names; for an unknown sheet the result is empty and
    // nothing is erased.
    if (const auto sheet = sheets_.extract(plist)) {
        for (const std::string& name : sheet.mapped()) frames_.erase(name);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine

/*
 * Loads picture files once and shares their textures, stored by resolved path, next to pictures
 * made in memory under keys of their own. Loading looks in the map first, then reads, unwraps and
 * decodes the file.
 */
#include "platform/engine/render/TextureCache.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    return &immortal<TextureCache>();
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    if (Texture* known = getTextureForKey(file)) return known;
    auto bytes = FileUtils::readText(file);
    if (bytes && unwrap_) bytes = unwrap_(std::move(*bytes));
    Texture* texture = bytes ? Texture::createWithEncoded(std::move(*bytes)) : nullptr;
    if (texture) {
        textures_[FileUtils::fullPathForFilename(file)] = texture;
    } else if (reported_.insert(file).second) {
        log::warn("The picture {} is {}", file, bytes ? "unreadable" : "missing");
    }
    return texture;
}

std::optional<Image> TextureCache::readImage(const std::string& file) const {
    auto bytes = file.empty() ? std::nullopt : FileUtils::readText(file);
    if (bytes && unwrap_) bytes = unwrap_(std::move(*bytes));
    return bytes ? Image::decode(bytes->data(), bytes->size()) : std::nullopt;
}

Texture* TextureCache::addImage(Image image, const std::string& key) {
    return textures_[key] = Texture::createWithImage(std::move(image));
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    // The key as given comes first, for pictures made in memory; the resolved path then finds a
    // file under any spelling that leads to the same path.
    if (found == textures_.end()) found = textures_.find(FileUtils::fullPathForFilename(key));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(FileUtils::fullPathForFilename(key));
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference, so nothing else holds the texture.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reported_.clear();
}

}  // namespace engine

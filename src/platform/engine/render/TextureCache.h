#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/render/Texture.h"

namespace engine {

/// One texture for each picture file, by its resolved path.
class TextureCache {
public:
    static TextureCache* getInstance();

    /// Lets the application keep pictures in a wrapping of its own: every file that is read goes through `unwrap`.
    void setFileUnwrapper(std::string (*unwrap)(std::string)) { unwrap_ = unwrap; }

    /// Null, and logged once, when the file is missing or no picture.
    Texture* addImage(const std::string& file);
    /// The pixels of a picture file, read as `addImage` reads it; nothing when it is missing or no picture.
    std::optional<Image> readImage(const std::string& file) const;
    /// Keeps a picture made in memory under a key, which `addImage` then finds too.
    Texture* addImage(Image image, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();

private:
    std::string (*unwrap_)(std::string) = nullptr;
    std::unordered_map<std::string, Ref<Texture>> textures_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

#include "core/Lifetime.h"
#include "platform/engine/scene/Sprite.h"

/// Shows a local picture until the one at an address has arrived, both at one size.
class NetSprite : public engine::Sprite {
public:
    /// Null when the default image is missing.
    static NetSprite* create(const std::string& defaultImage, engine::Size targetSize, const std::string& url);

    void setDefaultImage(const std::string& defaultImage);
    /// A path on the community server. The reply to an earlier address is dropped, since list cells are reused.
    void setImageUrl(const std::string& url);

private:
    void showDownload(const std::string& url, std::string_view bytes);
    void fitToTarget();

    engine::Size targetSize_;
    Lifetime download_;
};

/*
 * Shows a local picture, then swaps in the downloaded one once its bytes decode; each new texture
 * is scaled from its rectangle to one target size.
 */
#include "net/NetSprite.h"

#include <algorithm>

#include "net/HttpManager.h"
#include "platform/engine/system/Log.h"

NetSprite* NetSprite::create(const std::string& defaultImage, engine::Size targetSize, const std::string& url) {
    NetSprite* sprite = engine::create<NetSprite>();
    // Set before the default image, whose fitting already reads it.
    sprite->targetSize_ = targetSize;
    sprite->setDefaultImage(defaultImage);
    if (!sprite->getTexture()) return nullptr;
    sprite->setImageUrl(url);
    return sprite;
}

void NetSprite::setDefaultImage(const std::string& defaultImage) {
    if (setTexture(defaultImage)) fitToTarget();
}

void NetSprite::setImageUrl(const std::string& url) {
    download_.reset();
    const auto onReply = download_.guard([this, url](int code, const char* data, long length) {
        if (code == HttpManager::kOk) showDownload(url, {data, static_cast<size_t>(length)});
    });
    HttpManager::getInstance()->getData(url, onReply, HttpManager::kAnyAge);
}

void NetSprite::showDownload(const std::string& url, std::string_view bytes) {
    auto image = engine::Image::decode(bytes.data(), bytes.size());
    if (!image) {
        HttpManager* http = HttpManager::getInstance();
        // The request accepts a stored copy of any age, so broken bytes left there could come back
        // on the next try.
        http->deleteDataLocalStorage(http->getServerAddress() + url);
        return engine::log::warn("http get image is failed...{}", url);
    }
    // A tall picture shows its top square.
    const engine::Size shown(static_cast<float>(image->width),
                             static_cast<float>(std::min(image->width, image->height)));
    setTexture(engine::Texture::createWithImage(std::move(*image)));
    // An image of 300 by 500 shows 300 by 300; the fit below reads this rectangle.
    setTextureRect({{}, shown});
    fitToTarget();
}

void NetSprite::fitToTarget() {
    const engine::Size size = getTextureRect().size;
    // The axes scale apart: 300 by 150 in a 60 by 60 target gets 0.2 and 0.4. An empty rectangle
    // would divide by zero.
    if (size.width > 0 && size.height > 0) setScale(targetSize_.width / size.width, targetSize_.height / size.height);
}

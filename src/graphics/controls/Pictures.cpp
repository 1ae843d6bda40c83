/*
 * Chooses the loader by a dot anywhere in the name, and hands a failed load on as null.
 */
#include "graphics/controls/Pictures.h"

#include "platform/engine/system/Log.h"

ImagePtr loadLayoutPicture(std::string_view name) {
    const bool bitmap = name.find('.') == std::string_view::npos;
    ImagePtr image = bitmap ? CreateGlobalImage(name) : CreateGlobalImageFile(name);
    if (!image) engine::log::warn("missing picture: {}", name);
    return image;
}

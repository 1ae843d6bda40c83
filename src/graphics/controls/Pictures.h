#pragma once

#include <string_view>

#include "graphics/QVImage.h"

// A missing picture counts as 0 by 0.

inline int widthOf(const QVImage* image) {
    return image ? image->width : 0;
}
inline int heightOf(const QVImage* image) {
    return image ? image->height : 0;
}

/// A shared picture that a layout is measured from: its name is logged when it is missing. A name without an
/// extension is a bitmap's.
ImagePtr loadLayoutPicture(std::string_view name);

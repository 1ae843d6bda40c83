#pragma once

#include <map>
#include <string>

#include "graphics/QVImage.h"

/// The pictures of one hand-drawn dialog, loaded when first asked for.
class DialogPictures {
public:
    /// The file "ui/<name>.png"; null when it is missing.
    const QVImage* operator[](const std::string& name) {
        const auto [entry, isNew] = images_.try_emplace(name);
        if (isNew) entry->second = CreateGlobalImageFile("ui/" + name + ".png");
        return entry->second.get();
    }

private:
    std::map<std::string, ImagePtr> images_;
};

#pragma once

#include <map>
#include <string>

#include "graphics/controls/Pictures.h"

/// The shared pictures of a hand-drawn screen, each loaded when it is first asked for. Null for a missing one.
class PictureSet {
public:
    const QVImage* operator[](const std::string& name) {
        const auto [entry, isNew] = pictures_.try_emplace(name);
        if (isNew) entry->second = loadLayoutPicture(name);
        return entry->second.get();
    }

private:
    std::map<std::string, ImagePtr> pictures_;
};

#pragma once

#include <deque>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "Manifest.h"
#include "Picture.h"

namespace bake {

/// The palette and every SVG template of the assets, ready to paint from any thread.
class Studio {
public:
    explicit Studio(const fs::path& assets);

    /// The layers one over the other. The first layer's parameters give the size and are seen by the others;
    /// `frames` there makes a vertical strip.
    Picture paint(const std::vector<Layer>& layers) const;
    /// The frames of the strip that `paint` makes of the layers.
    int frames(const std::vector<Layer>& layers) const;

    /// Covers the palette and the templates that `text` names, with those that they name in turn.
    Fingerprint fingerprint(std::string_view text) const;

    /// Throws std::invalid_argument when there is none.
    pugi::xml_node find(const std::string& name) const;

private:
    struct Template {
        pugi::xml_node root;
        std::string text;
        std::set<std::string> uses;
    };

    void load(const fs::path& file);
    std::set<std::string> namedIn(std::string_view text) const;

    std::deque<pugi::xml_document> documents_;
    std::map<std::string, Template> templates_;
    Scope palette_;
    Fingerprint paletteFingerprint_;
};

}  // namespace bake

#pragma once

#include "Studio.h"

namespace bake {

/// Turns templates into the plain SVG that the rasteriser understands: it fills in expressions, unrolls
/// <include> and <repeat>, and makes gradients of `down(...)` paints and outlines of <text>.
class SvgWriter {
public:
    explicit SvgWriter(const Studio& studio) : studio_(studio) {}

    /// A layer with a size of its own is centred, unless it gives `x` and `y`. Its `opacity` fades the whole layer
    /// unless its template takes the opacity itself, as a panel's fill does. The first layer's parameters are in
    /// `outer`.
    void addLayer(const Layer& layer, Scope& outer, bool first = false);
    std::string document(int width, int height) const;

private:
    void include(const std::string& name, Scope& scope, double x, double y, bool fit);
    void writeInclude(pugi::xml_node node, const Scope& outer);
    void writeChildren(pugi::xml_node parent, const Scope& outer);
    void writeElement(pugi::xml_node node, const Scope& scope);
    void writeText(pugi::xml_node node, const Scope& scope);
    std::string paint(const std::string& value);

    const Studio& studio_;
    std::string body_, definitions_;
    std::map<std::string, std::size_t> gradients_;
    int depth_ = 0;
};

}  // namespace bake

/*
 * Expands templates into one string of SVG. Each layer goes through include, which places a
 * template, and writeChildren, which walks its elements and comes back to include for nested
 * templates. Scopes are chained along the way, so inner templates see the values of outer ones.
 * The drawing gathers in body_ and the gradients in definitions_, and document joins the two once
 * the layers have been added from the bottom up.
 */
#include "SvgWriter.h"

#include <fmt/format.h>

#include <algorithm>

#include "Typeface.h"

namespace bake {
namespace {

// The 33rd nested include throws, which turns a template that includes itself without end into an
// error.
constexpr int kDeepestInclude = 32;
/// Half the height of a capital letter, in font sizes: a text's `y` is its middle.
constexpr double kHalfCapital = 0.36;

// A paint that starts with prefix becomes an element with this geometry. The percentages are of
// the box of the painted shape, as is SVG's default for gradients.
struct Gradient {
    std::string_view prefix, element, geometry;
};
constexpr Gradient kGradients[] = {
    {"down(", "linearGradient", R"(x1="0%" y1="0%" x2="0%" y2="100%")"},
    {"across(", "linearGradient", R"(x1="0%" y1="0%" x2="100%" y2="0%")"},
    {"radial(", "radialGradient", R"(cx="50%" cy="50%" fx="50%" fy="50%" r="50%")"},
};

// The fallback for a missing attribute is expanded like a value that was written.
std::string attribute(pugi::xml_node node, const char* name, const Scope& scope, const char* fallback) {
    return scope.expand(node.attribute(name).as_string(fallback));
}

}  // namespace

void SvgWriter::addLayer(const Layer& layer, Scope& outer, bool first) {
    Scope scope(&outer);
    scope.setAll(layer.parameters);
    // Only the layer's own parameters count as given, since a lookup through scope would also find
    // the first layer's x. Otherwise the layer is centred: 32 wide on a picture of 48, it starts
    // at (48 - 32) / 2 = 8. One without a size finds the outer size and starts at 0.
    const auto position = [&](const char* offset, const char* size) {
        const bool given = std::ranges::count(layer.parameters, offset, &Parameters::value_type::first) != 0;
        return given ? scope.number(offset, 0) : (outer.number(size, 0) - scope.number(size, 0)) / 2;
    };
    // Only the layer's own opacity counts: a later layer does not take the first one's.
    Scope& own = first ? outer : scope;
    const std::string* opacity = own.find("opacity");
    const bool fades = opacity && own.watch("opacity");
    const double faded = fades ? toNumber(*opacity) : 1;
    // Whether the template reads the opacity is known only after it is written, so the group's
    // opening tag is inserted here afterwards.
    const std::size_t start = body_.size();
    include(scope.expand(layer.name), scope, position("x", "w"), position("y", "h"), true);
    if (fades && !own.watchedWasRead()) {
        body_.insert(start, fmt::format(R"(<g opacity="{:.3f}">)", faded));
        body_ += "</g>";
    }
    // For the first layer this is the outer scope, which the later layers still read through, so
    // the watch has to end with the layer.
    own.watch({});
}

std::string SvgWriter::document(int width, int height) const {
    return fmt::format(R"(<svg width="{}" height="{}"><defs>{}</defs>{}</svg>)", width, height, definitions_, body_);
}

// Writes the template as a group moved to x, y. With fit, its viewBox is scaled into the w and h
// of the scope. A failure skips the closing tag and the count of depth_, so a writer that threw
// has to be dropped, as Studio::paint does.
void SvgWriter::include(const std::string& name, Scope& scope, double x, double y, bool fit) {
    const pugi::xml_node root = studio_.find(name);
    if (++depth_ > kDeepestInclude) throw std::invalid_argument("'" + name + "' includes itself");
    double scaleX = 1, scaleY = 1;
    if (const auto box = words(root.attribute("viewBox").value()); fit && box.size() == 4) {
        const double width = scope.number("w", 0), height = scope.number("h", 0);
        const double boxWidth = toNumber(box[2]), boxHeight = toNumber(box[3]);
        scaleX = width / boxWidth;
        scaleY = height / boxHeight;
        // The smaller scale serves both directions and the rest is shared out evenly. A viewBox of
        // 0 0 100 50 in 48 by 48 has scales 0.48 and 0.96, takes 0.48, and moves down by (48 - 24)
        // / 2 = 12.
        if (std::string_view(root.attribute("preserveAspectRatio").value()) != "none")
            scaleX = scaleY = std::min(scaleX, scaleY);
        x += (width - boxWidth * scaleX) / 2 - toNumber(box[0]) * scaleX;
        y += (height - boxHeight * scaleY) / 2 - toNumber(box[1]) * scaleY;
    }
    body_ += fmt::format(R"svg(<g transform="matrix({:.5f} 0 0 {:.5f} {:.3f} {:.3f})">)svg", scaleX, scaleY, x, y);
    try {
        writeChildren(root, scope);
    } catch (const std::invalid_argument& error) {
        // Each level puts its name in front, so the message reads as the path from the outer
        // template to the inner one.
        throw std::invalid_argument(name + ": " + error.what());
    }
    body_ += "</g>";
    --depth_;
}

void SvgWriter::writeInclude(pugi::xml_node node, const Scope& outer) {
    Scope scope(&outer);
    // Values are expanded in the outer scope, so the attributes do not see each other and their
    // order is free. Apart from the three names left out, they become parameters of the included
    // template, x and y among them.
    for (const auto given : node.attributes())
        if (const std::string_view key = given.name(); key != "if" && key != "name" && key != "transform")
            scope.set(given.name(), outer.expand(given.value()));
    body_ += "<g transform=\"" + attribute(node, "transform", outer, "") + "\">";
    // Only an include that gives w is fitted to a size; others keep the template's own units.
    include(attribute(node, "name", outer, ""), scope, toNumber(attribute(node, "x", outer, "0")),
            toNumber(attribute(node, "y", outer, "0")), !node.attribute("w").empty());
    body_ += "</g>";
}

void SvgWriter::writeChildren(pugi::xml_node parent, const Scope& outer) {
    // What a let or default sets here is seen by the siblings after it and their children, and
    // ends with the parent.
    Scope scope(&outer);
    for (auto node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (const auto condition = node.attribute("if"); condition && !scope.test(condition.value())) continue;
        const std::string_view tag = node.name();
        if (tag == "let" || tag == "default") {
            // A let replaces a value, while a default gives way to one already found, such as a
            // parameter of the include. Attributes are set one by one, so a later one can use an
            // earlier one.
            for (const auto value : node.attributes())
                if (value.name() != std::string_view("if") && (tag == "let" || !scope.find(value.name())))
                    scope.set(value.name(), scope.expand(value.value()));
        } else if (tag == "repeat") {
            // A fraction is cut off, and a count of zero or less writes nothing.
            const int count = int(toNumber(attribute(node, "count", scope, "")));
            Scope loop(&scope);
            for (int i = 0; i < count; ++i) {
                loop.setNumber(node.attribute("var").as_string("i"), i);
                writeChildren(node, loop);
            }
        } else if (tag == "include") {
            writeInclude(node, scope);
        } else if (tag == "text") {
            writeText(node, scope);
        } else {
            writeElement(node, scope);
        }
    }
}

void SvgWriter::writeElement(pugi::xml_node node, const Scope& scope) {
    body_.append("<").append(node.name());
    for (auto given = node.first_attribute(); given; given = given.next_attribute()) {
        const std::string_view key = given.name();
        if (key == "if") continue;
        std::string value = scope.expand(given.value());
        // The value is expanded first, so that different expressions with the same result share
        // one gradient.
        if (key == "fill" || key == "stroke") value = paint(value);
        body_.append(" ").append(key).append("=\"").append(value).append("\"");
    }
    if (!node.first_child()) {
        body_ += "/>";
        return;
    }
    body_ += ">";
    writeChildren(node, scope);
    body_.append("</").append(node.name()).append(">");
}

void SvgWriter::writeText(pugi::xml_node node, const Scope& scope) {
    const auto get = [&](const char* name, const char* fallback) { return attribute(node, name, scope, fallback); };
    const Lettering lettering = letter(scope.expand(node.child_value()), get("font-family", "serif") == "serif");
    // Blank text has no outline, and nothing is written for it.
    if (lettering.path.empty()) return;
    // The size shrinks until the text is at most fit wide: 10 units wide at size 16 with a fit of
    // 80, it gets 80 / 10 = 8.
    const double size = std::min(toNumber(get("font-size", "16")), toNumber(get("fit", "99999")) / lettering.width);
    const std::string anchor = get("text-anchor", "middle");
    const double shift = anchor == "start" ? 0 : anchor == "end" ? 1 : 0.5;
    // At size 8, a text 10 units wide with its middle at x 50 starts at 50 - 0.5 * 8 * 10 = 10.
    // The scale also enlarges the stroke, so its width is divided by the size: 2 becomes 0.25 in
    // the path's units.
    const std::string path = fmt::format(R"svg(<path transform="translate({:.2f} {:.2f}) scale({:.3f})" d="{}")svg",
                                         toNumber(get("x", "0")) - shift * size * lettering.width,
                                         toNumber(get("y", "0")) + kHalfCapital * size, size, lettering.path);
    // The outline goes under the letters, so that it does not thin them.
    if (const std::string stroke = get("stroke", "none"); stroke != "none")
        body_ += fmt::format(R"({} fill="none" stroke="{}" stroke-width="{:.4f}" stroke-linejoin="round"/>)", path,
                             stroke, toNumber(get("stroke-width", "2")) / size);
    body_ += fmt::format(R"({} stroke="none" fill="{}"/>)", path, paint(get("fill", "#000000")));
}

// Makes a reference to a gradient of a value such as down(#ffffff,#000000). Plain colours, none
// and other functions come back as they are.
std::string SvgWriter::paint(const std::string& value) {
    if (!value.ends_with(')')) return value;
    const auto kind = std::ranges::find_if(kGradients, [&](const Gradient& g) { return value.starts_with(g.prefix); });
    if (kind == std::end(kGradients)) return value;

    // The number is the count of gradients before this one, so ids run from 0; a value seen before
    // keeps its id and is not defined again.
    const auto [known, isNew] = gradients_.emplace(value, gradients_.size());
    if (isNew) {
        const auto stops = split(value.substr(kind->prefix.size(), value.size() - kind->prefix.size() - 1), ',');
        definitions_ += fmt::format(R"(<{} id="paint{}" {}>)", kind->element, known->second, kind->geometry);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const std::string colour = trimmed(stops[i]);
            // Nine characters mean #rrggbbaa: #ff000080 is #ff0000 with an opacity of 128 / 255,
            // or 0.502.
            const double opacity = colour.size() == 9 ? std::stoi(colour.substr(7), nullptr, 16) / 255.0 : 1;
            // Stops are spread evenly: three stand at 0, 0.5 and 1, and a single one at 0.
            definitions_ +=
                fmt::format(R"(<stop offset="{:.3f}" stop-color="{}" stop-opacity="{:.3f}"/>)",
                            double(i) / std::max(double(stops.size()) - 1, 1.0), colour.substr(0, 7), opacity);
        }
        definitions_ += fmt::format("</{}>", kind->element);
    }
    return fmt::format("url(#paint{})", known->second);
}

}  // namespace bake

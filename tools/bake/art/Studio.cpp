/*
 * Reads the palettes and SVG templates once, then paints layers of them into pictures and
 * fingerprints what such a picture depends on. The constructor fills the template table and the
 * const methods only read it; each painting builds scopes and a writer of its own. A strip is made
 * frame by frame: the parameters become a scope, the writer turns the templates into plain SVG,
 * and the result is pasted below the frame before.
 */
#include "Studio.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "SvgWriter.h"

namespace bake {
namespace {

constexpr int kLargestSide = 16384;

// Both ends of the range are allowed, and a fraction is cut off: 48.9 gives 48.
int side(double pixels) {
    if (pixels < 1 || pixels > kLargestSide) throw std::invalid_argument("a picture needs a size, such as 48x48");
    return int(pixels);
}

}  // namespace

Studio::Studio(const fs::path& assets) {
    for (const auto& file : filesUnder(assets, ".palette")) {
        for (const auto& [text, place] : readLines(file)) {
            const auto parts = split(text, '=');
            if (parts.size() != 2) throw BakeError(place, "expected 'name = #rrggbb'");
            palette_.set(trimmed(parts[0]), trimmed(parts[1]));
            paletteFingerprint_.add(text);
        }
    }
    for (const auto& file : filesUnder(assets, ".svg")) load(file);
    // This waits for the last file, because namedIn finds only names already in templates_ and a
    // template may name one that is loaded after it.
    for (auto& [name, entry] : templates_) entry.uses = namedIn(entry.text);
}

void Studio::load(const fs::path& file) {
    const Bytes text = readFile(file);
    // The deque grows without moving its documents, and the nodes kept in templates_ point into
    // them.
    auto& document = documents_.emplace_back();
    const auto parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) throw BakeError(placeAt(file, text, parsed.offset), parsed.description());

    const auto add = [&](const std::string& name, pugi::xml_node root) {
        std::ostringstream printed;
        root.print(printed);
        if (!templates_.emplace(name, Template{root, printed.str(), {}}).second)
            throw BakeError(placeAt(file, text, root.offset_debug()), "another template is called " + name);
    };
    const auto root = document.document_element();
    // A file without symbols is one template named after the file; otherwise each symbol is one,
    // named by its id, and the root is none.
    if (!root.child("symbol")) add(file.stem().string(), root);
    for (const auto symbol : root.children("symbol")) add(symbol.attribute("id").value(), symbol);
}

std::set<std::string> Studio::namedIn(std::string_view text) const {
    std::set<std::string> names;
    const char *start = text.data(), *const end = start + text.size();
    for (const char* at = start;; ++at) {
        if (at != end && (std::isalnum(static_cast<unsigned char>(*at)) || *at == '-' || *at == '_')) continue;
        // Words of one character are skipped. The end of the text closes a word too, so the last
        // one is looked up before the return.
        if (at - start > 1 && templates_.contains({start, at})) names.emplace(start, at);
        if (at == end) return names;
        start = at + 1;
    }
}

Fingerprint Studio::fingerprint(std::string_view text) const {
    std::set<std::string> used = namedIn(text);
    std::vector<std::string> open(used.begin(), used.end());
    Fingerprint result = paletteFingerprint_;
    while (!open.empty()) {
        const Template& entry = templates_.at(open.back());
        open.pop_back();
        result.add(entry.text);
        // The insertion succeeds once for a name, so templates that name each other, or
        // themselves, end the walk.
        for (const auto& name : entry.uses)
            if (used.insert(name).second) open.push_back(name);
    }
    return result;
}

pugi::xml_node Studio::find(const std::string& name) const {
    const auto found = templates_.find(name);
    if (found == templates_.end()) throw std::invalid_argument("there is no template '" + name + "'");
    return found->second.root;
}

int Studio::frames(const std::vector<Layer>& layers) const {
    Scope scope(&palette_);
    scope.setNumber("f", 0);
    scope.setNumber("t", 0);
    scope.setAll(layers.front().parameters);
    return side(scope.number("frames", 1));
}

Picture Studio::paint(const std::vector<Layer>& layers) const {
    const auto scopeOfFrame = [&](int frame, int frames) {
        Scope scope(&palette_);
        scope.setNumber("f", frame);
        // Five frames get 0, 0.25, 0.5, 0.75 and 1. The divisor is at least 1, so a single frame
        // gets 0.
        scope.setNumber("t", double(frame) / std::max(frames - 1, 1));
        scope.setAll(layers.front().parameters);
        return scope;
    };
    const Scope first = scopeOfFrame(0, 1);
    const int width = side(first.number("w", 0)), height = side(first.number("h", 0));
    const int frames = side(first.number("frames", 1));

    // The limit holds for the whole strip: 32 frames of 512 pixels make 16384 and fit, 33 are
    // refused.
    Picture strip(width, side(height * frames));
    for (int frame = 0; frame < frames; ++frame) {
        Scope base = scopeOfFrame(frame, frames);
        SvgWriter svg(*this);
        svg.addLayer({layers.front().name, {}}, base, true);
        for (std::size_t i = 1; i < layers.size(); ++i) svg.addLayer(layers[i], base);
        strip.paste(Picture::fromSvg(svg.document(width, height)), 0, frame * height);
    }
    return strip;
}

}  // namespace bake

/*
 * Reads XML layouts into element trees in which styles, templates, repeats, conditions and
 * parameters are already worked out. Expander first loads the theme, the asked file and their
 * imports, collecting styles and templates in shared maps, and only then expands the root, since
 * expansion looks definitions up by name. Each expansion step appends zero, one or several
 * finished elements to an output list. loadMarkup keeps results by file name, and themeStyle sends
 * a small layout made in memory down the same path.
 */
#include "platform/widgets/markup/Markup.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <set>

#include "platform/engine/system/FileUtils.h"

namespace widgets {
namespace {

constexpr const char* kTheme = "Theme.csb";
// Counts steps of expansion, including those into templates, so a template that uses itself ends
// in an error instead of endless recursion.
constexpr int kDeepestNesting = 64;
// The distance between the ends must be smaller than this, so "0..999" is allowed and "0..1000" is
// not.
constexpr int kLongestRange = 1000;

// Every word needs a blank on both sides, the first and last included, because isListed searches
// for the word with its blanks. The pieces are joined as they stand, so one that ended without a
// blank would fuse two words.
constexpr std::string_view kTags =
    " layout package row column grid stack space panel node graph image sprite text rich input editbox button check "
    "bar "
    "slider list scroll pages include web component group loader clip controller on transition tween mark picture "
    "skeleton particle ";
// Built like kTags. "size" and "fill" are not listed because overlay has spelled them out before
// the check, and "style", "if" and "unless" because they are taken out of an element earlier.
constexpr std::string_view kAttributes =
    " name tag visible opacity tint scale rotation z touch enabled grayed clip data bg src slice aspect flip w h x y "
    "right bottom center dx dy pad anchor gap align justify columns rows grow float flush flow icon text font color "
    "outline cover "
    "bold valign wrap hint hintColor max password numeric pressed disabled on selected zoom stacked default tab value "
    "min "
    "bar grip "
    "reverse format direction bounce scrollbar inner file sheets use frames fps spin mode goto item select controller "
    "drag fit show page pages target prop from to at time ease label ";

bool isListed(std::string_view list, const std::string& word) {
    return list.find(" " + word + " ") != list.npos;
}

std::string placeOf(const std::string& file, std::string_view text, ptrdiff_t offset) {
    const std::string_view before = text.substr(0, static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    return fmt::format("{}:{}", file, std::ranges::count(before, '\n') + 1);
}

/// The places of a file's elements, found from where its lines start rather than by counting them again each time.
class Lines {
public:
    Lines(const std::string& file, std::string_view text) : file_(file) {
        // The offsets are collected in ascending order, which the binary search in placeOf relies
        // on.
        for (size_t at = text.find('\n'); at != text.npos; at = text.find('\n', at + 1)) ends_.push_back(at);
    }

    std::string placeOf(ptrdiff_t offset) const {
        const auto before = std::ranges::lower_bound(ends_, static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
        return fmt::format("{}:{}", file_, before - ends_.begin() + 1);
    }

private:
    // Only a reference, so the name must outlive this object.
    const std::string& file_;
    std::vector<size_t> ends_;
};

Element convert(const pugi::xml_node& node, const Lines& lines) {
    Element element{node.name(), lines.placeOf(node.offset_debug()), {}, {}};
    for (const auto attribute : node.attributes()) {
        // The parser lets repeated attributes through, and the map would silently keep the first,
        // so the failed insertion is reported here.
        if (!element.attributes.emplace(attribute.name(), attribute.value()).second)
            element.fail(fmt::format("\"{}\" is given twice", attribute.name()));
    }
    for (const auto child : node.children()) {
        // Text and comments between the elements are dropped.
        if (child.type() == pugi::node_element) element.children.push_back(convert(child, lines));
    }
    return element;
}

/// The values of the templates and repeats around an element, and what `<children/>` stands for.
struct Scope {
    Attributes values;
    // Null outside a template, where `<children/>` then gives nothing. Otherwise it points at a
    // local list of instantiate and is valid only during that call.
    const std::vector<Element>* children = nullptr;
    int depth = 0;
};

/// A name alone, or a sum such as "i*18+4", worked from left to right.
std::string evaluate(const Element& where, std::string_view sum, const Scope& scope) {
    // A lone name gives its value unchanged, so parameters can carry words as well as numbers. It
    // also lets a name contain an operator character, which a sum would cut apart.
    if (const auto found = scope.values.find(sum); found != scope.values.end()) return found->second;
    double total = 0;
    // There is no precedence: with i = 2, "1+i*3" goes 1, 3, 9. An empty word counts as 0, which
    // makes a leading minus work: "-3" is 0 - 3.
    for (char sign = '+'; !sum.empty();) {
        const size_t end = std::min(sum.find_first_of("+-*/%"), sum.size());
        const auto found = scope.values.find(sum.substr(0, end));
        const std::string_view word = found == scope.values.end() ? sum.substr(0, end) : found->second;
        double term = 0;
        if (std::from_chars(word.data(), word.data() + word.size(), term).ptr != word.data() + word.size())
            where.fail(fmt::format("\"{}\" is neither a parameter nor a number", word));
        total = sign == '+'   ? total + term
                : sign == '-' ? total - term
                : sign == '*' ? total * term
                : sign == '/' ? total / term
                              : std::fmod(total, term);
        if (end < sum.size()) sign = sum[end];
        sum.remove_prefix(std::min(end + 1, sum.size()));
    }
    return fmt::format("{}", total);
}

Attributes substituted(const Element& element, const Scope& scope) {
    // A copy, because the elements of a template or repeat are expanded again with other values.
    Attributes result = element.attributes;
    for (auto& [name, value] : result) {
        for (size_t open = value.find('{'); open != value.npos; open = value.find('{', open)) {
            const size_t close = value.find('}', open);
            if (close == value.npos) element.fail("a { is not closed");
            const std::string filled = evaluate(element, value.substr(open + 1, close - open - 1), scope);
            value.replace(open, close - open + 1, filled);
            // Continues behind the inserted text, so braces inside a value are not expanded again
            // and a value that contains its own name cannot loop.
            open += filled.size();
        }
    }
    return result;
}

/// Takes `if` and `unless` out of the attributes.
bool passesConditions(Attributes& attributes) {
    const auto holds = [](const std::string& value) { return !value.empty() && value != "0" && value != "false"; };
    // Both are extracted before either is judged, so neither is left over as an attribute or as a
    // list of a repeat. An absent one never stands in the way; if both are given, both must agree.
    const auto wanted = attributes.extract("if"), unwanted = attributes.extract("unless");
    return (!wanted || holds(wanted.mapped())) && (!unwanted || !holds(unwanted.mapped()));
}

std::vector<std::string> valuesOf(const Element& repeat, const std::string& list) {
    const size_t dots = list.find("..");
    // Empty pieces count, so "a||c" is three values.
    if (dots == list.npos) return split(list, '|');
    // A temporary element lends its number parsing and reports errors at the place of the repeat.
    const Element range{{}, repeat.place, {{"from", list.substr(0, dots)}, {"to", list.substr(dots + 2)}}, {}};
    const float first = range.number("from"), last = range.number("to");
    // Written as a negation so that a difference that is not a number fails too.
    if (!(std::abs(last - first) < kLongestRange)) repeat.fail("the range is too long");
    std::vector<std::string> values;
    // Goes in steps of one from the first end towards the last, in either direction: "3..1" gives
    // 3, 2, 1, and "0..2.5" gives 0, 1, 2.
    for (int step = 0; step <= static_cast<int>(std::abs(last - first)); ++step)
        values.push_back(fmt::format("{}", first + static_cast<float>(last < first ? -step : step)));
    return values;
}

// Collects the definitions of one run. They are keyed by name, so one that is loaded later
// replaces an earlier one.
class Expander {
public:
    explicit Expander(const FileReader& read) : read_(read) {}

    Element run(const std::string& file) {
        // The theme is optional and comes first, so that the file can replace its styles and
        // templates. Only its definitions are kept.
        if (read_(kTheme)) load(kTheme, file);
        const Element root = load(file, file);
        if (root.tag != "layout" && root.tag != "package") root.fail("the root must be a <layout> or a <package>");
        std::vector<Element> result;
        expand(root, {}, result);
        // The root is expanded like any other element and gives nothing if its condition does not
        // hold.
        if (result.empty()) root.fail("the root has a condition");
        return std::move(result.front());
    }

private:
    /// Keeps the file's definitions and gives the rest.
    Element load(const std::string& file, const std::string& askedAt) {
        const auto text = read_(file);
        if (!text) throw MarkupError(askedAt, fmt::format("there is no file \"{}\"", file));
        pugi::xml_document document;
        const auto parsed = document.load_buffer(text->data(), text->size());
        if (!parsed) throw MarkupError(placeOf(file, *text, parsed.offset), parsed.description());
        // Noted before the imports are followed, so two files that import each other do not load
        // in circles.
        loaded_.insert(file);

        Element root = convert(document.document_element(), Lines(file, *text));
        std::vector<Element> content;
        for (Element& child : root.children) {
            const std::string name = child.text("name");
            if (child.tag == "import") {
                if (!loaded_.contains(child.text("file"))) load(child.text("file"), child.place);
            } else if (child.tag == "style") {
                // Styles are flattened as they are read. A style can therefore build on others by
                // name, but only on those already loaded, and a later redefinition of its base
                // does not reach it.
                Element style{{}, child.place, {}, {}};
                child.attributes.erase("name");
                dress(style, child.attributes);
                styles_[name] = std::move(style.attributes);
            } else if (child.tag == "template") {
                // expand looks among the templates before the built-in tags, so a template of the
                // same name would hide the element.
                if (isListed(kTags, name)) child.fail(fmt::format("<{}> is an element already", name));
                child.attributes.erase("name");
                // "name" is taken by the template itself, so a parameter called "name" gets its
                // default through "named". The attributes that remain are the parameters with
                // their defaults.
                if (auto named = child.attributes.extract("named")) child.attributes["name"] = named.mapped();
                templates_[name] = std::move(child);
            } else {
                content.push_back(std::move(child));
            }
        }
        root.children = std::move(content);
        return root;
    }

    /// Lays the named styles and then the attributes themselves over the element.
    void dress(Element& element, Attributes own) const {
        // Named styles go on in the order they are written and the element's own attributes last,
        // so the later one wins.
        if (const auto names = own.extract("style")) {
            for (const auto& name : split(names.mapped(), ' ')) {
                const auto style = styles_.find(name);
                if (style == styles_.end()) element.fail(fmt::format("there is no style \"{}\"", name));
                element.overlay(style->second);
            }
        }
        element.overlay(own);
        // A bare word such as "gold" becomes "theme/icons/gold.png". The result contains a slash
        // and a dot, so dressing an element twice does not change it again.
        if (const std::string icon = element.text("icon"); !icon.empty() && icon.find_first_of("./") == icon.npos)
            element.attributes["icon"] = "theme/icons/" + icon + ".png";
        // Checks the merged result, so attributes that came from a style are covered as well.
        for (const auto& [name, value] : element.attributes) {
            if (!isListed(kAttributes, name)) element.fail(fmt::format("there is no attribute \"{}\"", name));
        }
    }

    void expandAll(const std::vector<Element>& sources, const Scope& scope, std::vector<Element>& out) {
        for (const Element& source : sources) expand(source, scope, out);
    }

    void expand(const Element& source, Scope scope, std::vector<Element>& out) {
        if (++scope.depth > kDeepestNesting) source.fail("elements are nested too deeply");
        // Substitution precedes the conditions, so these can depend on parameters. A failed
        // condition skips the whole subtree before its tag or styles are looked at.
        Attributes own = substituted(source, scope);
        if (!passesConditions(own)) return;
        if (source.tag == "repeat") return repeat(source, own, scope, out);
        if (source.tag == "children") {
            // These were already expanded in the scope of the template's user, so they are copied
            // as they are, and a template may place them more than once.
            if (scope.children) out.insert(out.end(), scope.children->begin(), scope.children->end());
            return;
        }
        if (const auto found = templates_.find(source.tag); found != templates_.end())
            return instantiate(found->second, source, std::move(own), scope, out);
        if (!isListed(kTags, source.tag)) source.fail(fmt::format("there is no element <{}>", source.tag));

        Element element{source.tag, source.place, {}, {}};
        // Default styles are optional, whereas an unknown style named by an element is an error.
        const auto wear = [&](const std::string& style) {
            if (styles_.contains(style)) element.overlay(styles_.at(style));
        };
        // Default styles go beneath everything else. Both tests have to come before dress, which
        // takes the attributes over, and they see only the element's own attributes, not those
        // from a named style.
        if (!own.contains("use")) wear("every-" + source.tag);
        if (!own.contains("use") && !own.contains("src")) wear("unpictured-" + source.tag);
        dress(element, std::move(own));
        expandAll(source.children, scope, element.children);
        out.push_back(std::move(element));
    }

    void repeat(const Element& source, const Attributes& lists, Scope scope, std::vector<Element>& out) {
        std::map<std::string, std::vector<std::string>> columns;
        // Each attribute is a parameter with its list, and the lists advance together: i="1..2"
        // c="a|b" gives the rounds (1, a) and (2, b).
        for (const auto& [name, list] : lists) columns[name] = valuesOf(source, list);
        if (columns.empty()) source.fail("a repeat needs a list");
        const size_t count = columns.begin()->second.size();
        for (size_t round = 0; round < count; ++round) {
            for (const auto& [name, values] : columns) {
                if (values.size() != count) source.fail("the lists differ in length");
                // The scope is this call's own copy, so the values are seen by the children and
                // nested repeats but not by later siblings.
                scope.values[name] = values[round];
            }
            expandAll(source.children, scope, out);
        }
    }

    void instantiate(const Element& model, const Element& source, Attributes own, const Scope& outer,
                     std::vector<Element>& out) {
        std::vector<Element> children;
        // Expanded with the outer scope, so what the user writes between the tags sees the user's
        // parameters and not the template's.
        expandAll(source.children, outer, children);
        // Starts from the template's defaults alone. Values around the place of use do not reach
        // the body unless they are passed as attributes, but the depth carries on.
        Scope scope{model.attributes, &children, outer.depth};
        for (auto& [name, value] : scope.values) {
            // Attributes that match a parameter are taken out here. The remaining ones, such as a
            // position, are laid over the first element the body gives.
            if (auto given = own.extract(name)) value = std::move(given.mapped());
        }
        // The list may already hold earlier siblings, so the body's first element is found by
        // position.
        const size_t first = out.size();
        expandAll(model.children, scope, out);
        if (out.size() == first) return;
        // Errors in the attributes laid on next should point to the use, not to the template.
        out[first].place = source.place;
        dress(out[first], std::move(own));
    }

    const FileReader& read_;
    std::set<std::string> loaded_;
    std::map<std::string, Attributes> styles_;
    std::map<std::string, Element> templates_;
};

}  // namespace

Element readMarkup(const std::string& file, const FileReader& read) {
    return Expander(read).run(file);
}

// The text is read on each call, but parsed again only when it differs from the kept one. Callers
// share the tree, and one they still hold stays alive after the entry is replaced.
std::shared_ptr<const Element> loadMarkup(const std::string& file) {
    struct Entry {
        std::string text;
        std::shared_ptr<const Element> root;
    };
    static std::map<std::string, Entry> cache;

    // A patch may have replaced the file since it was last read.
    std::string text = engine::FileUtils::readText(file).value_or("");
    Entry& entry = cache[file];
    // The entry is assigned only after reading has succeeded, so a file with an error is tried
    // again on the next call.
    if (!entry.root || entry.text != text)
        entry = {std::move(text), std::make_shared<const Element>(readMarkup(file, engine::FileUtils::readText))};
    return entry.root;
}

Element themeStyle(std::string_view name) {
    // A file of one element, read with the theme as any layout is.
    const std::string asked = "(the theme's style)",
                      text = fmt::format(R"(<layout><graph style="{}"/></layout>)", name);
    // Serves the made-up name from memory and passes other names on, so the theme and its imports
    // load as usual.
    const FileReader read = [&](const std::string& file) {
        return file == asked ? std::optional(text) : engine::FileUtils::readText(file);
    };
    // The graph has no condition, so there is a first child whenever reading succeeds. Default
    // styles for graphs lie beneath the asked one in the result.
    return std::move(readMarkup(asked, read).children.at(0));
}

}  // namespace widgets

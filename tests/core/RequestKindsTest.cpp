#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodeText.h"
#include "data/EndpointPaths.h"
#include "support/Paths.h"

// What a request is declared to be, beside its path (src/data/EndpointPaths.h), is held here to the code that sends
// it, so that a wrong kind is named before any test of its kind's table lets it through. Two rules:
// - A request that a tap sends is never the game's own: sent in what a binding of a tap is handed, or in a handler
//   named as a click's or a button's (`on...Click`, `onButton...`), or in one that the hand-drawn controls hand a
//   touch to as they route it (a screen's or a cell's `onMessage`), or in a hand-drawn screen's own `pointerPressed`,
//   `pointerReleased` or `pointerClicked`, or in a function that that code calls, by its name, handed on
//   (`std::bind(&View::claim, this)`), through a pointer to a member that a table of the source holds
//   (`(this->*action)()` reaches each `&View::claim` of the source) or through a lambda that it keeps under a name (a
//   member's `onClaim_ = [this] { ... }`, and what that lambda sends itself), or in the next frame's `update` that
//   reads what the tap wished in a member, and so on to three calls from the tap, among the functions of its file
//   first and then of its folder. It is a request of the player's, or a grant: no other kind, the game's own or one
//   that a newcomer adds, whose requests no table of a tap's walks.
// - A request whose reply's goods reach the bag is no read: its callback, or a function of its file that the callback
//   calls or that reads what the callback kept for later (`owed_.read(reply)`), opens a door of the bag
//   (`code_text::goodsDoorsIn`) or fetches a receipt. It is a grant, owed or paid in its answer, or the purchase of the
//   player's that buys them.
// The bindings are read from the code, not listed here: the widgets' own are the members that a header of src/platform
// declares with a callback of a tap, one that hears the widget or its event (`ClickCallback`, `TouchCallback` and
// `Handler` of src/platform/widgets), the callback members that hear a touch's end or a click (a touch listener's
// `onTouchEnded`), and the house's are every function, a template's too, that hands a callback of its parameters on
// to a binding, itself or in a lambda (`bindClick`, `bindSilentClick`, a screen's `onClick` or `bindRow`), found
// again until none is added; so a new binding is read as it is written. A request is found where its endpoint
// (`Endpoint::Name`) or its path is named in a function: as a text, as a constant that holds it, joined of such pieces,
// or as a short name that a function completes (`RankData::addressOf("lbList")`), through the functions that hand it
// on (`pathsBuiltIn`). A request of the player's, or one that a tap's row of `kPlayersRequests` walks as his, sent
// without the spinner, is named by its sender. What a screen reads as it opens is the game's own,
// whichever tap opened it: the walk from a tap stops at a screen's opening (`show`, `init`, `create`, ...:
// `kOpenings`, of the screen itself or called on an object of a screen's class, not `lantern_->open()`), at a tab's
// click (`onTabClick`, not `buyTableau`), which opens its page, and at what a reply's reader in the tap calls, as a
// list read again once a claim is answered. It leaves, by design: a path in a table of rows that a function looks up;
// a call that reaches the request through a function of another folder, but for a member called on an object whose
// class the code names (`StatConfig::getInstance()->checkItem(...)`, `webClient().checkItem(...)`), which is followed
// to that class's member wherever it is defined; a callback kept in a member and
// handed on to another object, which calls it later under another name; a binding of a name that a screen's opening
// takes
// (`create`), and the engine's menu items, whose callback hears a node (`engine::MenuItemImage`: a debug overlay and
// two older screens); and more than three calls from the tap.

namespace {

using code_text::codeOf;

std::string readSource(const std::string& relative) {
    std::ifstream file(support::sourceDir() / relative);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The requests as the declarations give them: each endpoint's path, and each path's kind ("GamesOwn", "Players",
/// "OwedGrant", "PaidInItsAnswer").
struct Declarations {
    std::map<std::string, std::string, std::less<>> pathOf;
    std::map<std::string, std::string, std::less<>> kindOf;
    /// The requests that a row of `kPlayersRequests` walks as a tap's, whatever their kind: a screen's read that the
    /// tap which opens it asks for, whose failure the player is told, is his too.
    std::set<std::string, std::less<>> tapRows;
};

Declarations declarationsIn(const std::string& text) {
    static const code_text::Regex endpoint(R"re(\{Endpoint::(\w+),\s*"([^"]+)",\s*Request::(\w+)\})re");
    static const code_text::Regex posted(R"re(\{"(/[^"]*)",\s*Request::(\w+)\})re");
    Declarations declared;
    for (code_text::RegexIterator row(text.begin(), text.end(), endpoint), end; row != end; ++row) {
        declared.pathOf[(*row)[1]] = (*row)[2];
        declared.kindOf[(*row)[2]] = (*row)[3];
    }
    for (code_text::RegexIterator row(text.begin(), text.end(), posted), end; row != end; ++row)
        declared.kindOf[(*row)[1]] = (*row)[2];
    return declared;
}

/// The paths of the rows of `kPlayersRequests`, as `.path = "..."` writes each.
std::set<std::string, std::less<>> tapRowsIn(const std::string& text) {
    const size_t open = text.find('{', text.find("kPlayersRequests[] = {"));
    std::set<std::string, std::less<>> paths;
    if (open == std::string::npos) return paths;
    const std::string rows = text.substr(open, code_text::closing(codeOf(text), open) - open);
    static const code_text::Regex path(R"re(\.path\s*=\s*"([^"]+)")re");
    for (code_text::RegexIterator match(rows.begin(), rows.end(), path), end; match != end; ++match)
        paths.insert((*match)[1]);
    return paths;
}

/// The functions that open a screen, or make one: what they send is what the screen reads as it opens, the game's
/// own, whichever tap opened it.
const std::set<std::string, std::less<>> kOpenings = {"show",         "init",    "create",   "getInstance", "open",
                                                      "initcsbFiles", "onEnter", "instance", "layer"};

/// An opening's word called on another object, as `lantern_->open()`, is marked so: it opens a screen only where the
/// object is one.
constexpr char kOnAnObject = '.';

/// Whether the name is a tab's click, which opens its page: "Tab" as a word of it, as `onTabClick` or `selectTab`,
/// not as the start of a longer one, as `buyTableau`.
bool opensATab(const std::string& name) {
    static const code_text::Regex tab(R"((^|[a-z0-9_])(Tab|tab)s?([A-Z0-9_]|$))");
    return std::regex_search(name, tab);
}

/// Whether the class is a screen's, or its controller's, by the name that the house gives one.
bool isAScreen(const std::string& owner) {
    static const code_text::Regex screen(
        R"((View|Layer|Screen|Panel|Popup|Dialog|Scene|Page|Window|Controller|Controler)(Impl|Implement)?(_\w+)?$)");
    return std::regex_search(owner, screen);
}

/// The class of the object that a call at `at` is made on, where the code names it: a class's one instance,
/// `StatConfig::getInstance()->checkItem(...)`, or what a function of the source without parameters gives, as
/// `webClient().checkItem(...)` where `StatConfig& webClient()` is defined; empty where it names none.
std::string classCalledOn(const std::string& code, size_t at, const std::string& whole) {
    static const code_text::Regex instance(R"((\w+)\s*::\s*(?:getInstance|instance)\s*\(\s*\)\s*(->|\.)\s*$)");
    static const code_text::Regex accessor(R"(\b(\w+)\s*\(\s*\)\s*(->|\.)\s*$)");
    const std::string before = code.substr(at < 80 ? 0 : at - 80, at < 80 ? at : 80);
    std::smatch found;
    if (std::regex_search(before, found, instance)) return found[1];
    if (!std::regex_search(before, found, accessor)) return {};
    const std::string name = found[1];
    if (std::ranges::none_of(std::initializer_list<const char*>{"& ", "&", "* ", "*"}, [&](const char* returned) {
            return whole.find(returned + name + "(") != std::string::npos;
        }))
        return {};
    const code_text::Regex defined("\\b(\\w+)\\s*[&*]\\s*" + name + "\\s*\\(\\s*\\)\\s*\\{");
    std::smatch type;
    return std::regex_search(whole, type, defined) ? type[1].str() : std::string();
}

/// The names that a stretch of code calls, or hands on to be called, as `onClick(button, claim)` or
/// `std::bind(&View::claim, this)`, each with where it stands; with `marked`, an opening's word called on another
/// object than this one carries `kOnAnObject`, and a call on an object whose class the source names
/// (`classCalledOn`, in `whole`) comes once more with its class, as `StatConfig::checkItem`.
std::vector<std::pair<std::string, size_t>> callsIn(const std::string& code, bool marked,
                                                    const std::string* whole = nullptr) {
    // A call's bracket is left to the match that follows, as the first of what `std::bind(&View::claim, this)` hands
    // on.
    static const code_text::Regex used(R"(\b([A-Za-z_]\w*)\s*(?=\()|[(,]\s*&?\s*(?:\w+::)*([A-Za-z_]\w*)\s*(?=[,)]))");
    static const code_text::Regex onAnObject(R"((\w+)\s*(->|\.)\s*$)");
    static const std::set<std::string, std::less<>> keywords = {"if",   "for",   "while",  "switch", "return",
                                                                "this", "catch", "sizeof", "true",   "false"};
    std::vector<std::pair<std::string, size_t>> calls;
    for (code_text::RegexIterator match(code.begin(), code.end(), used), end; match != end; ++match) {
        const bool called = (*match)[1].matched;
        std::string name = called ? (*match)[1] : (*match)[2];
        if (keywords.contains(name)) continue;
        const size_t at = match->position(called ? 1 : 2);
        if (marked && called && kOpenings.contains(name)) {
            const std::string before = code.substr(at < 60 ? 0 : at - 60, at < 60 ? at : 60);
            if (std::smatch object; std::regex_search(before, object, onAnObject) && object[1] != "this")
                name.insert(name.begin(), kOnAnObject);
        }
        if (whole && called)
            if (const std::string owner = classCalledOn(code, at, *whole); !owner.empty())
                calls.emplace_back(owner + "::" + (*match)[1].str(), at);
        calls.emplace_back(std::move(name), at);
    }
    return calls;
}

std::set<std::string> namesUsedIn(const std::string& code) {
    std::set<std::string> names;
    for (auto& [name, at] : callsIn(code, false)) names.insert(std::move(name));
    return names;
}

/// The names that a tap's code calls as it runs: those that a reply's reader in it calls are the reply's, as a list
/// read again once a claim is answered.
std::set<std::string> namesTappedIn(const std::string& code, size_t open, size_t close) {
    std::set<std::string> names;
    const std::string body = code.substr(open, close - open);
    const bool readsAReply = body.find("Reply") != std::string::npos;
    for (auto& [name, at] : callsIn(body, true, &code))
        if (!readsAReply || !code_text::inAReplysReader(code, open + at, open)) names.insert(std::move(name));
    return names;
}

/// How a tap reaches a function: the click's place, and the functions on the way.
using Reached = std::map<std::string, std::string, std::less<>>;

/// The functions that bind a tap, by name: those that the headers of src/platform declare to take a callback of a
/// tap, and every function of the house that hands a callback of its own on to one of them, found again until none is
/// added. A function that a `.cpp` alone defines, by a name that no header declares, binds in its own file.
struct Bindings {
    std::set<std::string, std::less<>> everywhere;
    std::map<const code_text::Source*, std::set<std::string, std::less<>>> ofFile;
    /// The members that a header of src/platform declares to hold a callback of a tap, as a touch listener's
    /// `onTouchEnded`: what is assigned to them runs on a tap.
    std::set<std::string, std::less<>> members;
    /// The handlers that the hand-drawn controls hand a tap to (`handDrawnHandlersIn`), as a screen's `onMessage`.
    std::set<std::string, std::less<>> handlers;

    std::vector<std::string> in(const code_text::Source* source) const {
        std::vector<std::string> names(everywhere.begin(), everywhere.end());
        if (const auto own = ofFile.find(source); own != ofFile.end())
            names.insert(names.end(), own->second.begin(), own->second.end());
        return names;
    }
    bool has(const std::string& name, const code_text::Source* source) const {
        const auto own = ofFile.find(source);
        return everywhere.contains(name) || (own != ofFile.end() && own->second.contains(name));
    }
};

/// Where the call of one of the names opens its arguments, for each call in the code; a declaration or a definition
/// of one of them, `void bindClick(...)` or `Widget* View::addRow(...)`, and a call of the standard library's
/// (`std::bind`) are none.
std::vector<size_t> bindingCallsIn(const std::string& code, const std::vector<std::string>& names) {
    std::vector<size_t> calls;
    for (const auto& [name, bracket] : code_text::callsNamed(code, {names.begin(), names.end()})) {
        size_t before = name;
        // Past the name's classes, "View::"; the standard library's is none.
        bool standard = false;
        while (before >= 2 && code[before - 1] == ':' && code[before - 2] == ':') {
            size_t word = before - 2;
            while (word > 0 && code_text::isWordCharacter(code[word - 1])) --word;
            standard = standard || code.compare(word, before - 2 - word, "std") == 0;
            before = word;
        }
        if (standard) continue;
        size_t last = code.find_last_not_of(" \t\n", before == 0 ? 0 : before - 1);
        if (last != std::string::npos && (code[last] == '*' || code[last] == '&'))
            last = code.find_last_not_of(" \t\n*&", last);
        if (before > 0 && last != std::string::npos && code_text::isWordCharacter(code[last])) {
            size_t word = last;
            while (word > 0 && code_text::isWordCharacter(code[word - 1])) --word;
            const std::string_view previous = std::string_view(code).substr(word, last + 1 - word);
            if (previous != "return" && previous != "else") continue;
        }
        calls.push_back(bracket);
    }
    return calls;
}

/// The types that the template of the function defined at `at` takes, as `Tapped` of `template <class Tapped>`.
std::vector<std::string> typesOfTheTemplateOf(const std::string& code, size_t at) {
    static const code_text::Regex head(R"(\btemplate\s*<([^<>]*)>[^;{}]*$)");
    static const code_text::Regex type(R"(\b(?:class|typename)\s*(?:\.\.\.)?\s*(\w+))");
    const size_t statement = code.find_last_of(";{}", at == 0 ? 0 : at - 1);
    const size_t from = statement == std::string::npos ? 0 : statement + 1;
    const std::string before = code.substr(from, at - from);
    std::vector<std::string> types;
    if (std::smatch found; std::regex_search(before, found, head)) {
        const std::string parameters = found[1];
        for (code_text::RegexIterator match(parameters.begin(), parameters.end(), type), end; match != end; ++match)
            types.push_back((*match)[1]);
    }
    return types;
}

/// The handlers that the hand-drawn controls of src/graphics/controls hand a touch to, as they route it: the virtual
/// members, as a header declares them, that a control's handler of the pointer (`pointerReleased`, `pointerClicked`,
/// ...) calls on another object, itself or through the functions of the controls that it calls, to three calls, as its
/// owner's `onMessage` or a cell's `notify`; and those that the controls' own body of such a handler calls in turn, as
/// `notify` calls the cell's `onMessage`. A screen's or a cell's function of that name runs on a tap.
std::set<std::string, std::less<>> handDrawnHandlersIn(const std::vector<code_text::Source>& sources,
                                                       const std::map<const code_text::Source*, std::string>& codes) {
    static const code_text::Regex virtualMember(R"(\bvirtual\s+[\w:<>*&\s]*?\b(\w+)\s*\()");
    static const code_text::Regex defined(
        R"(\b(\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(const\s*)?((override|final)\s*)*\{)");
    static const code_text::Regex onAnother(R"((->|\.)\s*(\w+)\s*\()");
    static const code_text::Regex pointer(R"(^pointer\w*$)");
    std::set<std::string, std::less<>> virtuals;
    for (const code_text::Source& source : sources)
        if (source.relative.ends_with(".h")) {
            const std::string& code = codes.at(&source);
            if (code.find("virtual") == std::string::npos) continue;
            for (code_text::RegexIterator match(code.begin(), code.end(), virtualMember), end; match != end; ++match)
                virtuals.insert((*match)[1]);
        }
    // The bodies of the controls' functions, by name.
    std::multimap<std::string, std::string, std::less<>> bodies;
    for (const code_text::Source& source : sources) {
        if (!source.relative.starts_with("graphics/controls/")) continue;
        const std::string& code = codes.at(&source);
        for (code_text::RegexIterator match(code.begin(), code.end(), defined), end; match != end; ++match)
            if (const size_t open = match->position() + match->length() - 1;
                !std::set<std::string>{"if", "for", "while", "switch", "catch"}.contains((*match)[1]))
                bodies.emplace((*match)[1], code.substr(open, code_text::closing(code, open) - open));
    }
    std::set<std::string, std::less<>> handlers;
    struct Next {
        std::string name;
        int depth;
        bool handler;  ///< a handler's own body, whose virtuals that it calls plainly are handlers too
    };
    std::vector<Next> next;
    for (const auto& [name, body] : bodies)
        if (std::regex_match(name, pointer)) next.push_back({name, 0, false});
    std::set<std::string> seen;
    for (size_t at = 0; at < next.size(); ++at) {
        const Next each = next[at];
        if (!seen.insert(each.name).second) continue;
        const auto [first, last] = bodies.equal_range(each.name);
        for (auto body = first; body != last; ++body) {
            for (code_text::RegexIterator match(body->second.begin(), body->second.end(), onAnother), end; match != end;
                 ++match)
                if (const std::string name = (*match)[2]; virtuals.contains(name) && !std::regex_match(name, pointer)) {
                    handlers.insert(name);
                    next.push_back({name, each.depth + 1, true});
                }
            for (const std::string& name : namesUsedIn(body->second)) {
                if (each.handler && virtuals.contains(name) && !std::regex_match(name, pointer)) handlers.insert(name);
                if (each.depth < 3 && !std::regex_match(name, pointer)) next.push_back({name, each.depth + 1, false});
            }
        }
    }
    return handlers;
}

/// The bindings of the sources: the widgets' own, each member of a header of src/platform whose parameter is a
/// callback of a tap, one that hears the widget or the node tapped or its event (`ClickCallback`, `TouchCallback`,
/// `Handler` of the widgets, as their headers declare them); then the house's own, each function that hands a callback
/// of its parameters on to a binding, itself or in a lambda (`bindClick`, `bindSilentClick`, a screen's `onClick`).
Bindings bindingsIn(const std::vector<code_text::Source>& sources,
                    const std::map<const code_text::Source*, std::string>& codes) {
    static const code_text::Regex alias(R"(\busing\s+(\w+)\s*=\s*std::function\s*<\s*\w+\s*\(([^)]*)\)\s*>\s*;)");
    static const code_text::Regex heard(R"(\bWidget\s*\*|\bEvent\s*&)");
    static const code_text::Regex imported(R"(\busing\s+widgets::(\w+)\s*;)");
    const auto tapsOf = [&](const std::string& code, std::set<std::string>& taps) {
        for (code_text::RegexIterator match(code.begin(), code.end(), alias), end; match != end; ++match)
            if (const std::string heardBy = (*match)[2]; std::regex_search(heardBy, heard)) taps.insert((*match)[1]);
    };
    Bindings bindings;
    std::set<std::string> widgetsTaps;
    for (const code_text::Source& source : sources)
        if (source.relative.starts_with("platform/widgets/") && source.relative.ends_with(".h"))
            tapsOf(codes.at(&source), widgetsTaps);
    for (const code_text::Source& source : sources) {
        if (!source.relative.starts_with("platform/") || !source.relative.ends_with(".h")) continue;
        const std::string& code = codes.at(&source);
        std::set<std::string> taps;
        tapsOf(code, taps);
        for (code_text::RegexIterator match(code.begin(), code.end(), imported), end; match != end; ++match)
            if (widgetsTaps.contains((*match)[1])) taps.insert((*match)[1]);
        if (source.relative.starts_with("platform/widgets/")) taps.insert(widgetsTaps.begin(), widgetsTaps.end());
        static const code_text::Regex member(R"(\bstd::function\s*<\s*\w+\s*\(([^)]*)\)\s*>\s*(\w+)\s*;)");
        static const code_text::Regex touched(R"(\bTouch\s*[&*]|\bWidget\s*\*|\bEvent\s*&)");
        static const code_text::Regex tapsEnd(R"(^on(Touch|Touches)Ended$|^on\w*Click\w*$)");
        for (code_text::RegexIterator match(code.begin(), code.end(), member), end; match != end; ++match)
            if (const std::string heardBy = (*match)[1], name = (*match)[2];
                std::regex_search(heardBy, touched) && std::regex_search(name, tapsEnd))
                bindings.members.insert(name);
        for (const std::string& tap : taps) {
            const code_text::Regex parameter("\\b" + tap + "\\s+\\w+\\s*(=[^,)]*)?[,)]");
            for (code_text::RegexIterator match(code.begin(), code.end(), parameter), end; match != end; ++match) {
                // The function whose parameters hold it.
                size_t open = match->position();
                for (int depth = 0; open > 0; --open) {
                    depth += code[open - 1] == ')';
                    depth -= code[open - 1] == '(';
                    if (depth < 0) break;
                }
                if (open < 2) continue;
                const size_t name = code.find_last_not_of(" \t\n", open - 2);
                if (name == std::string::npos || !code_text::isWordCharacter(code[name])) continue;
                size_t first = name;
                while (first > 0 && code_text::isWordCharacter(code[first - 1])) --first;
                bindings.everywhere.insert(code.substr(first, name + 1 - first));
            }
        }
    }
    std::set<std::string, std::less<>> declaredInHeaders;
    static const code_text::Regex declared(R"(\b([A-Za-z_]\w*)\s*\()");
    for (const code_text::Source& source : sources)
        if (source.relative.ends_with(".h")) {
            const std::string& code = codes.at(&source);
            for (code_text::RegexIterator match(code.begin(), code.end(), declared), end; match != end; ++match)
                declaredInHeaders.insert((*match)[1]);
        }
    struct Candidate {
        const code_text::Source* source;
        std::string name;
        std::vector<std::string> callbacks;
        size_t open, close;
        bool everywhere;
    };
    static const code_text::Regex defined(
        R"(\b((?:\w+::)*)(\w+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*(const\s*)?(override\s*)?\{)");
    static const code_text::Regex callbackType(R"(function\s*<|Callback\b|Handler\b|Action\b)");
    static const std::set<std::string, std::less<>> keywords = {"if", "for", "while", "switch", "catch", "return"};
    static const code_text::Regex named(R"((\w+)\s*(=.*)?$)");
    std::vector<Candidate> candidates;
    for (const code_text::Source& source : sources) {
        const std::string& code = codes.at(&source);
        if (code.find("function") == code.npos && code.find("Callback") == code.npos &&
            code.find("Handler") == code.npos && code.find("Action") == code.npos && code.find("template") == code.npos)
            continue;
        for (code_text::RegexIterator match(code.begin(), code.end(), defined), end; match != end; ++match) {
            const std::string parameters = (*match)[3];
            // A parameter of a type that the function's template takes, or `auto`, may be a callback too.
            const std::vector<std::string> types = typesOfTheTemplateOf(code, match->position());
            const auto takesACallback = [&](const std::string& parameter) {
                return std::regex_search(parameter, callbackType) || code_text::holdsWord(parameter, "auto") ||
                       std::ranges::any_of(
                           types, [&](const std::string& type) { return code_text::holdsWord(parameter, type); });
            };
            if (!takesACallback(parameters) || kOpenings.contains((*match)[2].str()) ||
                keywords.contains((*match)[2].str()))
                continue;
            Candidate candidate{&source, (*match)[2], {}, 0, 0, false};
            const std::string list = "(" + parameters + ")";
            for (const std::string& parameter : code_text::argumentsAt(list, 0))
                if (std::smatch name; takesACallback(parameter) && std::regex_search(parameter, name, named))
                    candidate.callbacks.push_back(name[1]);
            candidate.open = match->position() + match->length() - 1;
            candidate.close = code_text::closing(code, candidate.open);
            candidate.everywhere = source.relative.ends_with(".h") || (*match)[1].length() > 0 ||
                                   declaredInHeaders.contains(candidate.name);
            candidates.push_back(std::move(candidate));
        }
    }
    // A name that the body binds to a callback, as a lambda that calls it, holds it too.
    static const code_text::Regex bound(R"(\b(\w+)\s*=\s*([^;]*))");
    for (Candidate& candidate : candidates) {
        const std::string& code = codes.at(candidate.source);
        const std::string body = code.substr(candidate.open, candidate.close - candidate.open);
        if (body.find('=') == std::string::npos) continue;
        for (code_text::RegexIterator match(body.begin(), body.end(), bound), end; match != end; ++match)
            if (std::ranges::any_of(candidate.callbacks, [&](const std::string& callback) {
                    return code_text::holdsWord((*match)[2].str(), callback);
                }))
                candidate.callbacks.push_back((*match)[1]);
    }
    for (bool added = true; added;) {
        added = false;
        for (const Candidate& candidate : candidates) {
            if (bindings.has(candidate.name, candidate.source)) continue;
            const std::string& code = codes.at(candidate.source);
            const std::string body = code.substr(candidate.open, candidate.close - candidate.open);
            for (const size_t open : bindingCallsIn(body, bindings.in(candidate.source))) {
                const std::string handed = body.substr(open, code_text::closing(body, open) - open);
                if (std::ranges::none_of(candidate.callbacks, [&](const std::string& callback) {
                        return code_text::holdsWord(handed, callback);
                    }))
                    continue;
                (candidate.everywhere ? bindings.everywhere : bindings.ofFile[candidate.source]).insert(candidate.name);
                added = true;
                break;
            }
        }
    }
    bindings.handlers = handDrawnHandlersIn(sources, codes);
    return bindings;
}

/// What is assigned to a member that holds a callback of a tap, as `listener->onTouchEnded = [this](Touch&) { ... };`:
/// where each value starts and ends.
std::vector<std::pair<size_t, size_t>> assignedToTapMembers(const std::string& code,
                                                            const std::set<std::string, std::less<>>& members) {
    std::vector<std::pair<size_t, size_t>> assigned;
    for (const std::string& member : members) {
        if (code.find(member) == std::string::npos) continue;
        const code_text::Regex assignment("(\\.|->)\\s*" + member + "\\s*=(?!=)");
        for (code_text::RegexIterator match(code.begin(), code.end(), assignment), end; match != end; ++match) {
            const size_t at = match->position() + match->length();
            size_t close = at;
            for (int depth = 0; close < code.size(); ++close) {
                depth += code_text::nesting(code[close]);
                if (depth < 0 || (depth == 0 && code[close] == ';')) break;
            }
            assigned.emplace_back(at, close);
        }
    }
    return assigned;
}

/// The functions that run every frame: `update`, and those that the code schedules by name.
std::vector<std::string> frameFunctionsIn(const std::string& code) {
    std::vector<std::string> frames = {"update"};
    static const code_text::Regex scheduled(R"(\bschedule\w*\s*\()");
    for (code_text::RegexIterator match(code.begin(), code.end(), scheduled), end; match != end; ++match)
        for (const std::string& argument : code_text::argumentsAt(code, match->position() + match->length() - 1))
            for (const std::string& name : namesUsedIn("(" + argument + ")")) frames.push_back(name);
    return frames;
}

/// The places in a folder's sources that a tap runs: what is handed to a binding, a handler named as a click's or a
/// button's, and a hand-drawn screen's own handler of the pointer's press, release or click (`pointerPressed`,
/// `pointerReleased`, `pointerClicked`), which the controls' own route to their owners, as "src/x.cpp:12", each with
/// where it opens and closes.
struct Tap {
    const code_text::Source* source;
    size_t open, close;
    std::string place;
};

std::vector<Tap> tapsIn(const std::vector<const code_text::Source*>& folder,
                        const std::map<const code_text::Source*, std::string>& codes, const Bindings& bindings) {
    static const code_text::Regex handler(
        R"(^on\w*(Click|Clicked|Tapped|Pressed)\w*$|^onTouchEnded$|^onButton[A-Z_]\w*$|^onBtn[A-Z_]\w*$)");
    static const code_text::Regex pointer(R"(^pointer(Pressed|Released|Clicked)$)");
    std::vector<Tap> taps;
    for (const code_text::Source* source : folder) {
        const std::string& code = codes.at(source);
        const bool aControl = source->relative.starts_with("graphics/controls/");
        const std::string file = "src/" + source->relative;
        const size_t first = taps.size();
        for (const size_t open : bindingCallsIn(code, bindings.in(source)))
            taps.push_back({source, open, code_text::closing(code, open) + 1,
                            file + ":" + std::to_string(code_text::lineOf(code, open))});
        for (const auto& [at, end] : assignedToTapMembers(code, bindings.members))
            taps.push_back({source, at, end, file + ":" + std::to_string(code_text::lineOf(code, at))});
        const std::vector<code_text::Function> functions = code_text::functionsIn(code);
        for (const code_text::Function& function : functions)
            if ((std::regex_match(function.name, handler) || bindings.handlers.contains(function.name) ||
                 (!aControl && std::regex_match(function.name, pointer))) &&
                !opensATab(function.name))
                taps.push_back({source, function.open, function.close, file + ": " + function.name});
        // What a tap leaves for the next frame to do, in a member that the frame reads, the frame does for the tap.
        const std::vector<std::string> frames = frameFunctionsIn(code);
        const size_t own = taps.size();
        for (size_t tap = first; tap < own; ++tap)
            for (const std::string& carrier :
                 code_text::namesWrittenIn(code.substr(taps[tap].open, taps[tap].close - taps[tap].open)))
                for (const code_text::Function& frame : functions)
                    if (std::ranges::find(frames, frame.name) != frames.end() &&
                        code_text::holdsWord(code.substr(frame.open, frame.close - frame.open), carrier))
                        taps.push_back({source, frame.open, frame.close,
                                        taps[tap].place + " -> " + carrier + " -> " + frame.name});
    }
    return taps;
}

/// The lambdas that the code keeps under a name, a member's or a local's, to be called later, as
/// `onClaim_ = [this] { claim(); };`: each name with where the lambda's body opens and closes.
std::vector<std::pair<std::string, std::pair<size_t, size_t>>> lambdasHeldIn(const std::string& code) {
    std::vector<std::pair<std::string, std::pair<size_t, size_t>>> held;
    if (code.find("= [") == std::string::npos && code.find("=[") == std::string::npos) return held;
    static const code_text::Regex bound(R"(\b(\w+)\s*=\s*\[)");
    static const code_text::Regex head(R"(^\s*(\((?:[^()]|\([^()]*\))*\))?\s*(mutable\s*)?(->\s*[\w:<>&*\s]+)?\{)");
    for (code_text::RegexIterator match(code.begin(), code.end(), bound), end; match != end; ++match) {
        const size_t captures = match->position() + match->length() - 1;
        const size_t after = code_text::closing(code, captures) + 1;
        std::smatch rest;
        const std::string next = code.substr(after, std::min<size_t>(200, code.size() - after));
        if (!std::regex_search(next, rest, head)) continue;
        const size_t open = after + rest.length() - 1;
        held.push_back({(*match)[1], {open, code_text::closing(code, open)}});
    }
    return held;
}

/// The class that a function is a member of, as its definition names it (`void Lantern::open()`); empty where it
/// names none.
std::string ownerOf(const std::string& code, const code_text::Function& function) {
    const size_t parameters = code.rfind(')', function.open);
    if (parameters == std::string::npos) return {};
    size_t open = parameters;
    for (int depth = 0; open > 0; --open) {
        depth += code[open] == ')';
        depth -= code[open] == '(';
        if (depth == 0) break;
    }
    static const code_text::Regex owner(R"((\w+)\s*::\s*~?\w+\s*$)");
    const size_t from = open < 200 ? 0 : open - 200;
    std::smatch found;
    const std::string before = code.substr(from, open - from);
    return std::regex_search(before, found, owner) ? found[1].str() : std::string();
}

/// The functions that the folder's taps run, each with the way from its tap, as "src/x.cpp:12 -> claim -> send": those
/// that a click's handler calls, and those that they call in turn.
Reached reachedByTaps(const std::vector<Tap>& taps, const code_text::CallGraph& graph,
                      const std::map<const code_text::Source*, std::string>& codes) {
    constexpr int kCallsFromTheTap = 3;
    Reached reached;
    struct Next {
        std::string name, way;
        const code_text::Source* from;
        int depth;
    };
    std::vector<Next> next;
    const auto onTheWay = [](const std::string& name) { return name.starts_with(kOnAnObject) ? name.substr(1) : name; };
    // A call through a pointer to a member, `(this->*action)()` or `std::invoke(action, this)`, calls whichever
    // member the source's tables hold: each whose address it takes, as `{"btn_queDing", &MottoView::sendMotto}`.
    static const code_text::Regex throughAPointer(R"((->|\.)\*\s*\w|\bstd::invoke\s*\(\s*\w+\s*,)");
    static const code_text::Regex address(R"(&\s*\w+\s*::\s*(\w+)\b(?!\s*\())");
    for (const Tap& tap : taps) {
        const std::string& code = codes.at(tap.source);
        for (const std::string& name : namesTappedIn(code, tap.open, tap.close))
            next.push_back({name, tap.place + " -> " + onTheWay(name), tap.source, 1});
        if (!std::regex_search(code.begin() + tap.open, code.begin() + tap.close, throughAPointer)) continue;
        for (code_text::RegexIterator match(code.begin(), code.end(), address), end; match != end; ++match)
            next.push_back({(*match)[1], tap.place + " -> " + (*match)[1].str(), tap.source, 1});
    }
    for (size_t at = 0; at < next.size(); ++at) {
        const Next each = next[at];
        const bool onAnObject = each.name.starts_with(kOnAnObject);
        const std::string name = onTheWay(each.name);
        // A call on an object whose class the code names reaches that class's member, wherever it is defined.
        if (name.find("::") != std::string::npos) {
            reached.emplace(name, each.way);
            continue;
        }
        // A tab's click opens its page, whose reads are its opening's; so does a screen's opening.
        if (reached.contains(name) || opensATab(name) || (kOpenings.contains(name) && !onAnObject)) continue;
        // The functions of its own source, else those of its folder, as the graph of the calls resolves them.
        std::vector<const code_text::Defined*> called = graph.callees(name, "", *each.from, true);
        // Called on another object, an opening's word opens a screen where that object is one.
        if (onAnObject)
            std::erase_if(called,
                          [](const code_text::Defined* body) { return body->owner.empty() || isAScreen(body->owner); });
        if (called.empty()) continue;
        reached[name] = each.way;
        if (each.depth == kCallsFromTheTap) continue;
        for (const code_text::Defined* body : called) {
            const std::string& code = codes.at(body->source);
            for (const std::string& name : namesTappedIn(code, body->open, body->close))
                next.push_back({name, each.way + " -> " + onTheWay(name), body->source, each.depth + 1});
        }
    }
    return reached;
}

/// A request that a source sends: its path, and where.
struct Send {
    std::string path;
    const code_text::Source* source;
    size_t at;
    std::string function;
};

/// The code that hears a request's reply: the statement that names it, and where that statement only makes the
/// request under a name, as "FormPost form(Endpoint::X, tag);", every later statement of its function that names it;
/// with the bodies of the lambdas that they name, as "postJsonNew(address, body, onReply)".
std::string replyOf(const std::string& code, size_t at, const code_text::Function& within) {
    const auto statementAround = [&](size_t from) {
        // Back to the statement's start, out of the calls that hold the place but not out of its block.
        size_t begin = from;
        for (int depth = 0; begin > within.open + 1; --begin) {
            const char c = code[begin - 1];
            if (depth == 0 && (c == ';' || c == '{' || c == '}')) break;
            depth = std::max(0, depth - code_text::nesting(c));
        }
        size_t end = begin;
        for (int depth = 0; end < within.close; ++end) {
            depth += code_text::nesting(code[end]);
            if (depth < 0 || (depth == 0 && code[end] == ';')) break;
        }
        return std::pair(begin, end);
    };
    const auto [begin, end] = statementAround(at);
    std::string reply = code.substr(begin, end - begin);
    static const code_text::Regex named(R"(^\s*(?:const\s+)?[\w:<>]+\s+(\w+)\s*(\(|\{|=))");
    if (std::smatch form; std::regex_search(reply, form, named) && form[1] != "return") {
        const code_text::Regex use("\\b" + form[1].str() + "\\b");
        const std::string rest = code.substr(end, within.close - end);
        for (code_text::RegexIterator used(rest.begin(), rest.end(), use), last; used != last; ++used) {
            const auto [from, to] = statementAround(end + used->position());
            reply += "\n" + code.substr(from, to - from);
        }
    }
    // A lambda bound to a name before the request, which the request hands on.
    const std::string function = code.substr(within.open, within.close - within.open);
    for (const std::string& name : namesUsedIn(reply)) {
        const code_text::Regex bound("\\b" + name + R"(\s*=\s*\[)");
        if (std::smatch lambda; std::regex_search(function, lambda, bound)) {
            const size_t from = within.open + lambda.position();
            reply += "\n" + code.substr(from, statementAround(from).second - from);
        }
    }
    return reply;
}

/// Whether the reply, or a function of its source that it calls, or one that that one calls, opens a door of the bag
/// or fetches a receipt; gives the door and the function that opens it.
std::string goodsDoorReached(const std::string& reply, const std::string& code,
                             const std::vector<code_text::Function>& functions) {
    static const code_text::Regex receipt(R"(\bowed_receipts::fetch\w*\s*\(|\blucky_draw::fetchGoods\s*\()");
    struct Reading {
        std::string body, name;
        int depth;
    };
    std::vector<Reading> bodies = {{reply, "", 0}};
    // What the reply keeps for later, as for the next frame, a function of the file that reads it grants; the one
    // that sends the request is read above.
    const size_t first = std::min(reply.find_first_not_of(" \t\n"), reply.size());
    const std::string sent = reply.substr(first, reply.find('\n', first) - first);
    for (const std::string& kept : code_text::keptFromReplies(reply))
        for (const code_text::Function& function : functions)
            if (const std::string body = code.substr(function.open, function.close - function.open);
                code_text::holdsWord(body, kept) && body.find(sent) == std::string::npos)
                bodies.push_back({body, function.name, 1});
    std::set<std::string> seen;
    for (size_t at = 0; at < bodies.size(); ++at) {
        const Reading each = bodies[at];
        const std::string in = each.name.empty() ? "" : " in " + each.name;
        for (const code_text::GoodsDoor& door : code_text::goodsDoorsIn(each.body)) return door.name + in;
        if (std::smatch fetched; std::regex_search(each.body, fetched, receipt))
            return fetched.str().substr(0, fetched.str().find_first_of(" (")) + in;
        if (each.depth == 2) continue;
        for (const std::string& used : namesUsedIn(each.body)) {
            if (!seen.insert(used).second) continue;
            for (const code_text::Function& function : functions)
                if (function.name == used)
                    bodies.push_back(
                        {code.substr(function.open, function.close - function.open), used, each.depth + 1});
        }
    }
    return {};
}

/// A path that the code makes of pieces: written whole, named by a constant, or joined of texts and constants, or the
/// start and the end that a function puts around one of its parameters (`"/ranksys/" + std::string(name)`), which
/// each call of it that hands a text or a constant there completes.
struct PathBuilder {
    const code_text::Source* source;
    std::string name;
    size_t parameter;
    std::string before, after;
    bool everywhere;  ///< defined as a member of a class, or in a header: called from any source
};

/// Where the parameters of a function open.
size_t parametersOpenOf(const std::string& code, const code_text::Function& function) {
    const size_t close = code.rfind(')', function.open);
    if (close == std::string::npos) return std::string::npos;
    size_t open = close;
    for (int depth = 0; open > 0; --open) {
        depth += code[open] == ')';
        depth -= code[open] == '(';
        if (depth == 0) break;
    }
    return open;
}

/// The names of the parameters of a function, in their order.
std::vector<std::string> parametersOf(const std::string& code, const code_text::Function& function) {
    const size_t open = parametersOpenOf(code, function);
    if (open == std::string::npos) return {};
    static const code_text::Regex named(R"((\w+)\s*(=.*)?$)");
    std::vector<std::string> names;
    for (const std::string& parameter : code_text::argumentsAt(code, open))
        if (std::smatch name; std::regex_search(parameter, name, named)) names.push_back(name[1]);
    return names;
}

/// The requests whose path the sources build, by source, each with where it is sent and its path as declared: a text
/// or a constant that names a path, one piece or more joined by `+`, and a function's piece of a path completed by
/// the text that its call hands it, through the functions that hand it on, as `post("lbList")` to
/// `RankData::addressOf(name)`. A name of a path that no row declares is none.
std::map<const code_text::Source*, std::vector<std::pair<size_t, std::string>>> pathsBuiltIn(
    const code_text::CallGraph& graph, const std::map<const code_text::Source*, std::string>& codes,
    const Declarations& declared) {
    const std::vector<code_text::Source>& sources = graph.sources();
    static const code_text::Regex piece(R"re(^[\w/.-]*$)re");
    static const code_text::Regex bound(
        R"re(\b([A-Za-z_]\w*)\s*(?:\[\s*\])?\s*(?:=\s*|\{\s*)(?:(?:std::)?string(?:_view)?\s*[({]\s*)?"([^"\\\n]*)"(?=\s*[)}]?\s*[;,]))re");
    static const code_text::Regex term(
        R"re("[^"\\\n]*"|(?:std::)?string(?:_view)?\s*[({]\s*(?:"[^"\\\n]*"|\w+)\s*[)}]|[A-Za-z_]\w*(?:::\w+)*)re");
    static const code_text::Regex chain(
        R"re((?:"[^"\\\n]*"|(?:std::)?string(?:_view)?\s*[({]\s*(?:"[^"\\\n]*"|\w+)\s*[)}]|[A-Za-z_]\w*(?:::\w+)*))re"
        R"re((?:\s*\+\s*(?:"[^"\\\n]*"|(?:std::)?string(?:_view)?\s*[({]\s*(?:"[^"\\\n]*"|\w+)\s*[)}]|)re"
        R"re([A-Za-z_]\w*(?:::\w+)*))+)re");
    struct Constant {
        const code_text::Source* source;
        size_t from, to;  ///< where its name is heard: its function, or its whole source
        std::string value;
    };
    std::multimap<std::string, Constant, std::less<>> constants;
    std::map<const code_text::Source*, const std::string*> texts;
    std::map<const code_text::Source*, std::vector<code_text::Function>> functionsOf;
    for (const code_text::Source& source : sources) {
        const std::string& text = *(texts[&source] = &graph.withTextsOf(source));
        if (text.find('"') == std::string::npos) continue;
        functionsOf[&source] = code_text::functionsIn(codes.at(&source));
        for (code_text::RegexIterator match(text.begin(), text.end(), bound), end; match != end; ++match) {
            const std::string value = (*match)[2];
            if (value.empty() || !std::regex_match(value, piece)) continue;
            const code_text::Function* within = code_text::functionAt(functionsOf[&source], match->position());
            constants.emplace((*match)[1],
                              Constant{within || !source.relative.ends_with(".h") ? &source : nullptr,
                                       within ? within->open : 0, within ? within->close : text.size(), value});
        }
    }
    // The constants that hold a path or its start, which alone may start a join that is read.
    std::vector<std::pair<std::string, const Constant*>> pathConstants;
    for (const auto& [name, constant] : constants)
        if (constant.value.front() == '/') pathConstants.emplace_back(name, &constant);
    const auto constantAt = [&](const std::string& name, const code_text::Source* source,
                                size_t at) -> std::optional<std::string> {
        const std::string own = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        const auto [first, last] = constants.equal_range(own);
        for (auto constant = first; constant != last; ++constant)
            if (!constant->second.source ||
                (constant->second.source == source && constant->second.from <= at && at < constant->second.to))
                return constant->second.value;
        return std::nullopt;
    };
    // What a term of a join is: a text, a constant's or a parameter's name.
    struct Term {
        std::optional<std::string> value;
        std::string name;
    };
    const auto termOf = [&](const std::string& written, const code_text::Source* source, size_t at) {
        std::string inner = written;
        if (const size_t open = written.find_first_of("({"); open != std::string::npos && !written.starts_with("\""))
            inner = written.substr(open + 1, written.find_last_of(")}") - open - 1);
        inner.erase(0, inner.find_first_not_of(" \t\n"));
        inner.erase(inner.find_last_not_of(" \t\n") + 1);
        if (inner.starts_with("\"")) return Term{inner.substr(1, inner.size() - 2), {}};
        return Term{constantAt(inner, source, at), inner};
    };
    std::map<const code_text::Source*, std::vector<std::pair<size_t, std::string>>> built;
    const auto send = [&](const code_text::Source* source, size_t at, const std::string& path) {
        if (declared.kindOf.contains(path) && code_text::functionAt(functionsOf[source], at))
            built[source].emplace_back(at, path);
    };
    std::vector<PathBuilder> builders;
    const auto addBuilder = [&](PathBuilder builder) {
        if (std::ranges::none_of(builders, [&](const PathBuilder& other) {
                return other.source == builder.source && other.name == builder.name &&
                       other.parameter == builder.parameter && other.before == builder.before &&
                       other.after == builder.after;
            }))
            builders.push_back(std::move(builder));
    };
    const auto builderOf = [&](const code_text::Source* source, const code_text::Function& function) {
        const std::string& code = codes.at(source);
        const size_t name = code.rfind(function.name, parametersOpenOf(code, function));
        const bool qualified = name != std::string::npos && name >= 2 && code.compare(name - 2, 2, "::") == 0;
        return PathBuilder{source, function.name, 0, {}, {}, qualified || source->relative.ends_with(".h")};
    };
    for (const code_text::Source& source : sources) {
        const std::string& text = graph.withTextsOf(source);
        if (!functionsOf.contains(&source)) continue;
        const std::string& code = codes.at(&source);
        // A constant named in a function: its path is sent there.
        for (const auto& [name, of] : pathConstants) {
            const Constant& constant = *of;
            if (!declared.kindOf.contains(constant.value)) continue;
            if ((constant.source && constant.source != &source) || code.find(name) == std::string::npos) continue;
            const code_text::Regex use("\\b" + name + "\\b(?!\\s*(\\[\\s*\\])?\\s*(=[^=]|\\{))");
            for (code_text::RegexIterator match(code.begin(), code.end(), use), end; match != end; ++match)
                if (const auto value = constantAt(name, &source, match->position()); value == constant.value)
                    send(&source, match->position(), constant.value);
        }
        if (text.find('+') == std::string::npos) continue;
        // A join is read from its first piece that names a path: a text that starts with a slash, or a constant of one
        // that the source sees; a source that holds neither has none to read.
        if (text.find("\"/") == std::string::npos && std::ranges::none_of(pathConstants, [&](const auto& constant) {
                return (!constant.second->source || constant.second->source == &source) &&
                       code_text::holdsWord(text, constant.first);
            }))
            continue;
        for (code_text::RegexIterator match(text.begin(), text.end(), chain), end; match != end; ++match) {
            const std::string joined = match->str();
            std::string path;
            std::optional<size_t> parameter;
            std::string before;
            bool started = false, whole = true;
            const code_text::Function* within = code_text::functionAt(functionsOf[&source], match->position());
            const std::vector<std::string> parameters =
                within ? parametersOf(code, *within) : std::vector<std::string>{};
            for (code_text::RegexIterator each(joined.begin(), joined.end(), term), last; each != last; ++each) {
                const Term t = termOf(each->str(), &source, match->position());
                if (!started && (!t.value || !t.value->starts_with('/'))) continue;
                started = true;
                const auto asParameter = std::ranges::find(parameters, t.name);
                if (t.value) {
                    path += *t.value;
                } else if (!parameter && asParameter != parameters.end()) {
                    parameter = static_cast<size_t>(asParameter - parameters.begin());
                    before = std::exchange(path, {});
                } else {
                    whole = false;
                    break;
                }
            }
            if (!started || !whole) continue;
            if (!parameter) {
                send(&source, match->position(), path);
            } else {
                PathBuilder builder = builderOf(&source, *within);
                builder.parameter = *parameter;
                builder.before = before;
                builder.after = path;
                addBuilder(std::move(builder));
            }
        }
    }
    // Each call of a builder completes its path with the text that it hands, or hands its own parameter on.
    for (size_t next = 0; next < builders.size(); ++next) {
        const PathBuilder builder = builders[next];
        for (const code_text::Source& source : sources) {
            if (!builder.everywhere && &source != builder.source) continue;
            const std::string& code = codes.at(&source);
            if (!code_text::holdsWord(code, builder.name)) continue;
            if (!functionsOf.contains(&source)) functionsOf[&source] = code_text::functionsIn(code);
            for (const size_t open : bindingCallsIn(code, {builder.name})) {
                const std::vector<std::string> arguments = code_text::argumentsAt(graph.withTextsOf(source), open);
                if (arguments.size() <= builder.parameter) continue;
                const Term t = termOf(arguments[builder.parameter], &source, open);
                if (t.value) {
                    send(&source, open, builder.before + *t.value + builder.after);
                    continue;
                }
                const code_text::Function* within = code_text::functionAt(functionsOf[&source], open);
                if (!within) continue;
                const std::vector<std::string> parameters = parametersOf(code, *within);
                if (const auto handed = std::ranges::find(parameters, t.name); handed != parameters.end()) {
                    PathBuilder wrapper = builderOf(&source, *within);
                    wrapper.parameter = static_cast<size_t>(handed - parameters.begin());
                    wrapper.before = builder.before;
                    wrapper.after = builder.after;
                    addBuilder(std::move(wrapper));
                }
            }
        }
    }
    return built;
}

/// Whether the code sends without the wait spinner, which holds no tap: as a read or a report of the game's own accord.
bool sentWithoutTheSpinner(const std::string& code) {
    static const code_text::Regex unattended(R"(\bpostJsonUnattended\s*\(|\bWait::Unattended\b)");
    return std::regex_search(code, unattended);
}

/// Every request whose declared kind the code that sends it disagrees with, with what to do.
std::vector<std::string> kindsThatDisagree(const std::vector<code_text::Source>& sources,
                                           const Declarations& declared) {
    static const code_text::Regex endpoint(R"(\bEndpoint::(\w+)\b)");
    static const code_text::Regex path(R"re("(/[\w/.-]*)")re");
    // One graph of the calls of every source, with the lambdas that the code keeps under a name, which reads the code
    // of each source once for every check below.
    code_text::CallGraph graph(sources);
    std::map<const code_text::Source*, std::string> codes;
    std::map<std::string, std::vector<const code_text::Source*>> folders;
    for (const code_text::Source& source : sources) {
        codes[&source] = graph.codeOf(source);
        folders[source.relative.substr(0, source.relative.rfind('/') + 1)].push_back(&source);
    }
    for (const code_text::Source& source : sources)
        for (const auto& [name, body] : lambdasHeldIn(codes[&source]))
            graph.add({&source, name, "", "", false, body.first, body.first, body.second});
    const Bindings bindings = bindingsIn(sources, codes);
    const auto built = pathsBuiltIn(graph, codes, declared);
    // What the taps of every folder reach of a class's members called on its object, as the older store's
    // `webClient().checkItem(...)`, which another folder defines; and, folder by folder, what a tap reaches there.
    std::map<std::string, Reached> reachedIn;
    std::map<std::string, std::vector<Tap>> tapsOf;
    Reached across;
    for (const auto& [folder, members] : folders) {
        const std::vector<Tap>& taps = tapsOf[folder] = tapsIn(members, codes, bindings);
        const Reached& reached = reachedIn[folder] = reachedByTaps(taps, graph, codes);
        for (const auto& [name, way] : reached)
            if (name.find("::") != std::string::npos) across.emplace(name, way);
    }
    std::vector<std::string> found;
    for (const auto& [folder, members] : folders) {
        // The requests of the folder, by the endpoints and the paths that its functions name.
        std::vector<Send> sends;
        std::map<const code_text::Source*, std::vector<code_text::Function>> functionsOf;
        for (const code_text::Source* source : members) {
            const std::string& code = codes[source];
            const std::string& withTexts = graph.withTextsOf(*source);
            std::vector<std::pair<size_t, std::string>> named;
            for (code_text::RegexIterator match(code.begin(), code.end(), endpoint), end; match != end; ++match)
                if (const auto row = declared.pathOf.find((*match)[1].str()); row != declared.pathOf.end())
                    named.emplace_back(match->position(), row->second);
            if (withTexts.find("\"/") != std::string::npos)
                for (code_text::RegexIterator match(withTexts.begin(), withTexts.end(), path), end; match != end;
                     ++match)
                    if (declared.kindOf.contains((*match)[1].str())) named.emplace_back(match->position(), (*match)[1]);
            if (const auto paths = built.find(source); paths != built.end())
                named.insert(named.end(), paths->second.begin(), paths->second.end());
            if (named.empty()) continue;
            const std::vector<code_text::Function>& functions = functionsOf[source] = code_text::functionsIn(code);
            for (const auto& [at, requestPath] : named)
                if (const code_text::Function* within = code_text::functionAt(functions, at))
                    sends.push_back({requestPath, source, at, within->name});
        }
        if (sends.empty()) continue;
        std::map<const code_text::Source*, std::vector<std::pair<std::string, std::pair<size_t, size_t>>>> heldOf;
        for (const code_text::Source* source : members) {
            if (!functionsOf.contains(source)) functionsOf[source] = code_text::functionsIn(codes[source]);
            heldOf[source] = lambdasHeldIn(codes[source]);
        }
        const std::vector<Tap>& taps = tapsOf[folder];
        const Reached& reached = reachedIn[folder];
        std::set<std::string> named;
        for (const Send& send : sends) {
            const std::string kind = declared.kindOf.at(send.path);
            const std::string place = "src/" + send.source->relative + ": " + send.function;
            const std::string& code = codes[send.source];
            std::string tappedBy;
            for (const Tap& tap : taps)
                if (tap.source == send.source && tap.open < send.at && send.at < tap.close) tappedBy = tap.place;
            if (const auto way = reached.find(send.function); tappedBy.empty() && way != reached.end())
                tappedBy = way->second;
            // Sent in a member of a class that a tap of any folder calls on its object.
            const code_text::Function* sender = code_text::functionAt(functionsOf[send.source], send.at);
            if (const auto way = across.find(ownerOf(code, *sender) + "::" + send.function);
                tappedBy.empty() && way != across.end())
                tappedBy = way->second;
            // Sent in a lambda kept under a name, it goes where that name is called.
            for (const auto& [name, body] : heldOf[send.source])
                if (const auto way = reached.find(name);
                    tappedBy.empty() && body.first < send.at && send.at < body.second && way != reached.end())
                    tappedBy = way->second;
            // A kind of its own that a newcomer adds is no table's that walks a tap's requests.
            const bool aTapsKind = kind == "Players" || kind == "OwedGrant" || kind == "PaidInItsAnswer";
            const std::string whose = kind == "GamesOwn" ? "" : ", a kind whose requests no table of a tap's walks";
            if (!aTapsKind && !tappedBy.empty() && named.insert(send.path + " tap").second)
                found.push_back(send.path + " (" + place + "): declared Request::" + kind + whose +
                                ", and a tap sends it (" + tappedBy +
                                "): declare it Request::Players, whose refusal the player is told, or the grant that "
                                "it is, in src/data/EndpointPaths.h");
            const code_text::Function* within = code_text::functionAt(functionsOf[send.source], send.at);
            const std::string door = goodsDoorReached(replyOf(code, send.at, *within), code, functionsOf[send.source]);
            if (!aTapsKind && !door.empty() && named.insert(send.path + " goods").second)
                found.push_back(send.path + " (" + place + "): declared Request::" + kind + whose +
                                ", and its reply's goods "
                                "reach the bag (" +
                                door +
                                "): declare it the grant that it is, Request::OwedGrant, whose route owes the goods "
                                "until a receipt fetches them, or Request::PaidInItsAnswer with its reason");
            if ((kind == "Players" || declared.tapRows.contains(send.path)) &&
                sentWithoutTheSpinner(code.substr(within->open, within->close - within->open)) &&
                named.insert(send.path + " quiet " + place).second)
                found.push_back(send.path + " (" + place + "): " +
                                (kind == "Players" ? "declared Request::Players" : "a tap's row in kPlayersRequests") +
                                ", and it is sent without the spinner, as the game sends "
                                "of its own accord: a tap's request waits under the spinner and its failure is told; "
                                "send the game's own read by a function of its own that tells nothing, and list it "
                                "with why among the game's own all the same");
        }
    }
    return found;
}

/// The place of a disagreement, "/path (src/file.cpp: function)", which a list below names.
std::string placeOf(const std::string& fault) {
    return fault.substr(0, fault.find("): ") + 1);
}

/// The requests that a tap sends, or whose reply fills the bag, that are the game's own all the same, and the places
/// that send a request of the player's without the spinner, of the game's own accord beside his tap, each with why.
const std::map<std::string, std::string, std::less<>> kTheGamesOwnAllTheSame = {
    {"/getreplaylist (src/ui/account/cloud/ReplayController.cpp: sendHttpGetReplayList)",
     "the replays' list, read again in the filter or the order that the tap chose, as its opening reads it"},
    {"/getusergoldnumbyplatform (src/ui/shop/recharge/RechargeView.cpp: setGoldNum)",
     "the gold that the shop shows, read again once a purchase is collected"},
    {"/getGoods_new (src/ui/shop/recharge/ShenMiKouDai.cpp: getShenMiData)",
     "the secret pouch's purchases, listed again once one is collected"},
    {"/getuserlimitgift (src/ui/shop/recharge/XianGouLiBao.cpp: getXianGouData)",
     "the limited packs, listed again once one is collected"},
    {"/getActDirectShop (src/ui/shop/recharge/ZhiGouLiBao.cpp: getZhiGouData)",
     "the direct packs, listed again once one is collected"},
    {"/checkitemlist (src/ui/shop/GoodsCollect.cpp: collectPurchases)",
     "Collect All of the purchases, which the purchases' ledger counts received (OwedGrants names its places)"},
    {"/checkitemlist (src/ui/shop/gifts/PurchaseLimitGiftCollect.cpp: confirmCollectAll)",
     "the limited gifts bought, collected against the purchases' ledger (OwedGrants names its places)"},
    {"/getPlayerInfo (src/net/data/Account.cpp: getVerifyTokenFromService)",
     "the start's read of the player's data, asked again by the network notice's Retry"},
    {"/getgamemallinfo (src/update/hall/HallAccount.cpp: getGameHallSetting)",
     "the hall's settings, asked again by the Retry of the lists that an earlier run stored"},
    {"/getgamelist (src/update/hall/HallModules.cpp: getAllGameList)",
     "the hall's modules, asked again by the Retry of the lists that an earlier run stored"},
    {"/getprofile (src/ui/account/saves/GameSaveCloud.cpp: getUserName)",
     "the name that the cloud panel shows, read as the panel opens"},
    {"/getuserdaytaskactivitylist (src/ui/activities/tasks/TaskRequests.cpp: getActivityDataFromServer)",
     "the daily tasks' list, read again once a claim is answered"},
    {"/updatetaskprogress (src/ui/activities/tasks/TaskRequests.cpp: updateTaskDataToServer)",
     "the tasks' progress, reported before the claim that the tap makes, whose answer the claim tells"},
    {"/getTowerInfo (src/ui/events/tower/TowerStageViewImpl.cpp: getTowerData)",
     "the tower's floors, read again once a sweep is answered"},
    {"/getMwWorldBoss (src/ui/events/world_boss/WorldBossNewImpl.cpp: readWorldBoss)",
     "the seals that the boss's exchange shop shows, read as its pane opens, as the boss screen's opening reads them"},
    {"/getdiscountbuyinfo (src/ui/shop/mall/DiscountMall.cpp: askBuyInfo)",
     "the discount mall's purchases, read as its page opens"},
    {"/getGoods_new (src/ui/shop/mall_view/SecretShop.cpp: downloadExchangeGift)",
     "the secret pouch's exchange gifts, read as the mall view's tab opens its page"},
    {"/getusergoldnumbyplatform (src/ui/battle/menu/Frame.cpp: getGoldNum)",
     "the gold that the menu bar shows, read again as a button of the bar that spends it opens its screen"},
    {"/getuserlimitgift (src/ui/shop/gifts/LimitGiftForms.cpp: limitGiftListForm)",
     "the limited packs, listed again as their page opens and once one is bought or collected"},
    {"/uploadUserChallengeGKPassLog (src/ui/challenge/Requests.cpp: uploadUserChallengeGKPassLog)",
     "the challenge's log of a pass, a report that goes with the start of its battle and that nobody waits on: the "
     "stage's entry check, a request of the player's, tells what the service lacks"},
    {"/updateUserPopGiftBuyLog (src/ui/shop/gifts/PopGiftService.cpp: updateClickLog)",
     "the pop-up offer's buy log, a report of a Buy given up or paid that nobody waits on"},
    {"/getuserkqshequactivitylist (src/ui/activities/community/CommunityRules.cpp: requestActivities)",
     "the Guild's list, which the activity centre's tab reads as the centre opens, without the spinner, telling its "
     "failure as the tab leaves; the Guild's button reads it under the spinner"},
    {"/getuserkqshequactivitylist (src/ui/activities/community/CommunityRules.cpp: readActivitiesQuietly)",
     "the Guild's list, which the menu reads of its own accord for the Guild's button and its badge, telling nothing"},
    {"/ranksys/lbList (src/ui/events/leaderboards/RankData.cpp: readRankListQuietly)",
     "the boards' list, which the bars read of their own accord for their button and the boards again as they close, "
     "telling nothing; the boards' opening reads it under the spinner"},
    {"/getprofile (src/screens/classic/menu/MenuBarController_yv.cpp: sendHttpGetUserDetail)",
     "the profile that the older bar reads as it is made, for the plate's name, which shows meanwhile as it was"},
    {"/getprofile (src/update/hall/HallAccount.cpp: sendHttpGetUserDetail)",
     "the profile that the hall reads after its login, for the name and the number at its top"},
    {"/getXiguoConfig (src/ui/generals/hub/rules/WashFruit.cpp: requestConfigs)",
     "the wash's terms, read as the wash's screens open, which bring once a wash that the service charged and lists as "
     "owed, its answer lost: its fruit are the game's own reckoning of the points washed, as the wash's yes gives "
     "them"},
    {"/checkusergameban (src/net/client/QvAccountState.cpp: checkUserGameBan)",
     "the account's ban check, which the hall makes before the module that the player starts, as the game makes it "
     "of its own accord: a ban quits the game in its words, and a failure tells the network's"},
    {"/checkLoginDevice (src/net/client/QvAccountState.cpp: checkUserLoginState)",
     "the check of the devices that the account logged in on today, which the older dispatch makes before the start "
     "that its reward's confirmation asks for: a count over the limit quits the game in its words"},
    {"/gamelogin (src/update/hall/HallLaunch.cpp: startGameWithVerify)",
     "the hall's login of the module that the player starts, which the hall tells in the service's words or the "
     "network's with its Retry, as the hall's own tests meet it; no screen of the menus reaches it"},
};

TEST(RequestKinds, EachIsDeclaredAsTheCodeThatSendsItIs) {
    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    Declarations declared = declarationsIn(readSource("src/data/EndpointPaths.h"));
    declared.tapRows = tapRowsIn(readSource("tests/ui/EveryRequestAnswerTest.cpp"));
    EXPECT_GT(declared.pathOf.size(), 100u);
    EXPECT_GT(declared.tapRows.size(), 30u);
    EXPECT_GT(declared.kindOf.size(), 200u);
    std::vector<std::string> found;
    std::set<std::string> stillFound;
    for (const std::string& fault : kindsThatDisagree(sources, declared)) {
        stillFound.insert(placeOf(fault));
        if (!kTheGamesOwnAllTheSame.contains(placeOf(fault))) found.push_back(fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // A place that the check no longer finds leaves the list, so that the list says what still stands so.
    for (const auto& [place, why] : kTheGamesOwnAllTheSame)
        EXPECT_TRUE(stillFound.contains(place)) << place << " (" << why << "): found no more, it leaves the list";
}

/// The declarations of the cases below: a claim, a change of the motto and the lists that a screen reads.
constexpr const char* kDeclared = R"(
    {Endpoint::ClaimLantern, "/claimLantern", Request::GamesOwn},
    {Endpoint::SetMotto, "/setMotto", Request::GamesOwn},
    {Endpoint::ListLanterns, "/listLanterns", Request::GamesOwn},
    {"/lanternBoard", Request::GamesOwn},
)";

/// The widgets and the house's bindings as the cases below meet them: a widget's click, the house's two bindings
/// over it and a screen's `onClick` over those, each as its source declares it.
const std::vector<code_text::Source> kBindings = {
    {"platform/widgets/Widget.h",
     "class Widget {\npublic:\n    using ClickCallback = std::function<void(Widget*)>;\n"
     "    void addClickEventListener(ClickCallback callback) { onClick_ = std::move(callback); }\n"
     "    void setWheelHandler(std::function<bool(engine::Vec2)> handler);\n};"},
    {"ui/common/ScreenTools.cpp",
     "void bindClick(widgets::Widget* widget, std::function<void()> action) {\n"
     "    bindSilentClick(widget, [action = std::move(action)] {\n        playClickSound();\n        action();\n"
     "    });\n}\nvoid bindSilentClick(widgets::Widget* widget, std::function<void()> action) {\n"
     "    auto handler = [action = std::move(action)](auto&&) { action(); };\n"
     "    widget->addClickEventListener(std::move(handler));\n}"},
    {"ui/common/ScreenTools.h",
     "void bindClick(widgets::Widget* widget, std::function<void()> action);\n"
     "void bindSilentClick(widgets::Widget* widget, std::function<void()> action);"},
    {"ui/common/Popup.h",
     "class Popup {\n    void onClick(std::string_view path, std::function<void()> action) {\n"
     "        bindClick(part(path), std::move(action));\n    }\n};"},
    {"platform/engine/input/EventListener.h",
     "class TouchListener : public EventListener {\npublic:\n    std::function<bool(Touch&)> onTouchBegan;\n"
     "    std::function<void(Touch&)> onTouchEnded;\n};"},
    // The hand-drawn layer: a button tells its screen of a touch by a message, a list tells its cell's item, and a
    // control tells of its animation by another handler, which no touch runs.
    {"app/Screen.h",
     "class Screen {\npublic:\n    virtual bool pointerReleased(int x, int y);\n"
     "    virtual void onMessage(Message* message) {}\n    virtual void onAnimationEvent(DTweenAnimation* tween) "
     "{}\n};"},
    {"graphics/controls/QVControl.cpp",
     "void QVControl::sendMessage(int code) {\n    Message message(code, this);\n    if (owner) "
     "owner->onMessage(&message);\n}\n"
     "void QVControl::runAnimation(std::unique_ptr<DTweenAnimation> tween) {\n"
     "    owner->onAnimationEvent(tween.get());\n}"},
    {"graphics/controls/DImageButton.cpp",
     "bool DImageButton::pointerReleased(int x, int y) {\n    if (!contains(rect, x, y)) return false;\n"
     "    sendMessage(id + kReleased);\n    return true;\n}"},
    {"graphics/controls/lists/CellList.cpp",
     "bool CellList::pointerClicked(int x, int y) {\n"
     "    if (Cell* cell = cellAt(x, y)) cell->item->notify(CellItem::kChosen, row, column, this);\n    return "
     "true;\n}"},
    {"graphics/controls/lists/CellItem.h",
     "class CellItem {\npublic:\n    virtual void notify(int code, int row, int column, QVControl* list) = 0;\n};\n"
     "template <class List>\nclass ColumnItem : public CellItem {\npublic:\n"
     "    virtual void onMessage(int code, int row, int column, List* list) = 0;\n"
     "    void notify(int code, int row, int column, QVControl* list) final {\n"
     "        onMessage(code, row, column, static_cast<List*>(list));\n    }\n};"},
};

/// The game's client, in a folder of its own, whose member sends the change of the motto that the hand-drawn cases
/// below call on its object.
constexpr const char* kClient =
    "void StatConfig::setMotto(const std::string& motto) {\n    FormPost form(Endpoint::SetMotto, \"motto\");\n"
    "    form.add(\"motto\", motto).withSpinner().send(passOn(ResponseType::Motto));\n}";

/// The change of the motto that the cases of a tap send.
constexpr const char* kSendMotto =
    "\nvoid MottoView::sendMotto() {\n    FormPost(Endpoint::SetMotto, \"motto\").add(\"motto\", motto_).send(\n"
    "        [](const FormReply& reply) { if (reply.code() == 1) shown = true; });\n}";

// A newcomer's claim declared the game's own whose reply puts its goods in the bag, and a change of the player's
// declared so that a button sends, are named with the way that shows it, by whatever door the goods go and however
// the tap reaches the request: by any binding that the widgets' own leads to, a lambda kept in a member, three calls
// down, a button's handler or a handler of the hand-drawn controls, and on to a member of the game's client in another
// folder. The same requests rightly declared pass, and so do the reads that a screen makes as it
// opens, as a tab opens or once a reply is heard, and a callback that no tap runs.
TEST(RequestKinds, AWrongKindIsNamed) {
    const struct {
        const char* name;
        std::string text;
        const char* found;  ///< the start of what the check says, or none
    } cases[] = {
        {"claim whose goods are counted into the bag",
         "void LanternView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [](const FormReply& reply) {\n            if (reply.code() != 1) return "
         "online::sayNotGranted(reply);\n"
         "            history->setConsumeGoodNum(kLantern, js::getInt(reply.json, \"num\"), 0);\n        });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(setConsumeGoodNum)"},
        {"claim whose goods go in by the door for received goods",
         "void LanternView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [](const FormReply& reply) { history->addGoodInFront(HistoryGood(kLantern, -1)); });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(addGoodInFront)"},
        {"claim whose reply adds a piece by a function of its file",
         "void give(const Json::Value& json) {\n    history->addGood(HistoryGood(js::getInt(json, \"id\"), -1));\n}\n"
         "void LanternView::claim() {\n    FormPost form(Endpoint::ClaimLantern, \"claim\");\n    form.addPlayer();\n"
         "    form.send([](const FormReply& reply) { give(reply.json); });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(addGood in give)"},
        {"claim whose grant is called through std::invoke",
         "void LanternView::claim() {\n    const auto onReply = [](const ServiceReply& reply) {\n"
         "        std::invoke(&KQDa::getGoodsToBackpack, kLantern, 1, \"x\");\n    };\n"
         "    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::ClaimLantern), {}, onReply);\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(KQDa::getGoodsToBackpack)"},
        {"claim whose reply's goods a member keeps for the next frame, which counts them into the bag",
         "void LanternView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [this](const FormReply& reply) { owed_.read(reply); });\n}\n"
         "void LanternView::update(float) {\n    for (const auto& [id, count] : owed_.take()) history->getItem(id, "
         "count);\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(getItem in update)"},
        {"claim whose reply pushes a piece into the bag's list by another name of it",
         "void LanternView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [](const FormReply& reply) {\n            auto& bag = history->goods;\n"
         "            bag.push_back(std::make_unique<HistoryGood>(js::getInt(reply.json, \"id\")));\n        });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(goods.push_back)"},
        {"motto sent by a button's click",
         std::string("void MottoView::init() {\n    onClick(\"btn_queDing\", [this] { sendMotto(); });\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> sendMotto)"},
        {"motto sent by a bindClick tap",
         std::string("void MottoView::init() {\n    bindClick(part(\"btn_queDing\"), [this] { sendMotto(); });\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> sendMotto)"},
        {"motto sent through a binding of the screen's own over bindSilentClick",
         std::string("void MottoView::bindRow(widgets::Widget* row, std::function<void()> action) {\n"
                     "    bindSilentClick(row, std::move(action));\n}\n"
                     "void MottoView::fill() {\n    bindRow(row, [this] { sendMotto(); });\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:5 -> sendMotto)"},
        {"motto sent by a lambda kept in a member",
         std::string("void MottoView::init() {\n    confirm_ = [this] { sendMotto(); };\n"
                     "    bindClick(part(\"btn_queDing\"), confirm_);\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:3 -> confirm_ -> sendMotto)"},
        {"motto sent three calls down from the tap",
         std::string("void MottoView::init() {\n    bindClick(part(\"btn_queDing\"), [this] { confirm(); });\n}\n"
                     "void MottoView::confirm() {\n    if (check()) motto_ = typed();\n}\n"
                     "bool MottoView::check() {\n    sendMotto();\n    return true;\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> confirm -> check -> sendMotto)"},
        {"motto sent by a button's handler",
         std::string("void MottoView::onButtonConfirm() {\n    sendMotto();\n}") + kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: onButtonConfirm -> sendMotto)"},
        {"motto sent once a panel is lifted out, which no tap binds",
         std::string("void MottoView::init() {\n    liftOut(panel, [this] { sendMotto(); });\n}") + kSendMotto,
         nullptr},
        {"motto sent by a click's handler, through its controller in another file of the folder",
         "void MottoView::onConfirmClick() {\n    controller_->change(motto_);\n}",
         "/setMotto (src/ui/a/Controller.cpp: change): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: onConfirmClick -> change)"},
        {"motto posted to its path by a click's lambda itself",
         "void MottoView::init() {\n    button->addClickEventListener([this](widgets::Widget*) {\n"
         "        HttpManager::getInstance()->postJson(\"/lanternBoard\", {}, [](const ServiceReply&) {}, host());\n"
         "    });\n}",
         "/lanternBoard (src/ui/a/View.cpp: init): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2)"},
        {"board posted in the body of a lambda kept in a member, which a tap calls",
         "void MottoView::init() {\n    onConfirm_ = [this] {\n"
         "        HttpManager::getInstance()->postJson(\"/lanternBoard\", {}, [](const ServiceReply&) {}, host());\n"
         "    };\n    bindClick(part(\"btn_queDing\"), [this] { onConfirm_(); });\n}",
         "/lanternBoard (src/ui/a/View.cpp: init): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:5 -> onConfirm_)"},
        {"motto whose tap's wish a member carries to the next frame's update",
         std::string("void MottoView::init() {\n    onClick(\"btn_queDing\", [this] { wantsMotto_ = true; });\n}\n"
                     "void MottoView::update(float) {\n    if (!wantsMotto_) return;\n    wantsMotto_ = false;\n"
                     "    sendMotto();\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> wantsMotto_ -> update -> sendMotto)"},
        {"motto sent as a touch listener hears the touch end",
         std::string("void MottoView::init() {\n    auto* listener = engine::TouchListener::create();\n"
                     "    listener->onTouchEnded = [this](engine::Touch&) { sendMotto(); };\n"
                     "    addListener(listener);\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:3 -> sendMotto)"},
        {"motto sent through a template binding of the screen's own over bindClick",
         std::string("template <class Tapped>\nvoid MottoView::bindRow(widgets::Widget* row, Tapped tapped) {\n"
                     "    bindClick(row, std::move(tapped));\n}\n"
                     "void MottoView::fill() {\n    bindRow(row, [this] { sendMotto(); });\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:6 -> sendMotto)"},
        {"motto sent by std::bind handed to bindClick",
         std::string("void MottoView::init() {\n"
                     "    bindClick(part(\"btn_queDing\"), std::bind(&MottoView::sendMotto, this));\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> sendMotto)"},
        {"motto sent by a function whose name holds Tab, which opens no tab",
         std::string("void MottoView::init() {\n    onClick(\"btn_queDing\", [this] { buyTableau(); });\n}\n"
                     "void MottoView::buyTableau() {\n    sendMotto();\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> buyTableau -> sendMotto)"},
        {"claim sent by an opening's word of another object than a screen",
         "void LanternView::init() {\n    onClick(\"btn_lingQu\", [this] { lantern_->open(); });\n}\n"
         "void Lantern::open() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [](const FormReply& reply) { told = reply.code() == 1; });\n}",
         "/claimLantern (src/ui/a/View.cpp: open): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> open)"},
        {"motto sent by a hand-drawn list's cell as it is chosen",
         std::string("void MottoCell::onMessage(int code, int row, int, NewListView*) {\n"
                     "    if (code == kChosen) sendMotto();\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: onMessage -> sendMotto)"},
        {"motto chosen in a hand-drawn list's cell, sent by the client that a function of the file gives",
         "StatConfig& webClient() {\n    return *StatConfig::getInstance();\n}\n"
         "void MottoCell::onMessage(int code, int row, int, NewListView*) {\n"
         "    if (code == kChosen) screen->choose(row);\n}\n"
         "void MottoScreen::choose(int row) {\n    webClient().setMotto(mottos[row]);\n}",
         "/setMotto (src/net/client/Client.cpp: setMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: onMessage -> choose -> StatConfig::setMotto)"},
        {"motto sent as a hand-drawn screen hears its button's message, by the client's one instance",
         "void MottoScreen::onMessage(Message* message) {\n"
         "    if (message->type == kConfirm + DImageButton::kReleased) StatConfig::getInstance()->setMotto(motto_);\n}",
         "/setMotto (src/net/client/Client.cpp: setMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: onMessage -> StatConfig::setMotto)"},
        {"motto sent by a hand-drawn screen's own release of the pointer",
         std::string("bool MottoScreen::pointerReleased(int x, int y) {\n    if (!inside(x, y)) return false;\n"
                     "    sendMotto();\n    return true;\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: pointerReleased -> sendMotto)"},
        {"motto sent by a hand-drawn screen as the pointer is pressed",
         std::string("bool MottoScreen::pointerPressed(int x, int y) {\n    if (!inside(x, y)) return false;\n"
                     "    sendMotto();\n    return true;\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: pointerPressed -> sendMotto)"},
        {"motto sent by a hand-drawn screen's own click of the pointer, through a helper",
         std::string("bool MottoScreen::pointerClicked(int x, int y) {\n    confirm();\n    return true;\n}\n"
                     "void MottoScreen::confirm() {\n    sendMotto();\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: pointerClicked -> confirm -> sendMotto)"},
        {"motto sent by a tap through a table of pointers to the screen's members",
         std::string("const std::pair<const char*, void (MottoView::*)()> kButtons[] = {\n"
                     "    {\"btn_queDing\", &MottoView::sendMotto},\n};\nvoid MottoView::init() {\n"
                     "    for (const auto& [name, action] : kButtons)\n"
                     "        onClick(name, [this, action = action] { (this->*action)(); });\n}") +
             kSendMotto,
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:6 -> sendMotto)"},
        {"motto sent as a hand-drawn screen hears its animation, which no touch runs",
         "void MottoScreen::onAnimationEvent(DTweenAnimation* tween) {\n"
         "    StatConfig::getInstance()->setMotto(motto_);\n}",
         nullptr},
        {"lists read as a screen that the view keeps opens, and as the tabs' pane opens",
         "void LanternView::init() {\n    onClick(\"btn_more\", [this] { board_->show(); });\n"
         "    onClick(\"btn_tabs\", [this] { showTabs(); });\n}\n"
         "void LanternBoardView::show() {\n    FormPost(Endpoint::ListLanterns, \"list\").send(fill);\n}\n"
         "void LanternView::showTabs() {\n    FormPost(Endpoint::ListLanterns, \"list\").send(fill);\n}",
         nullptr},
        {"lists read as the screen opens, as its tab opens and once a claim is answered",
         "void LanternView::init() {\n    list();\n    onClick(\"tab_2\", [this] { onTabClick(2); });\n"
         "    onClick(\"btn_lingQu\", [this] { claimed(); });\n}\n"
         "void LanternView::onTabClick(int tab) {\n    list();\n}\n"
         "void LanternView::claimed() {\n    post(kClaim, [this](const ServiceReply& reply) { list(); });\n}\n"
         "void LanternView::list() {\n    FormPost(Endpoint::ListLanterns, \"list\").send(fill);\n}",
         nullptr},
    };
    const std::string controller =
        "void MottoController::change(const std::string& motto) {\n    FormPost form(Endpoint::SetMotto, \"motto\");\n"
        "    form.add(\"motto\", motto).send([](const FormReply&) {});\n}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<code_text::Source> sources = kBindings;
        sources.push_back({"ui/a/View.cpp", c.text});
        if (c.text.find("controller_") != std::string::npos) sources.push_back({"ui/a/Controller.cpp", controller});
        if (c.text.find("StatConfig") != std::string::npos) sources.push_back({"net/client/Client.cpp", kClient});
        std::vector<std::string> found = kindsThatDisagree(sources, declarationsIn(kDeclared));
        if (!c.found) {
            EXPECT_THAT(found, testing::IsEmpty());
            continue;
        }
        EXPECT_THAT(found, testing::ElementsAre(testing::StartsWith(c.found)));
        // Declared as what it is, the same code passes.
        std::string right = kDeclared;
        for (const char* path : {"\"/claimLantern\", Request::GamesOwn", "\"/setMotto\", Request::GamesOwn",
                                 "\"/lanternBoard\", Request::GamesOwn"})
            if (const size_t at = right.find(path); at != std::string::npos)
                right.replace(right.find("GamesOwn", at), 8,
                              std::string_view(path).starts_with("\"/claim") ? "OwedGrant" : "Players");
        EXPECT_THAT(kindsThatDisagree(sources, declarationsIn(right)), testing::IsEmpty());
    }
}

// A newcomer's kind of request of its own, which no table of a tap's requests walks, is named where a tap sends one
// of it or its reply's goods reach the bag, with what to declare; the same requests declared the player's and a grant
// pass.
TEST(RequestKinds, ATapsRequestOfAKindOfItsOwnIsNamed) {
    std::vector<code_text::Source> sources = kBindings;
    sources.push_back({"ui/a/View.cpp",
                       std::string("void MottoView::init() {\n    onClick(\"btn_queDing\", [this] { sendMotto(); });\n"
                                   "    onClick(\"btn_lingQu\", [this] { claim(); });\n}\n"
                                   "void MottoView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").send(\n"
                                   "        [](const FormReply& reply) { KQDa::getGoodsToBackpack(1, 1); });\n}") +
                           kSendMotto});
    const auto declaredAs = [](const char* motto, const char* claim) {
        std::string declared = kDeclared;
        declared.replace(declared.find("GamesOwn", declared.find("/setMotto")), 8, motto);
        declared.replace(declared.find("GamesOwn", declared.find("/claimLantern")), 8, claim);
        return declarationsIn(declared);
    };
    EXPECT_THAT(kindsThatDisagree(sources, declaredAs("Gifts", "Gifts")),
                testing::UnorderedElementsAre(
                    testing::StartsWith("/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::Gifts, a kind "
                                        "whose requests no table of a tap's walks, and a tap sends it "
                                        "(src/ui/a/View.cpp:2 -> sendMotto): declare it Request::Players"),
                    testing::StartsWith("/claimLantern (src/ui/a/View.cpp: claim): declared Request::Gifts, a kind "
                                        "whose requests no table of a tap's walks, and a tap sends it"),
                    testing::StartsWith("/claimLantern (src/ui/a/View.cpp: claim): declared Request::Gifts, a kind "
                                        "whose requests no table of a tap's walks, and its reply's goods reach the "
                                        "bag")));
    EXPECT_THAT(kindsThatDisagree(sources, declaredAs("Players", "OwedGrant")), testing::IsEmpty());
}

// A request of the player's that a function sends without the spinner, by either way of the house, is named by that
// sender, so that the game's own read beside the player's tap is seen and listed; the tap's own send under the spinner
// passes, and so does the game's own request sent so.
TEST(RequestKinds, APlayersRequestSentWithoutTheSpinnerIsNamed) {
    const std::string menu =
        "void LanternMenu::badge() {\n    HttpManager::getInstance()->postJsonUnattended(online::apiAddress("
        "\"/lanternBoard\"), {}, fill);\n}\n"
        "void LanternMenu::rows() {\n    http->postJson(\"/lanternBoard\", nullptr, fill, host, {}, "
        "HttpManager::Wait::Unattended);\n}\n"
        "void LanternMenu::board() {\n    HttpManager::getInstance()->postJsonNew(online::apiAddress("
        "\"/lanternBoard\"), {}, fill);\n}";
    std::vector<code_text::Source> sources = kBindings;
    sources.push_back({"ui/a/Menu.cpp", menu});
    std::string players = kDeclared;
    players.replace(players.find("GamesOwn", players.find("\"/lanternBoard\"")), 8, "Players");
    EXPECT_THAT(kindsThatDisagree(sources, declarationsIn(players)),
                testing::ElementsAre(testing::StartsWith("/lanternBoard (src/ui/a/Menu.cpp: badge): declared "
                                                         "Request::Players, and it is sent without the spinner"),
                                     testing::StartsWith("/lanternBoard (src/ui/a/Menu.cpp: rows): declared "
                                                         "Request::Players, and it is sent without the spinner")));
    EXPECT_THAT(kindsThatDisagree(sources, declarationsIn(kDeclared)), testing::IsEmpty());
}

// A request whose path the code builds, of a constant, of a short name that a function of the folder puts its start
// before, handed on through another, or of pieces joined, is found as one written whole: a request of the player's so
// built and sent without the spinner is named by its sender, and so is a screen's read that a tap's row walks as the
// player's, whatever its kind. A short name whose path no row declares is no request.
TEST(RequestKinds, APathBuiltOfPiecesIsFoundAsOneWrittenWhole) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a constant",
         "constexpr char kLanternBoard[] = \"/lantern/board\";\n"
         "void LanternMenu::badge() {\n    http->postJsonUnattended(online::apiAddress(kLanternBoard), {}, fill);\n}"},
        {"a short name",
         "Address LanternData::addressOf(std::string_view name) {\n    return {host(), \"/lantern/\" + "
         "std::string(name)};\n}\nbool post(std::string_view name, HttpManager::Wait wait) {\n"
         "    const Address to = LanternData::addressOf(name);\n    return http->postJson(to.path, {}, fill, to.host, "
         "{}, wait);\n}\nvoid LanternMenu::badge() {\n    post(\"board\", HttpManager::Wait::Unattended);\n"
         "    post(\"lamps\", HttpManager::Wait::Unattended);\n}"},
        {"pieces joined",
         "const std::string kLanterns = \"/lantern\";\nvoid LanternMenu::badge() {\n"
         "    http->postJson(host() + kLanterns + \"/board\", nullptr, fill, host(), {}, "
         "HttpManager::Wait::Unattended);"
         "\n}"},
    };
    const std::string declared = std::string(kDeclared) + "{\"/lantern/board\", Request::Players},\n";
    std::string read = std::string(kDeclared) + "{\"/lantern/board\", Request::GamesOwn},\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<code_text::Source> sources = kBindings;
        sources.push_back({"ui/a/Menu.cpp", c.text});
        EXPECT_THAT(kindsThatDisagree(sources, declarationsIn(declared)),
                    testing::ElementsAre(testing::StartsWith("/lantern/board (src/ui/a/Menu.cpp: badge): declared "
                                                             "Request::Players, and it is sent without the spinner")));
        Declarations walked = declarationsIn(read);
        EXPECT_THAT(kindsThatDisagree(sources, walked), testing::IsEmpty());
        walked.tapRows = {"/lantern/board"};
        EXPECT_THAT(
            kindsThatDisagree(sources, walked),
            testing::ElementsAre(testing::StartsWith("/lantern/board (src/ui/a/Menu.cpp: badge): a tap's row "
                                                     "in kPlayersRequests, and it is sent without the spinner")));
    }
}

}  // namespace

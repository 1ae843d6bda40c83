#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"
#include "data/EndpointPaths.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "support/Paths.h"

// What a request is, the game's own, a request of the player's that may be refused, a grant that the service owes or
// one that it pays in its answer alone, is declared once, beside its path (src/data/EndpointPaths.h). These checks hold
// the declarations to the code on both sides and to the tables of the tests that walk each kind: a route of the service
// that no row declares, an endpoint with a number already taken or without its path, a grant declared owed that its
// route does not owe, and a request of a kind whose table has no row for it each fail by name, with what to add.

namespace {

using code_text::codeOf;

std::string readSource(const std::string& relative) {
    std::ifstream file(support::sourceDir() / relative);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The endpoints as `Endpoint.h` declares them, by name, with their numbers: a name without one takes the number after
/// the line above, as the language gives it.
std::vector<std::pair<std::string, int>> endpointsDeclaredIn(const std::string& text) {
    const std::string code = codeOf(text);
    const size_t open = code.find('{', code.find("enum class Endpoint")), close = code_text::closing(code, open);
    static const code_text::Regex entry(R"(\b([A-Za-z_]\w*)\s*(?:=\s*(\d+)\s*)?(,|$))");
    std::vector<std::pair<std::string, int>> found;
    int next = 0;
    const std::string body = code.substr(open + 1, close - open - 1);
    for (code_text::RegexIterator match(body.begin(), body.end(), entry), end; match != end; ++match) {
        const int number = (*match)[2].matched ? std::stoi((*match)[2]) : next;
        if ((*match)[1] != "EndOfSlots") found.emplace_back((*match)[1], number);
        next = number + 1;
    }
    return found;
}

/// The names of the endpoints that `EndpointPaths.h` gives a path.
std::set<std::string> endpointsWithAPathIn(const std::string& text) {
    static const code_text::Regex row(R"(\{Endpoint::(\w+),\s*")");
    std::set<std::string> named;
    const std::string code = text;
    for (code_text::RegexIterator match(code.begin(), code.end(), row), end; match != end; ++match)
        named.insert((*match)[1]);
    return named;
}

/// Every endpoint of the declarations that shares its number with another or has no path of its own, with what to do.
std::vector<std::string> endpointsOutOfTheirRecipe(const std::string& endpoints, const std::string& paths) {
    std::vector<std::string> found;
    std::map<int, std::string> byNumber;
    const std::set<std::string> withAPath = endpointsWithAPathIn(paths);
    for (const auto& [name, number] : endpointsDeclaredIn(endpoints)) {
        if (const auto [taken, fresh] = byNumber.emplace(number, name); !fresh)
            found.push_back("Endpoint::" + name + " has the number " + std::to_string(number) +
                            " of Endpoint::" + taken->second +
                            ", whose address its calls would take: give it the next free number, "
                            "above EndOfSlots");
        if (!withAPath.contains(name))
            found.push_back("Endpoint::" + name +
                            " has no path: write its row in kEndpointPaths "
                            "(src/data/EndpointPaths.h), in the order of the numbers, with its kind");
    }
    return found;
}

TEST(Endpoints, EachHasANumberAndAPathOfItsOwn) {
    const std::string endpoints = readSource("src/data/Endpoint.h");
    EXPECT_GT(endpointsDeclaredIn(endpoints).size(), 100u) << "the endpoints of src/data/Endpoint.h were not found";
    EXPECT_THAT(endpointsOutOfTheirRecipe(endpoints, readSource("src/data/EndpointPaths.h")), testing::IsEmpty());
}

// A newcomer's endpoint, declared with the number of the line above and no path, which the build lets through: it is
// found twice, for its number and for its path. An endpoint that follows without a number takes the next one.
TEST(Endpoints, ANumberTakenAndAPathLeftOutAreFound) {
    const std::string paths = "{Endpoint::A, \"/a\", Request::GamesOwn},\n{Endpoint::B, \"/b\", Request::Players},";
    EXPECT_THAT(endpointsOutOfTheirRecipe("enum class Endpoint {\n    A = 0,\n    B = 1,\n    EndOfSlots\n};", paths),
                testing::IsEmpty());
    EXPECT_THAT(endpointsOutOfTheirRecipe(
                    "enum class Endpoint {\n    A = 0,\n    B = 1,\n    C = 1,\n    EndOfSlots\n};", paths),
                testing::ElementsAre(testing::HasSubstr("Endpoint::C has the number 1 of Endpoint::B"),
                                     testing::HasSubstr("Endpoint::C has no path")));
    EXPECT_THAT(endpointsOutOfTheirRecipe("enum class Endpoint {\n    A = 1,\n    B,\n    C = 2,\n    EndOfSlots\n};",
                                          paths + "\n{Endpoint::C, \"/c\", Request::Players},"),
                testing::ElementsAre(testing::HasSubstr("Endpoint::C has the number 2 of Endpoint::B")));
}

/// What the registrar says of a route that it refuses as the service starts; empty where it takes it.
std::string refusalOf(const std::function<void(service::Routes&)>& registers) {
    service::Routes routes;
    try {
        registers(routes);
    } catch (const std::logic_error& refused) {
        return refused.what();
    }
    return {};
}

// Every route of the service is registered with the kind that its path is declared with, and the registrar refuses a
// newcomer's new one, which no row declares or which a row declares of another kind, as the service starts, with the
// line that registers it and what to write.
TEST(Requests, EveryRouteOfTheServiceIsDeclaredWithItsKind) {
    EXPECT_EQ(refusalOf(service::addFeatures), "");
    const auto answer = [](service::Call&) { return service::accepted({{"goods", 1}}); };
    const unsigned line = __LINE__ + 2;
    const std::string refused = refusalOf(
        [&](service::Routes& routes) { routes.addSigned(service::RouteKind::OwedGrant, "/claimLanternGift", answer); });
    EXPECT_THAT(refused, testing::StartsWith("/claimLanternGift ("));
    EXPECT_THAT(refused, testing::EndsWith("tests/core/RequestsTest.cpp:" + std::to_string(line) +
                                           "): declare what it is, beside its endpoint in kEndpointPaths or in "
                                           "kPostedPaths (src/data/EndpointPaths.h), with the kind that registers it, "
                                           "RouteKind::OwedGrant"));
    EXPECT_THAT(refusalOf([&](service::Routes& routes) {
                    routes.add(service::RouteKind::PaidInItsAnswer, "/getemailgoods", answer);
                }),
                testing::EndsWith(": registered as RouteKind::PaidInItsAnswer and declared RouteKind::OwedGrant in "
                                  "src/data/EndpointPaths.h: register it with the kind that it is declared with, or "
                                  "declare it with the kind that it is"));
    service::Routes routes;
    service::addFeatures(routes);
    EXPECT_GT(routes.table().size(), 150u);
    for (const service::Route& route : routes.table()) EXPECT_EQ(kindOfPath(route.path), route.kind) << route.path;
}

// The door of the routes whose token is an account id, which spares them the check of every token, takes the share
// service's three alone: a newcomer's route through it is refused as the service starts, with what to use instead.
TEST(Requests, OnlyTheShareServicesRoutesPassTheDoorOfAccountIds) {
    service::Routes routes;
    const auto answer = [](service::Call&) { return service::accepted(); };
    for (const char* path : {"/getmyactivity", "/lqactivity", "/shareresult"})
        EXPECT_NO_THROW(routes.addForAccountIds(*kindOfPath(path), path, answer)) << path;
    EXPECT_FALSE(routes.namesAnAccount("/lqactivity"));
    try {
        routes.addForAccountIds(service::RouteKind::OwedGrant, "/getemailgoods", answer);
        ADD_FAILURE() << "/getemailgoods passed the door of account ids";
    } catch (const std::logic_error& refused) {
        EXPECT_STREQ(refused.what(),
                     "/getemailgoods is no route of the share service, whose token is an account id: register it "
                     "with add or addSigned, so that a token that the service never gave is refused");
    }
    EXPECT_TRUE(routes.namesAnAccount("/getemailgoods"));
}

/// The calls of the service's ledger that book a grant as owed.
const code_text::Regex kOwes(R"(\b(oweGoods|owePieces)\s*\()");

/// The names that the code gives the service's call, by its type, whatever they are: a parameter or a local of type
/// `Call`, by value, reference or pointer (`const Call& c`, `service::Call* order`), and a name bound to one of those
/// (`auto& mine = c;`).
std::set<std::string> namesOfTheCall(const std::string& code) {
    std::set<std::string> names;
    if (!code_text::holdsWord(code, "Call")) return names;
    static const code_text::Regex declared(
        R"(\bCall\b\s*(?:const\s*)?[&*]*\s*(?:const\s*)?([A-Za-z_]\w*)\s*(?=[,)=;{]))");
    for (code_text::RegexIterator match(code.begin(), code.end(), declared), end; match != end; ++match)
        names.insert((*match)[1]);
    static const code_text::Regex bound(
        R"(\b(?:auto|Call)\s*(?:const\s*)?[&*]+\s*([A-Za-z_]\w*)\s*=\s*&?\s*(\w+)\s*;)");
    for (size_t before = 0; before != names.size();) {
        before = names.size();
        for (code_text::RegexIterator match(code.begin(), code.end(), bound), end; match != end; ++match)
            if (names.contains((*match)[2])) names.insert((*match)[1]);
    }
    return names;
}

/// The name of the object whose member is named at `place`, as `c` in `c.charge(5)` or `c->charge(5)`; empty where
/// no plain name stands before the member's access, as in `find(x)->second`.
std::string objectBefore(const std::string& code, size_t place) {
    size_t at = code.find_last_not_of(" \t\n", place == 0 ? 0 : place - 1);
    if (at == std::string::npos || place == 0) return {};
    if (code[at] == '>' && at > 0 && code[at - 1] == '-')
        --at;
    else if (code[at] != '.')
        return {};
    const size_t last = code.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
    if (at == 0 || last == std::string::npos || !code_text::isWordCharacter(code[last])) return {};
    size_t first = last;
    while (first > 0 && code_text::isWordCharacter(code[first - 1])) --first;
    return code.substr(first, last + 1 - first);
}

/// What `reaches` read of a function of the graph for one question: whether its body does what is asked, and the
/// functions that it calls, so that the routes that run it read it once.
struct ReadFunction {
    bool does;
    std::vector<const code_text::Defined*> calls;
};
using ReadFunctions = std::map<const code_text::Defined*, ReadFunction>;

/// Whether the code, written in `from`, or a function of the service that it runs, does what `does` finds: a function
/// that it calls by its name, as the graph of the service's calls resolves it (`code_text::CallGraph`): its file's own,
/// else those that other files define for every file, so that a name that several features define each for itself,
/// as `exchange`, is none of theirs and one that a feature defines for all, as `grant`, is followed there. A name
/// handed on, as `readsRecords(buyLantern, declined)`, is followed in its own file alone; a member's call, as
/// `.reset()` or `lamp.exchange()`, is no feature's, but for a member of the call itself, which is `Call`'s own: of an
/// object that the code declares a `Call`, whatever its name (`call.charge(price)`, `order.charge(price)`, a helper's
/// `c.charge(price)` of its `const Call& c`). What it reads of each function is kept in `read`, where one is handed,
/// for the next code asked the same.
bool reaches(const std::string& code, const code_text::Source& from, const code_text::CallGraph& graph,
             const std::function<bool(const std::string&)>& does, ReadFunctions* read = nullptr) {
    static const code_text::Regex call(R"(\b([A-Za-z_]\w*)\s*(?=\()|(?:^|[(,])\s*([A-Za-z_]\w*)\s*(?=[),]|$))");
    // The functions that a body calls, as the graph resolves them.
    const auto callsIn = [&](const std::string& body, const code_text::Source& source) {
        std::vector<const code_text::Defined*> calls;
        const std::set<std::string> theCall = namesOfTheCall(body);
        for (code_text::RegexIterator used(body.begin(), body.end(), call), end; used != end; ++used) {
            const bool called = (*used)[1].matched;
            const std::string name = called ? (*used)[1] : (*used)[2];
            const size_t place = used->position(called ? 1 : 2);
            const size_t before = body.find_last_not_of(" \t\n", place == 0 ? 0 : place - 1);
            const bool onAnObject =
                place > 0 && before != std::string::npos &&
                (body[before] == '.' || (body[before] == '>' && before > 0 && body[before - 1] == '-'));
            std::vector<const code_text::Defined*> runs;
            if (onAnObject) {
                if (!theCall.contains(objectBefore(body, place))) continue;
                for (const code_text::Defined& function : graph.functions())
                    if (function.name == name && function.owner == "Call") runs.push_back(&function);
            } else {
                // The namespace or the class that the call names, as `lanterns` of `lanterns::grant(...)`.
                const std::string qualifier = code_text::qualifierAt(body, before);
                runs = graph.callees(name, qualifier, source);
                if (!called) std::erase_if(runs, [&](const code_text::Defined* f) { return f->source != &source; });
            }
            calls.insert(calls.end(), runs.begin(), runs.end());
        }
        return calls;
    };
    ReadFunctions own;
    ReadFunctions& known = read ? *read : own;
    const auto readOf = [&](const code_text::Defined* function) -> const ReadFunction& {
        auto [of, fresh] = known.try_emplace(function);
        if (fresh) {
            const std::string body = graph.withTextsOf(*function->source)
                                         .substr(function->parameters, function->close - function->parameters);
            of->second = {does(body), callsIn(body, *function->source)};
        }
        return of->second;
    };
    if (does(code)) return true;
    std::vector<const code_text::Defined*> next = callsIn(code, from);
    std::set<const code_text::Defined*> seen;
    for (size_t at = 0; at < next.size(); ++at) {
        if (!seen.insert(next[at]).second) continue;
        const ReadFunction& function = readOf(next[at]);
        if (function.does) return true;
        next.insert(next.end(), function.calls.begin(), function.calls.end());
    }
    return false;
}

/// Whether the code, or a function of the service that it runs, books a grant as owed.
bool owes(const std::string& code, const code_text::Source& from, const code_text::CallGraph& graph,
          ReadFunctions* read = nullptr) {
    return reaches(
        code, from, graph, [](const std::string& body) { return std::regex_search(body, kOwes); }, read);
}

/// The names of the parameters whose bracket opens at `bracket` of the code, in their order.
std::vector<std::string> parametersAt(const std::string& code, size_t bracket) {
    static const code_text::Regex last(R"(([A-Za-z_]\w*)\s*(?:\[\s*\])?\s*$)");
    std::vector<std::string> names;
    for (std::string parameter : code_text::argumentsAt(code, bracket)) {
        parameter = parameter.substr(0, parameter.find('='));
        std::smatch name;
        names.push_back(std::regex_search(parameter, name, last) ? name[1].str() : std::string());
    }
    return names;
}

/// What the service registers for a path: where, its kind as the registration names it, and the handler as it is
/// written.
struct Handler {
    const code_text::Source* source;
    std::string file;
    size_t line;
    std::string kind;
    std::string code;
    /// "features/Claims.cpp:12", the line that registers it.
    std::string place() const { return file + ":" + std::to_string(line); }
};

/// A registration read in a source: its arguments as written, where they stand, and through how many helpers that
/// hand them on it was reached.
struct Registration {
    const code_text::Source* source;
    size_t at;
    std::vector<std::string> arguments;
    int depth;
};

/// The values of a path as the code writes it at `at` of `source`: a text, a constant of its file or of another
/// (`constexpr std::string_view kFilePath = "/replayfile/"`, `std::string(kFilePath)`), a name that a loop takes over
/// texts (`for (const std::string prefix : {"/ranksys", ""})`), or pieces of those joined by `+`; none where a piece is
/// none of them.
std::vector<std::string> valuesOf(const std::string& written, const code_text::Source& source, size_t at,
                                  const std::vector<code_text::Source>& sources) {
    std::vector<std::string> values = {""};
    std::vector<std::string> pieces(1);
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '"' && (i == 0 || written[i - 1] != '\\')) quoted = !quoted;
        if (!quoted) depth += code_text::nesting(c);
        if (c == '+' && depth == 0 && !quoted)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    static const code_text::Regex text(R"re(^\s*"([^"]*)"\s*$)re");
    static const code_text::Regex converted(R"(^\s*std::string(?:_view)?\s*[({]\s*(\w+)\s*[)}]\s*$)");
    static const code_text::Regex name(R"(^\s*(\w+)\s*$)");
    const std::string before = source.text.substr(0, at);
    for (const std::string& piece : pieces) {
        std::vector<std::string> choices;
        std::smatch found;
        if (std::regex_match(piece, found, text)) {
            choices.push_back(found[1]);
        } else if (std::regex_match(piece, found, converted) || std::regex_match(piece, found, name)) {
            const std::string named = found[1];
            // The loop nearest before the place that takes the name over a list of texts.
            const code_text::Regex loop("for\\s*\\(\\s*(?:const\\s+)?[\\w:]+\\s*[*&]?\\s*" + named +
                                        "\\s*:\\s*\\{([^{}]*)\\}\\s*\\)");
            std::string listed;
            for (code_text::RegexIterator match(before.begin(), before.end(), loop), end; match != end; ++match)
                listed = (*match)[1];
            static const code_text::Regex each(R"re("([^"]*)")re");
            for (code_text::RegexIterator match(listed.begin(), listed.end(), each), end; match != end; ++match)
                choices.push_back((*match)[1]);
            // A constant of the text, of its own file first.
            const code_text::Regex constant("\\b" + named + R"re(\s*(?:\[\s*\])?\s*(?:=|\{)\s*"([^"]*)"\s*\}?\s*;)re");
            for (const code_text::Source* of : {&source, static_cast<const code_text::Source*>(nullptr)}) {
                if (!choices.empty()) break;
                for (const code_text::Source& other : sources) {
                    if (of && &other != of) continue;
                    if (std::smatch value; std::regex_search(other.text, value, constant)) {
                        choices.push_back(value[1]);
                        break;
                    }
                }
            }
        }
        if (choices.empty()) return {};
        std::vector<std::string> joined;
        for (const std::string& value : values)
            for (const std::string& choice : choices) joined.push_back(value + choice);
        values = std::move(joined);
    }
    return values;
}

/// The text with each whole word `word` in it replaced by `by`.
std::string withWordReplaced(const std::string& text, const std::string& word, const std::string& by) {
    if (word.empty()) return text;
    std::string replaced;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
        const size_t after = at + word.size();
        if ((at > 0 && code_text::isWordCharacter(text[at - 1])) ||
            (after < text.size() && code_text::isWordCharacter(text[after])))
            continue;
        replaced += text.substr(from, at - from) + by;
        from = after;
    }
    return replaced + text.substr(from);
}

/// What the service registers for each path, wherever it is registered: a call of the registrar (`add`, `addSigned`,
/// `addForAccountIds`) on a `Routes` of any name, with its kind, its path and its handler; where the path, the kind
/// or the handler is a parameter of the function or the named lambda that makes the call (`void claim(Routes& r,
/// const char* path, Routes::Handler h)`), each call that runs that helper as the graph of the service's calls
/// resolves it registers what it hands on, to three helpers deep: a call of a helper of its own file, else of one
/// that another file lets it call, and of a lambda of its own file. So a helper that two features each define for
/// themselves under one name registers each one's own routes. The graph holds the lambdas (`CallGraph(sources,
/// true)`). The line is the one that writes the path.
std::map<std::string, Handler> handlersOf(const code_text::CallGraph& graph) {
    static const code_text::Regex registrar(R"((?:\.|->)\s*(add|addSigned|addForAccountIds)\s*\()");
    static const code_text::Regex kind(R"(^(?:service::)?(?:RouteKind|Request)::(\w+)$)");
    constexpr int kHelpersDeep = 3;
    const std::vector<code_text::Source>& sources = graph.sources();
    std::vector<Registration> pending;
    for (const code_text::Source& source : sources) {
        const std::string& code = graph.codeOf(source);
        for (code_text::RegexIterator match(code.begin(), code.end(), registrar), end; match != end; ++match) {
            const size_t open = match->position() + match->length() - 1;
            std::vector<std::string> arguments = code_text::argumentsAt(code, open, graph.withTextsOf(source));
            if (arguments.size() >= 3) pending.push_back({&source, open, std::move(arguments), 0});
        }
    }
    std::map<std::string, Handler> handlers;
    for (size_t at = 0; at < pending.size(); ++at) {
        const Registration registration = pending[at];
        // A parameter of the helper that holds the call is what each call of the helper hands it.
        const code_text::Defined* helper = graph.functionAt(*registration.source, registration.at, true);
        const std::vector<std::string> parameters =
            helper ? parametersAt(graph.codeOf(*helper->source), helper->parameters) : std::vector<std::string>{};
        const auto handsOn = [&](const std::string& argument) {
            return std::ranges::any_of(parameters, [&](const std::string& parameter) {
                return !parameter.empty() && code_text::holdsWord(argument, parameter);
            });
        };
        if (helper && std::ranges::any_of(registration.arguments, handsOn)) {
            if (registration.depth == kHelpersDeep) continue;
            const code_text::Regex called("\\b" + helper->name + "\\s*\\(");
            for (const code_text::Source& other : sources) {
                const std::string& code = graph.codeOf(other);
                if ((helper->lambda && &other != helper->source) || !code_text::holdsWord(code, helper->name)) continue;
                for (code_text::RegexIterator match(code.begin(), code.end(), called), end; match != end; ++match) {
                    const size_t bracket = match->position() + match->length() - 1;
                    const size_t before =
                        code.find_last_not_of(" \t\n", match->position() == 0 ? 0 : match->position() - 1);
                    // Its own definition, or a declaration after its type.
                    if ((&other == helper->source && bracket == helper->parameters) ||
                        (before != std::string::npos &&
                         (code_text::isWordCharacter(code[before]) || code[before] == '&')))
                        continue;
                    // The namespace or the class that the call names, as `lanterns` of `lanterns::serve(...)`.
                    const std::string qualifier = code_text::qualifierAt(code, before);
                    const std::vector<const code_text::Defined*> runs =
                        graph.callees(helper->name, qualifier, other, false, true);
                    if (std::ranges::find(runs, helper) == runs.end()) continue;
                    const std::vector<std::string> given =
                        code_text::argumentsAt(code, bracket, graph.withTextsOf(other));
                    if (given.size() < parameters.size()) continue;
                    Registration next{&other, bracket, registration.arguments, registration.depth + 1};
                    for (std::string& argument : next.arguments)
                        for (size_t parameter = 0; parameter < parameters.size(); ++parameter)
                            argument = withWordReplaced(argument, parameters[parameter], given[parameter]);
                    pending.push_back(std::move(next));
                }
            }
            continue;
        }
        std::smatch declared;
        if (!std::regex_match(registration.arguments[0], declared, kind)) continue;
        for (const std::string& path :
             valuesOf(registration.arguments[1], *registration.source, registration.at, sources))
            handlers.try_emplace(path, Handler{registration.source, registration.source->relative,
                                               code_text::lineOf(registration.source->text, registration.at),
                                               declared[1], registration.arguments[2]});
    }
    return handlers;
}

std::string kindName(service::RouteKind kind) {
    switch (kind) {
        case service::RouteKind::GamesOwn: return "GamesOwn";
        case service::RouteKind::Players: return "Players";
        case service::RouteKind::OwedGrant: return "OwedGrant";
        case service::RouteKind::PaidInItsAnswer: return "PaidInItsAnswer";
    }
    return std::to_string(static_cast<int>(kind));
}

/// Every route of the registrar's table that the checks of the code do not read where it is registered, or read with
/// another kind, with what to write.
std::vector<std::string> routesNotRead(const std::vector<service::Route>& table,
                                       const std::map<std::string, Handler>& handlers) {
    std::vector<std::string> found;
    for (const service::Route& route : table) {
        const auto handler = handlers.find(route.path);
        if (handler == handlers.end())
            found.push_back(route.path + " (" + route.file + ":" + std::to_string(route.line) +
                            "): registered where the checks of the code cannot read what it runs: register it with "
                            "routes.add or routes.addSigned, its kind, its path as a text or a constant of the file, "
                            "and its handler, in the feature's add function or a helper that it calls with them");
        else if (handler->second.kind != kindName(route.kind))
            found.push_back(route.path + " (tools/service/" + handler->second.place() + "): registered as " +
                            handler->second.kind + " where the service registers it as " + kindName(route.kind) +
                            ": the checks read another registration than the one the service makes");
    }
    return found;
}

/// Every path declared an owed grant whose route books nothing as owed, with what to do.
std::vector<std::string> owedGrantsNotOwed(const std::vector<code_text::Source>& sources,
                                           const std::vector<std::string>& owedPaths) {
    const code_text::CallGraph graph(sources, true);
    const auto handlers = handlersOf(graph);
    ReadFunctions read;
    std::vector<std::string> found;
    for (const std::string& path : owedPaths) {
        const auto handler = handlers.find(path);
        if (handler == handlers.end())
            found.push_back(path + ": declared a grant that the service owes, and no route of the service serves it");
        else if (!owes(handler->second.code, *handler->second.source, graph, &read))
            found.push_back(path + " (tools/service/" + handler->second.place() +
                            "): declared a grant that the service owes, and its route owes nothing: book its goods "
                            "with oweGoods or owePieces, which a receipt fetches, or declare it paid in its answer "
                            "alone (Request::PaidInItsAnswer) with its reason in kPaidInItsAnswer");
    }
    return found;
}

std::vector<std::string> declaredOf(Request kind) {
    std::vector<std::string> paths;
    for (const EndpointPath& row : kEndpointPaths)
        if (row.kind == kind && std::ranges::find(paths, row.path) == paths.end()) paths.emplace_back(row.path);
    for (const PostedPath& row : kPostedPaths)
        if (row.kind == kind) paths.emplace_back(row.path);
    return paths;
}

/// The registrar's table of the service's routes, as the service starts.
std::vector<service::Route> tableOfTheService() {
    service::Routes routes;
    service::addFeatures(routes);
    return routes.table();
}

/// The paths of the routes of a kind, as the registrar's table has them, and those declared of it that it lacks.
std::vector<std::string> pathsOf(const std::vector<service::Route>& table, Request kind) {
    std::vector<std::string> paths;
    for (const service::Route& route : table)
        if (route.kind == kind) paths.push_back(route.path);
    for (const std::string& path : declaredOf(kind))
        if (std::ranges::find(paths, path) == paths.end()) paths.push_back(path);
    return paths;
}

// What the checks of the service's code read of a route is what the registrar holds: every route that the service
// registers is read where it is registered, with the kind that it registers.
TEST(Requests, EveryRouteIsReadWhereItIsRegistered) {
    const std::vector<service::Route> table = tableOfTheService();
    const std::vector<code_text::Source> sources = code_text::sourcesIn("tools/service");
    const auto handlers = handlersOf(code_text::CallGraph(sources, true));
    EXPECT_EQ(handlers.size(), table.size());
    EXPECT_THAT(routesNotRead(table, handlers), testing::IsEmpty());
}

TEST(Requests, EveryOwedGrantIsOwedByItsRoute) {
    const std::vector<std::string> owed = pathsOf(tableOfTheService(), Request::OwedGrant);
    EXPECT_GT(owed.size(), 15u);
    EXPECT_THAT(owedGrantsNotOwed(code_text::sourcesIn("tools/service"), owed), testing::IsEmpty());
}

// A newcomer's claim whose route answers with its goods and owes nothing is found, whether its handler is named or
// written in place, and whatever owes in a function that merely shares a name with what it calls; one that owes them
// through a helper of its file, or of another, passes, even where another feature defines a helper of that name for
// itself, or another namespace one that the call does not name.
TEST(Requests, AGrantDeclaredOwedThatItsRouteDoesNotOweIsFound) {
    const std::vector<code_text::Source> sources = {
        {"features/Ledger.cpp", "void book(Json& account, int id) {\n    oweGoods(account, id, 1);\n}"},
        {"features/Claims.cpp",
         "Reply claimPaid(Call& call) {\n    return accepted({{\"goods\", goodsOf(call)}});\n}\n"
         "void give(Json& account, const Json& goods) {\n    owePieces(account, 1, 2);\n}\n"
         "Reply claimOwed(Call& call) {\n    give(call.account(), goodsOf(call));\n    return accepted();\n}\n"
         "void addClaims(Routes& routes) {\n    routes.add(RouteKind::OwedGrant, \"/paid\", claimPaid);\n"
         "    routes.addSigned(RouteKind::OwedGrant, \"/inPlace\", [](Call& call) { return accepted({{\"goods\", 1}}); "
         "});\n"
         "    routes.add(RouteKind::OwedGrant, \"/owed\", claimOwed);\n"
         "    routes.add(RouteKind::OwedGrant, \"/booked\", [](Call& call) { book(call.account(), 1); return "
         "accepted(); });\n"
         "    routes.add(RouteKind::OwedGrant, \"/listed\", [](Call& call) {\n        call.account()[\"seen\"] = 1;\n"
         "        return accepted({{\"goods\", exchange(1)}});\n    });\n}"},
        // What shares a name with what the route calls, and is not what it runs: a function named as the call's
        // member, and a helper that two features define, each for itself, one of which owes.
        {"features/Accounts.cpp", "void account(Json& account) {\n    oweGoods(account, 1, 1);\n}"},
        {"features/Shop.cpp", "namespace {\nJson exchange(int id) {\n    return Json::array();\n}\n}"},
        {"features/Fair.cpp",
         "namespace {\nJson exchange(int id) {\n    owePieces(fair, id, 1);\n    return {};\n}\n}"},
        // A member of the call that owes, on a call named otherwise.
        {"Call.cpp", "void Call::reward(int id) {\n    oweGoods(account(), id, 1);\n}"},
        // A helper that one feature defines for itself and another for every feature, which owes, and one of a
        // namespace that the call names.
        {"features/Gifts.cpp", "namespace {\nvoid grant(Json& account, int id) {\n    account[\"seen\"] = id;\n}\n}"},
        {"features/Grants.cpp",
         "void grant(Json& account, int id) {\n    oweGoods(account, id, 1);\n}\n"
         "namespace lanterns {\nvoid light(Json& account) {\n    owePieces(account, 1, 1);\n}\n}"},
        {"features/Lamps.cpp", "namespace lamps {\nvoid light(Json& account) {\n    account[\"lit\"] = 1;\n}\n}"},
        {"features/Rewards.cpp",
         "void addRewards(Routes& routes) {\n"
         "    routes.add(RouteKind::OwedGrant, \"/rewarded\", [](Call& c) { c.reward(1); return accepted(); });\n"
         "    routes.add(RouteKind::OwedGrant, \"/granted\", [](Call& c) { grant(c.account(), 1); return accepted(); "
         "});\n"
         "    routes.add(RouteKind::OwedGrant, \"/lit\", [](Call& c) { lanterns::light(c.account()); return "
         "accepted(); });\n"
         "    routes.add(RouteKind::OwedGrant, \"/lamp\", [](Call& c) { lamps::light(c.account()); return accepted(); "
         "});\n}"}};
    EXPECT_THAT(owedGrantsNotOwed(sources, {"/paid", "/inPlace", "/owed", "/booked", "/listed", "/rewarded", "/granted",
                                            "/lit", "/lamp", "/unserved"}),
                testing::ElementsAre(testing::StartsWith("/paid (tools/service/features/Claims.cpp:12)"),
                                     testing::StartsWith("/inPlace (tools/service/features/Claims.cpp:13)"),
                                     testing::StartsWith("/listed (tools/service/features/Claims.cpp:16)"),
                                     testing::StartsWith("/lamp (tools/service/features/Rewards.cpp:5)"),
                                     testing::StartsWith("/unserved: declared")));
}

/// The paths of a table of a test, `.path = "..."` in each of its rows.
std::set<std::string> pathsOfTable(const std::string& text, const std::string& table) {
    const std::string code = codeOf(text);
    const code_text::Regex declared("\\b" + table + R"(\[\]\s*=\s*\{)");
    std::smatch found;
    std::set<std::string> paths;
    if (!std::regex_search(code, found, declared)) return paths;
    const size_t open = found.position() + found.length() - 1, close = code_text::closing(code, open);
    static const code_text::Regex path(R"re(\.path\s*=\s*"([^"]+)")re");
    const std::string rows = text.substr(open, close - open);
    for (code_text::RegexIterator match(rows.begin(), rows.end(), path), end; match != end; ++match)
        paths.insert((*match)[1]);
    return paths;
}

/// A kind of request, and the table of a test that walks each request of it.
struct Walked {
    Request kind;
    const char* file;
    const char* table;
    const char* row;
    /// The requests of the kind declared before the table walked every one, each with the reason that it has no row
    /// yet. The list only shrinks: a request that gets its row leaves it.
    std::map<std::string, std::string, std::less<>> notYet;
};

/// Every request of the kind that the table has no row for, and every request of `notYet` that has one since.
std::vector<std::string> unwalked(const Walked& walked, const std::set<std::string>& rows) {
    std::vector<std::string> found;
    for (const std::string& path : declaredOf(walked.kind)) {
        if (rows.contains(path)) {
            if (walked.notYet.contains(path))
                found.push_back(path + " has its row in " + walked.table + ": it leaves the list of those without");
        } else if (!walked.notYet.contains(path)) {
            found.push_back(path + ": no row of " + std::string(walked.table) + " (" + walked.file +
                            ") walks it: add " + walked.row);
        }
    }
    for (const auto& [path, why] : walked.notYet)
        if (kindOfPath(path) != walked.kind) found.push_back(path + " is listed without a row, and is of another kind");
    return found;
}

/// Why a request declared before the tables walked every one has no row yet.
constexpr const char* kLogin =
    "the login form and the account checks, which EveryStartAnswer and the login tests meet with every answer";
constexpr const char* kPurchase =
    "a step of a purchase, whose goods the ledger counts and which EveryScreen holds to the service's ledger";
constexpr const char* kCloud = "the cloud's saves and replays, whose refusals the cloud's own tests tell";
constexpr const char* kHiddenBuy =
    "the older world boss's buy of a try, whose button its screen hides as it is built and never shows again";
constexpr const char* kShowcase = "a change of the profile's showcase, which no screen of everyScreen opens";
constexpr const char* kStoreActivity =
    "the claim of an activity of the store's list, whose store no button of any variant opens: the scene hub's message "
    "and the older battle's menu bar have no sender, and only a battle's script or an egg offer, which the sample has "
    "none of, opens it; StoreTest's ActivityClaimTest plays its every answer on the store opened in place";
constexpr const char* kStoreReceipt =
    "the older store's receipt of the gold mall's goods bought, whose store no button of any variant opens; "
    "StoreTest's StoreAnswersTest plays its every answer on the store opened in place";
constexpr const char* kTestAddress =
    "the rankings' test address, the route of the same path under /ranksys, which has its row";

const Walked kOwedGrants{
    Request::OwedGrant,
    "tests/ui/GrantAnswersTest.cpp",
    "kRoads",
    "its road: the screen's steps from the story's menu, the tap that claims and what it brings ('Add a grant road')",
    {}};
const Walked kPlayersRequests{
    Request::Players,
    "tests/ui/EveryRequestAnswerTest.cpp",
    "kPlayersRequests",
    "its row: the screen of everyScreen, the steps to where it is offered and the tap that sends it ('Add a request "
    "that may be refused')",
    {
        {"/Login2017", kLogin},
        {"/tpLogin", kLogin},
        {"/1.1/requestSmsCode", kLogin},
        {"/2019/bscheck", kLogin},
        {"/2019/channelidcard", kLogin},
        {"/quitLoginDevice", kLogin},
        {"/createpay", kPurchase},
        {"/recordpayinfo2017", kPurchase},
        {"/buydiscountitem", kPurchase},
        {"/buyAndSendPayGiftReward", kPurchase},
        {"/createUserPopGiftBuyLog", kPurchase},
        {"/updateUserPopGiftGoldBuyLog", kPurchase},
        {"/checkuserlimitgift", kPurchase},
        {"/reduceUserXiguoGold", kPurchase},
        {"/Upload", kCloud},
        {"/cloudsave/download", kCloud},
        {"/cloudsave/uploadNotCheck", kCloud},
        {"/cloudsave/uploadWarVideo", kCloud},
        {"/cloudsave/downloadWarVideo", kCloud},
        {"/userGameDownload", kCloud},
        {"/downloadsavefile/", kCloud},
        {"/uploadreplay", kCloud},
        {"/uploadsavefile", kCloud},
        {"/worldboss/buyNum", kHiddenBuy},
        {"/avatar/changeAvatar", kShowcase},
        {"/board/changeBoard", kShowcase},
        {"/board/addboardman", kShowcase},
        {"/board/addboard", kShowcase},
        {"/lqactivity", kStoreActivity},
        {"/checkItem", kStoreReceipt},
        {"/setUserInfo", kTestAddress},
        {"/lbInfo", kTestAddress},
        {"/lbInfoNew", kTestAddress},
    }};

TEST(Requests, EveryOwedGrantHasItsRoadInGrantAnswers) {
    EXPECT_THAT(unwalked(kOwedGrants, pathsOfTable(readSource(kOwedGrants.file), kOwedGrants.table)),
                testing::IsEmpty());
}

TEST(Requests, EveryRequestOfThePlayersHasItsRowInEveryRefusalTold) {
    EXPECT_THAT(unwalked(kPlayersRequests, pathsOfTable(readSource(kPlayersRequests.file), kPlayersRequests.table)),
                testing::IsEmpty());
}

// A newcomer's grant, declared owed, whose road nobody wrote, is named with the table and what its row holds; the
// table's rows are read as they are written, and a path listed as still without a row leaves the list once it has one.
TEST(Requests, ARequestThatNoRowWalksIsNamed) {
    const std::string table =
        "const Road kRoads[] = {\n    {.name = \"Mail\",\n     .path = \"/getemailgoods\",\n"
        "     .reach = \"tap btn_youJian\"},\n};\nconst char* other = {.path = \"/userDrawTen\"};";
    EXPECT_EQ(pathsOfTable(table, "kRoads"), std::set<std::string>{"/getemailgoods"});
    Walked walked = kOwedGrants;
    const std::vector<std::string> found = unwalked(walked, {"/getemailgoods"});
    EXPECT_THAT(found, testing::Contains(testing::StartsWith("/userDrawTen: no row of kRoads")));
    EXPECT_THAT(found, testing::Not(testing::Contains(testing::StartsWith("/getemailgoods"))));
    walked.notYet = {{"/getemailgoods", "a reason"}};
    EXPECT_THAT(unwalked(walked, {"/getemailgoods"}),
                testing::Contains(testing::StartsWith("/getemailgoods has its row in kRoads")));
    // A request of the player's, whose refusal no row tells.
    EXPECT_THAT(unwalked(kPlayersRequests, {}),
                testing::Contains(testing::StartsWith("/ranksys/setUserInfo: no row of kPlayersRequests")));
}

// The requests that the game sends of its own accord never hold the player's taps, and are told of by no word: a
// request of the player's or a grant listed among them would be walked as neither.
TEST(Requests, EveryUnattendedRequestIsTheGamesOwn) {
    const std::string text = readSource("tests/ui/EveryRequestAnswerTest.cpp");
    const size_t open = text.find('{', text.find("kUnattended = {"));
    ASSERT_NE(open, std::string::npos);
    const std::string listed = text.substr(open, code_text::closing(codeOf(text), open) - open);
    static const code_text::Regex path(R"re("(/[^"]+)")re");
    std::vector<std::string> found;
    int paths = 0;
    for (code_text::RegexIterator match(listed.begin(), listed.end(), path), end; match != end; ++match, ++paths)
        if (kindOfPath((*match)[1].str()) != Request::GamesOwn)
            found.push_back((*match)[1].str() + ": listed in kUnattended, and not declared the game's own");
    EXPECT_GE(paths, 5);
    EXPECT_THAT(found, testing::IsEmpty());
}

/// What the spends of the service's sources are made of beyond a body's own code: the constants below zero
/// (`constexpr int64_t kCost = -5;`, `kPrice * -1`, of any file), and the tills, the functions that hand an amount of
/// their parameters to the ledger's count (`void till(Account account, int64_t amount) { addGold(account, amount); }`),
/// each with the place of that parameter, or to another till.
struct SpendsMadeOf {
    std::set<std::string, std::less<>> belowZero;
    std::map<std::string, size_t, std::less<>> tills;
};

/// An amount with a minus: `-price`, `tickets - price`, `price * -1`, `paid ? -price : 0`, or negated by the standard
/// functor (`std::negate<int64_t>()(price)`).
const code_text::Regex kMinus(R"(-(?![->=])|\bnegate\b)");

/// Whether the code takes yuanbao or goods from the account: the ledger's count of either handed an amount below zero,
/// as `addGold(account, -price)`, `addGold(account, tickets - price)` or `addGold(account, kCost)` of a constant below
/// zero, itself or through a till (`made.tills`) that hands it on.
bool takesFromTheAccount(const std::string& code, const SpendsMadeOf& made = {}) {
    // An amount with a minus, a constant below zero; or a local that one such made, `const int64_t cost = -price;`.
    const auto below = [&](const std::string& amount) {
        static const code_text::Regex name(R"(^\s*(?:\w+::)*([A-Za-z_]\w*)\s*$)");
        if (std::regex_search(amount, kMinus)) return true;
        std::smatch local;
        if (!std::regex_match(amount, local, name)) return false;
        if (made.belowZero.contains(local[1].str())) return true;
        const code_text::Regex madeOf("\\b" + local[1].str() + R"(\s*(?:=|\{|\()\s*([^;]*))");
        for (code_text::RegexIterator each(code.begin(), code.end(), madeOf), end; each != end; ++each)
            if (std::regex_search((*each)[1].first, (*each)[1].second, kMinus)) return true;
        return false;
    };
    static const code_text::Regex counted(R"(\b(addGold|addSpecialGoods)\s*\()");
    for (code_text::RegexIterator match(code.begin(), code.end(), counted), end; match != end; ++match) {
        const std::vector<std::string> arguments =
            code_text::argumentsAt(code, match->position() + match->length() - 1);
        if (!arguments.empty() && below(arguments.back())) return true;
    }
    for (const auto& [till, place] : made.tills) {
        if (!code_text::holdsWord(code, till)) continue;
        for (const auto& [at, open] : code_text::callsNamed(code, {till})) {
            const std::vector<std::string> arguments = code_text::argumentsAt(code, open);
            if (place < arguments.size() && below(arguments[place])) return true;
        }
    }
    // The gold or the special goods written by hand, as `account["gold"] = gold - price` or `-= price`.
    static const code_text::Regex byHand(
        R"re(\[\s*"(?:gold|specialGoods)"\s*\](?:\s*\[[^\]]*\])*\s*(-=|=(?!=)([^;]*)))re");
    for (code_text::RegexIterator match(code.begin(), code.end(), byHand), end; match != end; ++match)
        if ((*match)[1] == "-=" || below((*match)[2])) return true;
    return false;
}

/// The constants below zero and the tills of the sources, the tills found again through those found until no more
/// are.
SpendsMadeOf spendsMadeOf(const code_text::CallGraph& graph) {
    SpendsMadeOf made;
    // A constant whose value is made with a minus, as `-5`, `kPrice * -1` or `0 - kPrice`.
    static const code_text::Regex constant(R"(\b(k\w+)\s*(?:=|\{)([^;,{}]*))");
    for (const code_text::Source& source : graph.sources()) {
        const std::string& code = graph.codeOf(source);
        for (code_text::RegexIterator match(code.begin(), code.end(), constant), end; match != end; ++match)
            if (std::regex_search((*match)[2].first, (*match)[2].second, kMinus)) made.belowZero.insert((*match)[1]);
    }
    std::set<std::string, std::less<>> counts = {"addGold", "addSpecialGoods"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const code_text::Defined& function : graph.functions()) {
            if (made.tills.contains(function.name) || counts.contains(function.name)) continue;
            const std::string& code = graph.codeOf(*function.source);
            const std::string body = code.substr(function.open, function.close - function.open);
            const std::vector<std::string> parameters = parametersAt(code, function.parameters);
            for (const auto& [at, open] : code_text::callsNamed(body, counts)) {
                const std::string called = body.substr(at, body.find_first_of(" \t\n(", at) - at);
                const std::vector<std::string> arguments = code_text::argumentsAt(body, open);
                const size_t amount =
                    made.tills.contains(called) ? made.tills.find(called)->second : arguments.size() - 1;
                if (arguments.empty() || amount >= arguments.size()) continue;
                static const code_text::Regex name(R"(^\s*([A-Za-z_]\w*)\s*$)");
                std::smatch handed;
                if (!std::regex_match(arguments[amount], handed, name)) continue;
                if (const auto parameter = std::ranges::find(parameters, handed[1].str());
                    parameter != parameters.end()) {
                    made.tills.emplace(function.name, parameter - parameters.begin());
                    counts.insert(function.name);
                    grew = true;
                    break;
                }
            }
        }
    }
    return made;
}

/// The routes of the service that take yuanbao or goods from the caller's account, by path, with their file: what
/// their handlers do, or a function of the service that they call: of their own file, or one that they call and that
/// one other file alone defines (a name that several features define, as `exchange`, is each one's own, and a member's
/// call, as `.reset()`, is no feature's).
std::map<std::string, std::string> spendersIn(const std::vector<code_text::Source>& sources) {
    const code_text::CallGraph graph(sources, true);
    const SpendsMadeOf made = spendsMadeOf(graph);
    const auto spends = [&](const std::string& code) { return takesFromTheAccount(code, made); };
    std::map<std::string, std::string> spenders;
    ReadFunctions read;
    for (const auto& [path, handler] : handlersOf(graph))
        if (reaches(handler.code, *handler.source, graph, spends, &read)) spenders[path] = handler.place();
    return spenders;
}

/// The paths of the rows of the table of purchases, the third text of each, as `{"Name", "Screen", "/path", ...}`.
std::set<std::string> pathsOfPurchases(const std::string& text) {
    const std::string code = codeOf(text);
    const size_t open = code.find('{', code.find("kPurchases[] = {"));
    std::set<std::string> paths;
    if (open == std::string::npos) return paths;
    static const code_text::Regex row(R"re(\{\s*"[^"]*",\s*"[^"]*",\s*"(/[^"]*)")re");
    const std::string rows = text.substr(open, code_text::closing(code, open) - open);
    for (code_text::RegexIterator match(rows.begin(), rows.end(), row), end; match != end; ++match)
        paths.insert((*match)[1]);
    return paths;
}

constexpr const char* kPurchasesFile = "tests/ui/shop/YuanbaoPurchasesTest.cpp";

/// Every route that takes from the account and that no row of the purchases walks, every route listed without a row
/// that has one since or takes nothing, with what to do.
std::vector<std::string> unwalkedSpends(const std::map<std::string, std::string>& spenders,
                                        const std::set<std::string>& rows,
                                        const std::map<std::string, std::string, std::less<>>& notYet) {
    std::vector<std::string> found;
    for (const auto& [path, place] : spenders) {
        if (rows.contains(path)) {
            if (notYet.contains(path)) found.push_back(path + " has its row in kPurchases: it leaves the list");
        } else if (!notYet.contains(path)) {
            found.push_back(path + " (tools/service/" + place +
                            "): takes yuanbao or goods from the account, and no row of kPurchases (" + kPurchasesFile +
                            ") walks it: add its road, the screen, the steps to the tap that buys and the word that "
                            "tells a purchase that may have gone through");
        }
    }
    for (const auto& [path, why] : notYet)
        if (!spenders.contains(path)) found.push_back(path + " is listed without a row, and takes nothing");
    return found;
}

constexpr const char* kStageStart =
    "a stage's start, whose entry the service counts, which EveryRefusalTold walks as a request of the player's";
/// The routes that take from the account and that the purchases walked by the one rule of purchases have no row for,
/// each with why. The list only shrinks.
const std::map<std::string, std::string, std::less<>> kSpendsWithoutARow = {
    {"/recordpayinfo2017",
     "an order paid in the platform's coins, a step of a payment, which the payments' tests walk"},
    {"/sweepUserGKReward2024",
     "the challenge's sweep, paid with its tokens, an owed grant whose road GrantAnswers walks"},
    {"/userstartgkinfo", kStageStart},
    {"/userStartGKInfo2024", kStageStart},
    {"/worldboss/buyNum", kHiddenBuy},
};

TEST(Requests, EverySpendHasItsRowAmongThePurchases) {
    const std::map<std::string, std::string> spenders = spendersIn(code_text::sourcesIn("tools/service"));
    EXPECT_GT(spenders.size(), 15u);
    EXPECT_THAT(unwalkedSpends(spenders, pathsOfPurchases(readSource(kPurchasesFile)), kSpendsWithoutARow),
                testing::IsEmpty());
}

// A spend of the service's whose row a newcomer took off the purchases is named, with what to add; so is one that a
// newcomer's route makes through a helper of its file or of the one other file that defines it. A route that grants,
// or whose object's member shares a spender's name, takes nothing. Only what the row's removal adds is read here, so
// that a newcomer's spend without its row is named by the check of the purchases alone.
TEST(Requests, ASpendThatNoRowWalksIsNamed) {
    const std::map<std::string, std::string> spenders = spendersIn(code_text::sourcesIn("tools/service"));
    const std::string table = readSource(kPurchasesFile);
    const std::set<std::string> rows = pathsOfPurchases(table);
    ASSERT_TRUE(rows.contains("/resetTower"));
    std::set<std::string> shorter = rows;
    shorter.erase("/resetTower");
    std::vector<std::string> added = unwalkedSpends(spenders, shorter, kSpendsWithoutARow);
    std::erase_if(added, [&, already = unwalkedSpends(spenders, rows, kSpendsWithoutARow)](const std::string& fault) {
        return std::ranges::find(already, fault) != already.end();
    });
    EXPECT_THAT(added,
                testing::ElementsAre(testing::AllOf(
                    testing::StartsWith("/resetTower (tools/service/features/Tower.cpp:"),
                    testing::HasSubstr("): takes yuanbao or goods from the account, and no row of kPurchases"))));

    const std::vector<code_text::Source> sources = {
        {"features/Lanterns.cpp",
         "void charge(Json& account, int64_t price) {\n    addGold(account, -price);\n}\n"
         "Reply buyLantern(Call& call) {\n    charge(call.account(), 5);\n    return accepted();\n}\n"
         "Reply giveLantern(Call& call) {\n    addGold(call.account(), 5);\n    return accepted();\n}\n"
         "Reply lightLantern(Call& call) {\n    payForLight(call.account());\n    lamp.exchange();\n"
         "    return accepted();\n}\n"
         "void addLanterns(Routes& routes) {\n    routes.add(RouteKind::Players, \"/buyLantern\", "
         "readsRecords(buyLantern, declined));\n"
         "    routes.add(RouteKind::Players, \"/giveLantern\", giveLantern);\n    routes.addSigned(RouteKind::Players, "
         "\"/lightLantern\", lightLantern);\n}"},
        {"features/Lamps.cpp", "void payForLight(Json& account) {\n    addSpecialGoods(account, kOil, 2 - 3);\n}"},
        {"features/Shop.cpp", "void exchange(Json& account) {\n    addGold(account, -1);\n}"},
        {"features/Fair.cpp", "void exchange(Json& account) {\n    addGold(account, -2);\n}"},
    };
    EXPECT_THAT(spendersIn(sources), testing::ElementsAre(testing::Key("/buyLantern"), testing::Key("/lightLantern")));
    EXPECT_THAT(unwalkedSpends(spendersIn(sources), {"/buyLantern"}, {{"/giveLantern", "a reason"}}),
                testing::ElementsAre(testing::StartsWith("/lightLantern (tools/service/features/Lanterns.cpp:20)"),
                                     testing::StartsWith("/giveLantern is listed without a row, and takes nothing")));
}

/// A till of another feature's, which takes the account and the amount, and spends it where the amount is below
/// zero.
constexpr const char* kTill = "void till(Account account, int64_t amount) {\n    addGold(account, amount);\n}\n";

// Each way a newcomer may write a spend is found as one, with the line that registers its route, and so is named by the
// purchases' check; the same route that grants, or that charges an object that is not the call, takes nothing. The
// call is known by its type, whatever its name: in the handler, or in a helper that it hands the call to.
TEST(Requests, ASpendWrittenInAnyShapeIsFound) {
    const struct {
        const char* name;
        const char* body;
        bool spends;
        const char* parameter = "Call& call";
        /// What the feature's file holds above the route.
        const char* above = "";
    } cases[] = {
        {"the gold written by hand", "Json& account = call.account();\n    account[\"gold\"] = gold(account) - 5;",
         true},
        {"the special goods written by hand", "call.account()[\"specialGoods\"][\"100001\"] -= 2;", true},
        {"a price times minus one", "addGold(call.account(), price * -1);", true},
        {"a local made below zero", "const int64_t cost = -price;\n    addGold(call.account(), cost);", true},
        {"a conditional amount", "addSpecialGoods(call.account(), kOil, paid ? -price : 0);", true},
        {"a member of the call", "call.charge(5);", true},
        {"the gold granted by hand", "call.account()[\"gold\"] = 100;", false},
        {"a grant of a row's amount", "addGold(call.account(), row->amount * 2);", false},
        {"a charge of another object", "lamp.charge(5);", false},
        {"a member of the call named otherwise", "order.charge(5);", true, "Call& order"},
        {"a member of the call by a pointer", "Call* paying = &order;\n    paying->charge(5);", true, "Call& order"},
        {"a member of the call in a helper that names it otherwise", "chargeFor(call);", true},
        {"a member of another object named as the call", "Lamp& call = lamps.front();\n    call.charge(5);", false,
         "Call& order"},
        {"a constant below zero", "addGold(call.account(), kLanternCost);", true, "Call& call",
         "constexpr int64_t kLanternCost = -5;\n"},
        {"a constant below zero of another file", "addGold(call.account(), kWickCost);", true},
        {"a constant made below zero by a product", "addGold(call.account(), kLanternCost);", true, "Call& call",
         "constexpr int64_t kLanternPrice = 5;\nconstexpr int64_t kLanternCost = kLanternPrice * -1;\n"},
        {"a constant made below zero by a difference", "addGold(call.account(), kLanternCost);", true, "Call& call",
         "constexpr int64_t kLanternCost = 0 - 5;\n"},
        {"an amount negated", "addGold(call.account(), std::negate<int64_t>()(price));", true},
        {"an amount negated by a functor without its type", "addGold(call.account(), std::negate{}(price));", true},
        {"a till that takes the account and the amount", "till(call.account(), -5);", true, "Call& call", kTill},
        {"a till of the special goods", "spendTokens(call.account(), kOil, -2);", true, "Call& call",
         "void spendTokens(Account account, int id, int64_t count) {\n    addSpecialGoods(account, id, count);\n}\n"},
        {"a till handed on to a till", "pay(call.account(), 5 - 7);", true, "Call& call",
         "void pay(Account paying, int64_t price) {\n    till(paying, price);\n}\n"},
        {"a till that grants", "till(call.account(), 5);", false, "Call& call", kTill},
        {"a constant above zero", "addGold(call.account(), kLanternGift);", false, "Call& call",
         "constexpr int64_t kLanternGift = 5;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<code_text::Source> sources = {
            {"Call.cpp", "void Call::charge(int64_t price) const {\n    addGold(account(), -price);\n}"},
            {"features/Wicks.cpp", "constexpr int64_t kWickCost = -3;\n" + std::string(kTill)},
            {"features/Lanterns.cpp",
             c.above + std::string("void chargeFor(const service::Call& c) {\n    c.charge(5);\n}\n") +
                 std::string("Reply buyLantern(") + c.parameter + ") {\n    " + c.body +
                 "\n    return accepted();\n}\nvoid addLanterns(Routes& routes) {\n"
                 "    routes.add(RouteKind::Players, \"/buyLantern\", buyLantern);\n}"},
        };
        const std::vector<std::string> found = unwalkedSpends(spendersIn(sources), {}, {});
        if (c.spends)
            EXPECT_THAT(found,
                        testing::ElementsAre(testing::StartsWith(
                            "/buyLantern (tools/service/features/Lanterns.cpp:" +
                            std::to_string(code_text::lineOf(sources[2].text, sources[2].text.find("routes.add"))) +
                            "): takes yuanbao or goods from the account, and no row of kPurchases")));
        else
            EXPECT_THAT(found, testing::IsEmpty());
        // With its row among the purchases, the same route passes.
        EXPECT_THAT(unwalkedSpends(spendersIn(sources), {"/buyLantern"}, {}), testing::IsEmpty());
    }
}

// A newcomer's routes registered by a helper of the feature, a function or a lambda, on a `Routes` of another name,
// with a path that is a constant of the file or made in a loop, are read as those written in place are: a grant so
// registered that owes passes, and one that owes nothing and a purchase so registered are named with the line that
// registers them. A route whose registration the checks cannot read at all is named by the registrar's table, with its
// line.
TEST(Requests, ARouteRegisteredByAHelperOrUnderAConstantIsRead) {
    const std::vector<code_text::Source> sources = {
        {"features/Lanterns.cpp",
         "namespace {\nconstexpr char kClaimPath[] = \"/claimLantern\";\n"
         "constexpr std::string_view kBuyPath = \"/buyLantern\";\n"
         "Reply claim(Call& call) {\n    oweGoods(call.account(), 1, 1);\n    return accepted();\n}\n"
         "Reply light(Call& call) {\n    return accepted({{\"goods\", 1}});\n}\n"
         "Reply buy(Call& call) {\n    addGold(call.account(), -5);\n    return accepted();\n}\n"
         "void serve(Routes& lamps, RouteKind kind, const std::string& path, Routes::Handler handler) {\n"
         "    lamps.addSigned(kind, path, readsRecords(handler, declined));\n}\n}  // namespace\n"
         "void addLanterns(Routes& mine) {\n    serve(mine, RouteKind::OwedGrant, kClaimPath, claim);\n"
         "    serve(mine, RouteKind::OwedGrant, \"/lightLantern\", light);\n"
         "    mine.add(RouteKind::Players, std::string(kBuyPath), buy);\n"
         "    for (const std::string prefix : {\"/old\", \"\"})\n"
         "        mine.add(RouteKind::GamesOwn, prefix + \"/lookLantern\", light);\n"
         "    const auto sell = [&](const char* path) { mine.addSigned(RouteKind::Players, path, buy); };\n"
         "    sell(\"/sellLantern\");\n}"}};
    const auto handlers = handlersOf(code_text::CallGraph(sources, true));
    EXPECT_THAT(handlers, testing::ElementsAre(testing::Key("/buyLantern"), testing::Key("/claimLantern"),
                                               testing::Key("/lightLantern"), testing::Key("/lookLantern"),
                                               testing::Key("/old/lookLantern"), testing::Key("/sellLantern")));
    EXPECT_EQ(handlers.at("/claimLantern").place(), "features/Lanterns.cpp:20");
    EXPECT_EQ(handlers.at("/claimLantern").kind, "OwedGrant");
    EXPECT_EQ(handlers.at("/claimLantern").code, "readsRecords(claim, declined)");
    EXPECT_THAT(owedGrantsNotOwed(sources, {"/claimLantern", "/lightLantern"}),
                testing::ElementsAre(testing::StartsWith(
                    "/lightLantern (tools/service/features/Lanterns.cpp:21): declared a grant that the service owes, "
                    "and its route owes nothing")));
    EXPECT_THAT(
        unwalkedSpends(spendersIn(sources), {}, {}),
        testing::ElementsAre(
            testing::StartsWith(
                "/buyLantern (tools/service/features/Lanterns.cpp:22): takes yuanbao or goods from the account"),
            testing::StartsWith(
                "/sellLantern (tools/service/features/Lanterns.cpp:26): takes yuanbao or goods from the "
                "account")));
    EXPECT_THAT(
        routesNotRead({{"/claimLantern", Request::OwedGrant, "tools/service/features/Lanterns.cpp", 11},
                       {"/fromATable", Request::OwedGrant, "tools/service/features/Lanterns.cpp", 11},
                       {"/buyLantern", Request::GamesOwn, "tools/service/features/Lanterns.cpp", 22}},
                      handlers),
        testing::ElementsAre(
            testing::StartsWith("/fromATable (tools/service/features/Lanterns.cpp:11): registered where the checks of "
                                "the code cannot read what it runs"),
            testing::StartsWith("/buyLantern (tools/service/features/Lanterns.cpp:22): registered as Players where "
                                "the service registers it as GamesOwn")));
}

// A newcomer's grant registered through a helper of its feature, whose name another feature also gives a helper of its
// own, one that registers a grant that owes: the call runs its own file's helper, as the language resolves it, so the
// route that owes nothing is named with its line and what to write, where the other feature's helper made it seem to
// owe. The same route registered through its own helper that owes passes, and so does the other feature's.
TEST(Requests, ARouteRegisteredByAHelperWhoseNameAnotherFeatureSharesIsReadThroughItsOwn) {
    const std::string plain = "    routes.addSigned(RouteKind::OwedGrant, path, handler);\n";
    const std::string owing =
        "    routes.addSigned(RouteKind::OwedGrant, path, [handler](Call& call) {\n"
        "        owePieces(call.account(), 1, 1);\n        return handler(call);\n    });\n";
    const auto sourcesWith = [](const std::string& lanternsGrant) {
        return std::vector<code_text::Source>{
            {"features/Fair.cpp",
             "namespace {\nvoid grant(Routes& routes, const char* path, Routes::Handler handler) {\n"
             "    routes.add(RouteKind::OwedGrant, path, [handler](Call& call) {\n"
             "        oweGoods(call.account(), 1, 1);\n        return handler(call);\n    });\n}\n"
             "Reply claimStall(Call& call) {\n    return accepted();\n}\n}  // namespace\n"
             "void addFair(Routes& routes) {\n    grant(routes, \"/claimStall\", claimStall);\n}"},
            {"features/Lanterns.cpp",
             "namespace {\nvoid grant(Routes& routes, const char* path, Routes::Handler handler) {\n" + lanternsGrant +
                 "}\nReply claimLantern(Call& call) {\n    return accepted({{\"goods\", 1}});\n}\n}  // namespace\n"
                 "void addLanterns(Routes& routes) {\n    grant(routes, \"/claimLantern\", claimLantern);\n}"}};
    };
    const std::vector<code_text::Source> sources = sourcesWith(plain);
    EXPECT_THAT(owedGrantsNotOwed(sources, {"/claimStall", "/claimLantern"}),
                testing::ElementsAre(testing::StartsWith(
                    "/claimLantern (tools/service/features/Lanterns.cpp:10): declared a grant that the service owes, "
                    "and its route owes nothing: book its goods with oweGoods or owePieces")));
    const auto handlers = handlersOf(code_text::CallGraph(sources, true));
    EXPECT_EQ(handlers.at("/claimLantern").code, "claimLantern");
    EXPECT_EQ(handlers.at("/claimStall").place(), "features/Fair.cpp:13");
    EXPECT_THAT(owedGrantsNotOwed(sourcesWith(owing), {"/claimStall", "/claimLantern"}), testing::IsEmpty());
}

/// Every member of an account that the service's code names by its text, or by a constant of its text, and that has
/// no record in `records`, with its place and what to do: a member of `account`, `account()` or a name bound to one
/// (`Json& mine = call.account();`), whatever the call or the branch that reaches it, as
/// `if (call.field("colour") == "red") account["redLanterns"] = 1;`, which no walk of the routes may send. A member's
/// name handed to a helper that names the account's member by its parameter (`account[name]`, `account.find(name)`),
/// or hands it on to one that does, is named where it is handed, whatever the helper is called: each that the call
/// runs as the graph of the service's calls resolves it (`code_text::CallGraph`), its own file's, else every one that
/// another file lets it call, and a lambda that its file binds to a name.
std::vector<std::string> membersWithoutARecord(const std::vector<code_text::Source>& sources,
                                               const std::set<std::string, std::less<>>& records) {
    static const code_text::Regex constant(R"re(\b(k\w+)\s*(?:\[\s*\])?\s*=\s*"(\w+)"\s*;)re");
    // A name bound to the account, by `Json&` or `auto&`, from the call, the store, a checked form or another name.
    static const code_text::Regex bound(
        R"(\b(?:const\s+)?(?:Json|auto)\s*&\s*(\w+)\s*=\s*\*?\s*(?:\w+\s*(?:\.|->)\s*)*)"
        R"((?:account|otherAccount|checkedPlayer|checkedBuyer)\s*(?:\([^;()]*(?:\([^;()]*\)[^;()]*)*\))?\s*;)");
    // Each source with its texts, where members are read, and the graph of their calls, whose code without them is
    // where brackets and names are: the functions that it knows, and the lambdas that each file binds to a name, which
    // only their own file calls.
    const code_text::CallGraph graph(sources, true);
    std::vector<std::string> read;
    std::map<std::string, std::string> constants;
    for (const code_text::Source& source : sources) {
        read.push_back(code_text::codeWithTextsOf(source.text));
        const std::string& code = read.back();
        for (code_text::RegexIterator match(code.begin(), code.end(), constant), end; match != end; ++match)
            constants.emplace((*match)[1], (*match)[2]);
    }
    // The functions of a source that hold the place, the innermost first, and the names of their parameters.
    const auto holding = [&](const code_text::Source& source, size_t at) {
        std::vector<const code_text::Defined*> within;
        for (const code_text::Defined& function : graph.functions())
            if (function.source == &source && function.open < at && at < function.close) within.push_back(&function);
        std::ranges::sort(within, std::greater<>(), &code_text::Defined::open);
        return within;
    };
    std::map<const code_text::Defined*, std::vector<std::string>> parametersRead;
    const auto parametersOf = [&](const code_text::Defined* function) -> const std::vector<std::string>& {
        auto [read, made] = parametersRead.try_emplace(function);
        if (made) read->second = parametersAt(graph.codeOf(*function->source), function->parameters);
        return read->second;
    };
    // The member that an argument names: a text, or a constant of one.
    const auto memberNamed = [&](const std::string& argument) -> std::optional<std::string> {
        static const code_text::Regex named(R"re(^(?:"(\w+)"|(?:\w+::)?(k\w+))$)re");
        std::smatch match;
        if (!std::regex_match(argument, match, named)) return std::nullopt;
        if (match[1].matched) return match[1].str();
        const auto found = constants.find(match[2]);
        return found == constants.end() ? std::nullopt : std::optional(found->second);
    };
    const auto noRecord = [](const std::string& place, const std::string& name, const std::string& how) {
        return "tools/service/" + place + ": the account's \"" + name + "\" has no record" + how +
               ": give it a Record of its own, defined in tools/service/AccountRecords.cpp (which puts it in "
               "accountRecords) and declared in tools/service/AccountRecords.h, its member, what it keeps in the "
               "player's words and the shape that the service writes it in, and reach it through the registry's "
               "accessors (recordOf, recordToChange, "
               "numberRecordOf, setRecord), so that a hand-edited one is refused in words";
    };
    std::vector<std::string> found;
    // The helpers that name a member of the account by a parameter, with the parameters' places.
    std::map<const code_text::Defined*, std::set<size_t>> keeping;
    for (size_t source = 0; source < sources.size(); ++source) {
        const std::string& code = read[source];
        std::string names = "account";
        for (code_text::RegexIterator match(code.begin(), code.end(), bound), end; match != end; ++match)
            names += "|" + (*match)[1].str();
        const code_text::Regex member(
            R"(\b(?:)" + names +
            R"re()\s*(?:\(\s*\))?\s*(?:\[\s*|\.\s*(?:value|find|contains|at|emplace|try_emplace|erase)\s*\(\s*)("\w+"|(?:\w+::)?[A-Za-z_]\w*)\s*[\],)])re");
        // A change of the whole account, whose members no check reads by their names.
        const code_text::Regex whole(
            R"(\b()" + names + R"()\s*(?:\(\s*\))?\s*\.\s*(update|insert|merge_patch|push_back|emplace_back)\s*\()");
        for (code_text::RegexIterator match(code.begin(), code.end(), whole), end; match != end; ++match)
            found.push_back(
                "tools/service/" + sources[source].relative + ":" +
                std::to_string(code_text::lineOf(code, match->position())) + ": the account is changed by " +
                (*match)[1].str() + "." + (*match)[2].str() +
                "(...), whose members no check reads: write each member through its Record, as "
                "recordToChange(account, kLanterns) or setRecord(account, kLanterns, ...), a Record of its own "
                "defined in tools/service/AccountRecords.cpp, which puts it in accountRecords, its member, what "
                "it keeps in the player's words and the shape that the service writes it in");
        // A member chosen by a condition, in the subscript itself or in a name given one of two texts
        // (`const char* kept = paid ? "lanterns" : "candles";`): each text is a member that the account may be given.
        static const code_text::Regex chosen(R"re(\b(\w+)\s*=\s*[^;?]*\?\s*"\w+"\s*:\s*"\w+"\s*;)re");
        std::string choices = "(?!)";
        for (code_text::RegexIterator match(code.begin(), code.end(), chosen), end; match != end; ++match)
            choices += "|\\b" + (*match)[1].str() + "\\b";
        const code_text::Regex conditional(R"(\b(?:)" + names +
                                           R"()\s*(?:\(\s*\))?\s*\[\s*((?:[^\[\];]*\?[^\[\];]*:[^\[\];]*)|)" + choices +
                                           R"()\s*\])");
        for (code_text::RegexIterator match(code.begin(), code.end(), conditional), end; match != end; ++match) {
            std::string texts = (*match)[1];
            if (texts.find('?') == std::string::npos) {
                const code_text::Regex of(R"(\b)" + texts + R"(\s*=\s*([^;]*);)");
                std::smatch given;
                if (std::regex_search(code, given, of)) texts = given[1];
            }
            static const code_text::Regex branches(R"re(\?\s*"(\w+)"\s*:\s*"(\w+)")re");
            std::smatch each;
            if (!std::regex_search(texts, each, branches)) continue;
            for (const std::string& name : {each[1].str(), each[2].str()})
                if (!records.contains(name))
                    found.push_back(noRecord(
                        sources[source].relative + ":" + std::to_string(code_text::lineOf(code, match->position())),
                        name, ""));
        }
        for (code_text::RegexIterator match(code.begin(), code.end(), member), end; match != end; ++match) {
            const std::string argument = (*match)[1];
            if (const std::optional<std::string> name = memberNamed(argument)) {
                if (!records.contains(*name))
                    found.push_back(noRecord(
                        sources[source].relative + ":" + std::to_string(code_text::lineOf(code, match->position())),
                        *name, ""));
                continue;
            }
            for (const code_text::Defined* within : holding(sources[source], match->position())) {
                const std::vector<std::string>& parameters = parametersOf(within);
                if (const auto named = std::ranges::find(parameters, argument); named != parameters.end()) {
                    keeping[within].insert(named - parameters.begin());
                    break;
                }
            }
        }
        // A member chosen by a field of another object (`account[kind.idKey]`), whose text no check reads: each member
        // that it may name is one that the account may be given. A record's own member (`kLanterns.member`) has its
        // row, and the store's own files read the rows whole as they load them.
        const code_text::Regex byAField(
            R"(\b(?:)" + names +
            R"()\s*(?:\(\s*\))?\s*(?:\[\s*|\.\s*(?:value|find|contains|at|emplace|try_emplace|erase)\s*\(\s*))"
            R"(((?:\w+::)?[A-Za-z_]\w*\s*(?:\.|->)\s*([A-Za-z_]\w*))\s*[\],)])");
        for (code_text::RegexIterator match(code.begin(), code.end(), byAField), end; match != end; ++match)
            if ((*match)[2] != "member" && !sources[source].relative.starts_with("Store"))
                found.push_back("tools/service/" + sources[source].relative + ":" +
                                std::to_string(code_text::lineOf(code, match->position())) +
                                ": the account's member is chosen by " + (*match)[1].str() +
                                ", whose text no check reads: give each member that it may name a Record of its own "
                                "defined in tools/service/AccountRecords.cpp, which puts it in accountRecords, and "
                                "choose the Record in its place (setNumberRecord(account, *kind.record, id))");
    }
    // The helpers that a call by the name runs, as the graph resolves it; on an object, a member alone.
    const auto reached = [&](size_t source, const std::string& name, const std::string& qualifier, bool onAnObject) {
        std::vector<const code_text::Defined*> runs = graph.callees(name, qualifier, sources[source], false, true);
        if (onAnObject) std::erase_if(runs, [](const code_text::Defined* function) { return function->owner.empty(); });
        return runs;
    };
    // Each call of a keeping helper: a member named there is found, and a parameter of the helper that holds the call
    // handed on makes that helper keeping too, until no more are.
    std::vector<std::string> handed;
    for (bool grew = true; grew;) {
        grew = false;
        handed.clear();
        std::set<std::string> names;
        for (const auto& [helper, places] : keeping) names.insert(helper->name);
        if (names.empty()) break;
        std::string alternatives;
        for (const std::string& name : names) alternatives += (alternatives.empty() ? "" : "|") + name;
        const code_text::Regex called(R"((?:\b(\w+)\s*::\s*)?\b()" + alternatives + R"()\s*\()");
        for (size_t source = 0; source < sources.size() && !grew; ++source) {
            const std::string &code = graph.codeOf(sources[source]), &withTexts = read[source];
            for (code_text::RegexIterator match(code.begin(), code.end(), called), end; match != end; ++match) {
                const size_t bracket = match->position() + match->length() - 1;
                if (std::ranges::any_of(graph.functions(), [&](const code_text::Defined& function) {
                        return function.source == &sources[source] && function.parameters == bracket;
                    }))
                    continue;
                const size_t at = match->position(2), before = code.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
                const bool onAnObject = !(*match)[1].matched && at > 0 && before != std::string::npos &&
                                        (code[before] == '.' || (code[before] == '>' && code[before - 1] == '-'));
                const std::vector<std::string> arguments = code_text::argumentsAt(code, bracket, withTexts);
                for (const code_text::Defined* helper : reached(source, (*match)[2], (*match)[1], onAnObject)) {
                    const auto places = keeping.find(helper);
                    if (places == keeping.end()) continue;
                    for (const size_t place : places->second) {
                        if (place >= arguments.size()) continue;
                        if (const std::optional<std::string> name = memberNamed(arguments[place])) {
                            const std::string fault = noRecord(
                                sources[source].relative + ":" + std::to_string(code_text::lineOf(code, at)), *name,
                                ", handed to " + (*match)[2].str() + ", which names the account's member by it");
                            if (!records.contains(*name) && std::ranges::find(handed, fault) == handed.end())
                                handed.push_back(fault);
                            continue;
                        }
                        for (const code_text::Defined* within : holding(sources[source], at)) {
                            const std::vector<std::string>& parameters = parametersOf(within);
                            if (const auto named = std::ranges::find(parameters, arguments[place]);
                                named != parameters.end()) {
                                grew |= keeping[within].insert(named - parameters.begin()).second;
                                break;
                            }
                        }
                    }
                }
            }
        }
    }
    found.insert(found.end(), handed.begin(), handed.end());
    return found;
}

std::set<std::string, std::less<>> membersOfTheRecords() {
    std::set<std::string, std::less<>> members;
    for (const service::Record* record : service::accountRecords()) members.insert(record->member);
    return members;
}

/// The places of the service's code, outside its door (`addGold` in tools/service/Purchases.cpp), that write the
/// account's gold or what it spent by hand: a subscript of either, by its text or by a constant of its text, on any
/// name, as in a helper that takes the account under another (`wallet["gold"] = goldOf(wallet) - price`), or a change
/// of either by its name (`emplace`, `at`, `erase`). What reads it by `value` or `goldOf` changes nothing.
std::vector<std::string> goldWrittenByHand(const std::vector<code_text::Source>& sources) {
    static const code_text::Regex constant(R"re(\b(k\w+)\s*(?:\[\s*\])?\s*=\s*"(gold|goldSpent)"\s*;)re");
    std::set<std::string> names = {"\"gold\"", "\"goldSpent\""};
    for (const auto& [relative, text] : sources) {
        const std::string code = code_text::codeWithTextsOf(text);
        for (code_text::RegexIterator match(code.begin(), code.end(), constant), end; match != end; ++match)
            names.insert((*match)[1]);
    }
    std::string alternatives;
    for (const std::string& name : names) alternatives += (alternatives.empty() ? "" : "|") + name;
    const code_text::Regex written(R"re((?:\[\s*|\.\s*(?:emplace|try_emplace|at|erase)\s*\(\s*)(?:\w+::)?()re" +
                                   alternatives + R"re()\s*[\],)])re");
    std::vector<std::string> found;
    for (const auto& [relative, text] : sources) {
        if (relative == "Purchases.cpp") continue;
        const std::string code = code_text::codeWithTextsOf(text);
        for (code_text::RegexIterator match(code.begin(), code.end(), written), end; match != end; ++match)
            found.push_back("tools/service/" + relative + ":" +
                            std::to_string(code_text::lineOf(code, match->position())) + ": the account's " +
                            (*match)[1].str() +
                            " is written by hand: read it with goldOf and change it with addGold "
                            "(tools/service/Ledger.h) alone, the door that counts what is spent, and give a route "
                            "that takes it its row in kPurchases (tests/ui/shop/YuanbaoPurchasesTest.cpp)");
    }
    return found;
}

TEST(Requests, TheAccountsGoldChangesThroughItsDoorAlone) {
    EXPECT_THAT(goldWrittenByHand(code_text::sourcesIn("tools/service")), testing::IsEmpty());
}

// A newcomer's purchase that writes the gold by hand is named with its line and what to write, in a helper that
// takes the account under another name, by a constant, or by a change of the member by its name; the same through
// the door, a read of it, and a reply that names the gold, pass.
TEST(Requests, GoldWrittenByHandIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"features/Lanterns.cpp",
         "constexpr const char* kSpent = \"goldSpent\";\n"
         "void pay(Json& wallet, int64_t price) {\n    wallet[\"gold\"] = goldOf(wallet) - price;\n}\n"
         "Reply buyLantern(Call& call) {\n    Json& account = call.account();\n"
         "    pay(account, 5);\n    account[kSpent] = 5;\n    account.emplace(\"gold\", 1);\n"
         "    addGold(account, -5);\n    const int64_t left = account.value(\"gold\", 0);\n"
         "    return accepted({{\"gold\", goldOf(account)}, {\"left\", left}});\n}"},
        {"Purchases.cpp",
         "void addGold(Json& account, int64_t amount) {\n    account[\"gold\"] = goldOf(account) + amount;\n}"},
    };
    const auto named = [](int line, const std::string& what) {
        return testing::StartsWith("tools/service/features/Lanterns.cpp:" + std::to_string(line) + ": the account's " +
                                   what + " is written by hand: read it with goldOf and change it with addGold");
    };
    EXPECT_THAT(goldWrittenByHand(sources),
                testing::ElementsAre(named(3, "\"gold\""), named(8, "kSpent"), named(9, "\"gold\"")));
}

// A newcomer's member written through another name of the account, bound by `auto&` or from a checked form, added by
// `emplace`, or chosen by a condition on a field's value, in the subscript or in a name given one of two texts, is
// named with its line as one without its record; a change of the whole account by `update`, and a member chosen by a
// field of another object, as the showcase's were (`account[kind.idKey]`), are named with what to write instead. The
// same members with their rows pass, and so does a record reached through the registry or by its own member; `update`
// and the field are named still.
TEST(Requests, AMemberAddedByAnotherWayIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"features/Lanterns.cpp",
         "Reply light(Call& call) {\n    auto& mine = call.account();\n"
         "    if (call.field(\"colour\") == \"red\") mine[\"redLanterns\"] = 1;\n"
         "    Json& buyer = checkedBuyer(call);\n    buyer[\"lanternDays\"] = 2;\n"
         "    call.account().emplace(\"lanternLog\", Json::array());\n"
         "    mine.update({{\"lanternWick\", true}});\n"
         "    account[call.field(\"colour\") == \"red\" ? \"redWicks\" : \"blueWicks\"] = 1;\n"
         "    const char* kept = call.number(\"day\") > 3 ? \"lanternNights\" : \"lanternDays\";\n"
         "    account[kept] = 1;\n    account[kind.idKey] = id;\n    mine[kLanternLog.member] = 2;\n"
         "    setNumberRecord(account, *kind.record, id);\n    return accepted();\n}"}};
    const auto noRecord = [](int line, const std::string& name) {
        return testing::StartsWith("tools/service/features/Lanterns.cpp:" + std::to_string(line) +
                                   ": the account's \"" + name + "\" has no record: give it a Record of its own");
    };
    const auto update = testing::StartsWith(
        "tools/service/features/Lanterns.cpp:7: the account is changed by mine.update(...), whose members no check "
        "reads: write each member through its Record");
    const auto byAField = testing::StartsWith(
        "tools/service/features/Lanterns.cpp:11: the account's member is chosen by kind.idKey, whose text no check "
        "reads: give each member that it may name a Record of its own");
    EXPECT_THAT(
        membersWithoutARecord(sources, {"gold"}),
        testing::UnorderedElementsAre(noRecord(3, "redLanterns"), noRecord(5, "lanternDays"), noRecord(6, "lanternLog"),
                                      update, noRecord(8, "redWicks"), noRecord(8, "blueWicks"),
                                      noRecord(10, "lanternNights"), noRecord(10, "lanternDays"), byAField));
    EXPECT_THAT(membersWithoutARecord(sources, {"redLanterns", "lanternDays", "lanternLog", "lanternWick", "redWicks",
                                                "blueWicks", "lanternNights"}),
                testing::ElementsAre(update, byAField));
}

/// The file that defines every record of an account, where each definition puts the record in `accountRecords`.
constexpr const char* kRecordsTable = "AccountRecords.cpp";

/// What a record defined outside the records' table is told to write.
std::string outsideTheTable(const std::string& place, const std::string& record) {
    return place + ": the record " + record + " is defined outside the records' table: define it in tools/service/" +
           kRecordsTable +
           ", where its definition gives it its place in accountRecords, and declare it in "
           "tools/service/AccountRecords.h, its member, what it keeps in the player's words and the shape that the "
           "service writes it in";
}

/// Every record of an account that the service's code defines outside the records' table, with its place and what to
/// write: a `Record` of a feature's own (`const Record kLanterns{"lanterns", "its lanterns", "{int}"};`), which would
/// join the table as the feature's file starts, after the table's own and in an order that the linker chooses, or
/// not at all where nothing of that file is linked. And every record of the registry as the service is linked
/// (`registry`, by member) that no definition of the table makes, however it was made (`const auto kLanterns =
/// Record{...}`, a record made by a helper), named where a source of the service writes its member's text.
std::vector<std::string> recordsDefinedOutsideTheTable(const std::vector<code_text::Source>& sources,
                                                       const std::set<std::string, std::less<>>& registry = {}) {
    static const code_text::Regex defined(R"(\b(?:service\s*::\s*)?Record\s+([A-Za-z_]\w*)\s*(?:\{|\(|=))");
    std::vector<std::string> found;
    std::set<std::string> places;
    for (const code_text::Source& source : sources) {
        if (source.relative == kRecordsTable || !code_text::holdsWord(source.text, "Record")) continue;
        const std::string code = code_text::codeOf(source.text);
        for (code_text::RegexIterator match(code.begin(), code.end(), defined), end; match != end; ++match) {
            const std::string place =
                "tools/service/" + source.relative + ":" + std::to_string(code_text::lineOf(code, match->position()));
            places.insert(place);
            found.push_back(outsideTheTable(place, (*match)[1].str()));
        }
    }
    // The members that the table's definitions give their records, as a text or a constant of one
    // (`Store::kLoginTry`).
    std::set<std::string, std::less<>> table;
    if (const auto file = std::ranges::find(sources, kRecordsTable, &code_text::Source::relative);
        file != sources.end()) {
        static const code_text::Regex definition(R"re(\bRecord\s+\w+\s*\{\s*(?:"([^"]*)"|(?:\w+\s*::\s*)*(\w+)))re");
        const std::string code = code_text::codeWithTextsOf(file->text);
        for (code_text::RegexIterator match(code.begin(), code.end(), definition), end; match != end; ++match) {
            if ((*match)[1].matched) {
                table.insert((*match)[1]);
                continue;
            }
            const code_text::Regex text("\\b" + (*match)[2].str() + R"re(\s*=\s*"([^"]*)")re");
            for (const code_text::Source& source : sources)
                if (std::smatch value; std::regex_search(source.text, value, text)) table.insert(value[1]);
        }
    }
    for (const std::string& member : registry) {
        if (table.contains(member)) continue;
        std::string place = "tools/service: a source";
        for (const code_text::Source& source : sources)
            if (const size_t at = source.text.find("\"" + member + "\""); at != std::string::npos) {
                place = "tools/service/" + source.relative + ":" + std::to_string(code_text::lineOf(source.text, at));
                break;
            }
        if (!places.contains(place)) found.push_back(outsideTheTable(place, "of \"" + member + "\""));
    }
    return found;
}

TEST(Requests, EveryRecordIsDefinedInTheRecordsTable) {
    EXPECT_THAT(recordsDefinedOutsideTheTable(code_text::sourcesIn("tools/service"), membersOfTheRecords()),
                testing::IsEmpty());
}

// A newcomer's record defined in the feature's own file, written only for one value of a field, is named with its
// line and what to write, under the namespace's name too, and so is one made as a value (`const auto kTapers =
// Record{...}`), which the registry holds; the same record in the table, over lines too, the records' declarations
// and a reference to one pass.
TEST(Requests, ARecordDefinedOutsideTheRecordsTableIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"features/Lanterns.cpp",
         "namespace service {\nconst Record kLanterns{\"lanterns\", \"its lanterns\", \"{int}\"};\n}\n"
         "const service::Record kWicks(\"wicks\", \"its lanterns\", \"int\");\n"
         "Reply light(Call& call) {\n    Account account = call.account();\n    const Record& kept = kLanterns;\n"
         "    if (call.field(\"colour\") == \"red\") recordToChange(account, kept)[\"red\"] = 1;\n"
         "    return accepted();\n}"},
        {"AccountRecords.h", "extern const Record kLanterns, kWicks;\nextern const Record kCandles;"},
        {"AccountRecords.cpp",
         "const Record kCandles{\"candles\", \"its lanterns\", \"{int}\"};\n"
         "const Record kLuckyDraw{\n    \"luckyDraw\", \"its draws\",\n    \"{int}\"};"},
        {"features/Tapers.cpp", "const auto kTapers = Record{\"tapers\", \"its lanterns\", \"int\"};"},
    };
    EXPECT_THAT(recordsDefinedOutsideTheTable(sources),
                testing::ElementsAre(testing::StartsWith("tools/service/features/Lanterns.cpp:2: the record kLanterns "
                                                         "is defined outside the records' table: define it in "
                                                         "tools/service/AccountRecords.cpp"),
                                     testing::StartsWith("tools/service/features/Lanterns.cpp:4: the record kWicks")));
    // The registry as the service is linked names the records that no definition of the table makes, however they
    // were made, each once.
    EXPECT_THAT(
        recordsDefinedOutsideTheTable(sources, {"lanterns", "wicks", "candles", "luckyDraw", "tapers"}),
        testing::ElementsAre(testing::StartsWith("tools/service/features/Lanterns.cpp:2: the record kLanterns"),
                             testing::StartsWith("tools/service/features/Lanterns.cpp:4: the record kWicks"),
                             testing::StartsWith("tools/service/features/Tapers.cpp:1: the record of \"tapers\" "
                                                 "is defined outside the records' table: define it in "
                                                 "tools/service/AccountRecords.cpp")));
}

TEST(Requests, EveryMemberOfAnAccountHasItsRecord) {
    EXPECT_THAT(membersWithoutARecord(code_text::sourcesIn("tools/service"), membersOfTheRecords()),
                testing::IsEmpty());
}

// A newcomer's record, written only for a value of a field that no walk of the routes sends, is named with its line,
// by its text, by its constant and under another name of the account; the same with its row passes, and so does a
// member of another object.
TEST(Requests, AMemberOfAnAccountWithoutItsRecordIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"features/Lanterns.cpp",
         "constexpr const char* kLanternLog = \"lanternLog\";\n"
         "Reply light(Call& call) {\n    Json& account = call.account();\n"
         "    if (call.field(\"colour\") == \"red\") account[\"redLanterns\"] = 1;\n"
         "    account[kLanternLog].push_back(1);\n    Json& mine = call.account();\n"
         "    mine[\"lanternDays\"] = 2;\n    row[\"shown\"] = true;\n    return accepted();\n}"}};
    EXPECT_THAT(membersWithoutARecord(sources, {"gold"}),
                testing::ElementsAre(testing::StartsWith("tools/service/features/Lanterns.cpp:4: the account's "
                                                         "\"redLanterns\" has no record: give it a Record of its own"),
                                     testing::StartsWith("tools/service/features/Lanterns.cpp:5: the account's "
                                                         "\"lanternLog\" has no record"),
                                     testing::StartsWith("tools/service/features/Lanterns.cpp:7: the account's "
                                                         "\"lanternDays\" has no record")));
    EXPECT_THAT(membersWithoutARecord(sources, {"redLanterns", "lanternLog", "lanternDays"}), testing::IsEmpty());
}

// A newcomer's member written by a helper that it hands the member's name to is named where the name is handed, with
// what to do: by its text or its constant, through a helper of another file, one that hands the name on, or a lambda.
// What the helper does with the name decides, not what it is called: a name handed to one that reads a field of the
// call, or to a member of another object that shares a helper's name, is no member of the account; a member that the
// account is asked for by name (`account.contains("lanternWick")`) is one. A helper whose name another feature also
// defines is followed as the call graph resolves it, where it was dropped. The same with their rows passes. In the
// service itself, the helper of the cloud saves that makes the named saves' section is handed their Record, as the
// caller's account reaches no member by a name (`Account` has none), and so names no member by a text that the check
// would read.
TEST(Requests, AMemberHandedToAHelperThatNamesItInTheAccountIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"features/Keeping.cpp",
         "Json& sectionOf(Json& account, const char* name) {\n    Json& section = account[name];\n"
         "    if (!section.is_object()) section = Json::object();\n    return section;\n}"},
        {"features/Lanterns.cpp",
         "constexpr const char* kLanternDays = \"lanternDays\";\n"
         "std::string keptToChange(const Call& call, const char* name) {\n    return call.field(name);\n}\n"
         "void count(Json& account, const char* what, int days = 1) {\n    sectionOf(account, what)[\"days\"] = "
         "days;\n}\n"
         "Reply light(Call& call) {\n    Json& account = call.account();\n"
         "    sectionOf(account, \"lanternLog\")[\"last\"] = 1;\n"
         "    count(account, kLanternDays);\n"
         "    const auto lit = [&](const char* name) { return account.value(name, false); };\n"
         "    if (!lit(\"lanternLit\")) keptToChange(call, \"colour\");\n"
         "    lamp.sectionOf(row, \"shown\");\n"
         "    if (account.contains(\"lanternWick\")) return refused(\"lit\");\n    return accepted();\n}"},
    };
    const auto handed = [](int line, const std::string& name, const std::string& helper) {
        return testing::StartsWith("tools/service/features/Lanterns.cpp:" + std::to_string(line) +
                                   ": the account's \"" + name + "\" has no record, handed to " + helper +
                                   ", which names the account's member by it: give it a Record of its own");
    };
    EXPECT_THAT(membersWithoutARecord(sources, {"gold"}),
                testing::ElementsAre(testing::StartsWith("tools/service/features/Lanterns.cpp:15: the account's "
                                                         "\"lanternWick\" has no record: give it a Record of its own"),
                                     handed(10, "lanternLog", "sectionOf"), handed(11, "lanternDays", "count"),
                                     handed(13, "lanternLit", "lit")));
    EXPECT_THAT(membersWithoutARecord(sources, {"lanternLog", "lanternDays", "lanternLit", "lanternWick"}),
                testing::IsEmpty());
    // A helper whose name another feature also defines for every file is followed all the same, as the call graph
    // resolves the call to both: the other's names no member, this one's does.
    std::vector<code_text::Source> withTheFairs = sources;
    withTheFairs.push_back({"features/Fair.cpp",
                            "namespace fair {\nJson& sectionOf(Json& stalls, const char* name) "
                            "{\n    return stalls;\n}\n}  // namespace fair"});
    EXPECT_THAT(membersWithoutARecord(withTheFairs, {"gold"}),
                testing::IsSupersetOf({handed(10, "lanternLog", "sectionOf"), handed(11, "lanternDays", "count")}));
    EXPECT_THAT(membersWithoutARecord(withTheFairs, {"lanternLog", "lanternDays", "lanternLit", "lanternWick"}),
                testing::IsEmpty());

    const std::vector<code_text::Source> service = code_text::sourcesIn("tools/service");
    const auto saves = std::ranges::find(service, "features/CloudSaves.cpp", &code_text::Source::relative);
    ASSERT_NE(saves, service.end());
    EXPECT_NE(saves->text.find("keptToChange(call, account, kSaveFiles)"), std::string::npos);
    EXPECT_EQ(saves->text.find("\"saveFiles\""), std::string::npos);
    std::set<std::string, std::less<>> records = membersOfTheRecords();
    records.erase("saveFiles");
    EXPECT_THAT(membersWithoutARecord(service, records), testing::IsEmpty());
}

}  // namespace

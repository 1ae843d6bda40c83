#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"
#include "support/Paths.h"

// A reply reaches the code that reads it as the one reader told it: a signed post's `ServiceReply`, a form's
// `FormReply`, or a result of a caller's own that is made from one and says which it was, the service's yes, its
// refusal or no answer. A status handed on beside the reply's JSON undoes that: the next caller down reads the JSON
// by a code of its own choosing, and a page of another peer or a refusal can read as a yes again. This check finds,
// anywhere in src/, a callback type or a plain function that takes such a code beside JSON, or the two in a pair, and
// a call or a value in braces that hands on a reply's code, itself or by a name bound to it, with its JSON or with
// what the caller read out of that JSON, and a value whose members the two are put into. A code is a number, a yes or
// no, or a type that the file names so (`using Code = int;`), named as a code is (`code`, `status`, `state`, `ok`,
// ...: `namesACode`). It leaves, by design: a number of another name beside JSON, a code and JSON kept in the members
// of an object by two functions, and a code of a type that another file names.

namespace {

using code_text::codeOf;

/// The types of a code: a number, a yes or no (`bool ok`), and a name that the file gives one of them
/// (`using Code = int;`), which `kCodeTypes` is then written with.
constexpr const char* kCodeTypes = "int|long|int32_t|int64_t|bool|HttpManager::Code";

/// A function, held, pointed to or written as a lambda, whose first parameter is a code and whose second is JSON:
/// the form `(int code, const Json::Value& reply)`, with the code's name caught in group 1.
code_text::Regex codeBesideJson(const std::string& types) {
    return code_text::Regex(
        R"((?:\bfunction\s*<\s*[\w:<>*&\s]+?\(|\(\s*\*\s*\w*\s*\)\s*\(|\]\s*\()\s*(?:const\s+)?(?:)" + types +
        R"()\s*(\w*)\s*,\s*(?:const\s+)?(?:Json::Value|nlohmann::json|json)\b)");
}

/// A plain function of the same form, declared or defined, `void onReply(int code, const Json::Value& reply);`: its
/// parameters, the code's name caught in group 1, which the function's own name must precede.
code_text::Regex parametersOfACodeBesideJson(const std::string& types) {
    return code_text::Regex(R"(\(\s*(?:const\s+)?(?:)" + types +
                            R"()\s+(\w+)\s*,\s*(?:const\s+)?(?:Json::Value|nlohmann::json|json)$)");
}

/// A code and JSON together, as a pair or a tuple, which a callback's type takes.
code_text::Regex codeAndJsonTogether(const std::string& types) {
    return code_text::Regex(R"(\b(?:pair|tuple)\s*<\s*(?:)" + types +
                            R"()\s*,\s*(?:const\s+)?(?:Json::Value|nlohmann::json|json)$)");
}

/// The types of a code in a source: `kCodeTypes`, and the names that it gives them, as `using Code = int;`.
std::string codeTypesIn(const std::string& code) {
    std::string types = kCodeTypes;
    if (code.find("using") == std::string::npos && code.find("typedef") == std::string::npos) return types;
    static const code_text::Regex alias(
        R"(\busing\s+(\w+)\s*=\s*(?:int|long|int32_t|int64_t|bool|std::int32_t|std::int64_t)\s*;)"
        R"(|\btypedef\s+(?:int|long|int32_t|int64_t|bool)\s+(\w+)\s*;)");
    for (code_text::RegexIterator match(code.begin(), code.end(), alias), end; match != end; ++match)
        types += "|" + ((*match)[1].matched ? (*match)[1] : (*match)[2]).str();
    return types;
}

/// Whether the bracket at `open` opens the parameters of a function named before it, not those of a lambda, a
/// function's type or a call's words.
bool opensAFunctionsParameters(const std::string& code, size_t open) {
    size_t end = code.find_last_not_of(" \t\n", open == 0 ? 0 : open - 1);
    if (end == std::string::npos || !code_text::isWordCharacter(code[end])) return false;
    size_t begin = end;
    while (begin > 0 && code_text::isWordCharacter(code[begin - 1])) --begin;
    static const std::set<std::string, std::less<>> notNames = {"if",    "for",  "while", "switch", "return",
                                                                "catch", "void", "bool",  "int",    "auto"};
    return !notNames.contains(code.substr(begin, end + 1 - begin));
}

/// The names of a code that says how a request ended: its code or status by any of the names that callers give it,
/// a state, and a yes or no (`ok`, `succeeded`). A number by any other name beside JSON, an index, a day or a sum of
/// gold, is no code.
bool namesACode(const std::string& name) {
    static const code_text::Regex code(
        R"(^$|^(code|status|state|result|rc|ret|verdict|outcome|ok|success\w*|succeeded|failed|answer\w*|repl\w*|)"
        R"(err\w*)$|(Code|Status|State|Result|Ok)$)",
        code_text::Regex::icase);
    return std::regex_search(name, code);
}

/// The innermost bracket of a call, or of a value in braces, that is open at `at`, or npos.
size_t openCallAround(const std::string& code, size_t at) {
    for (int depth = 0; at-- > 0;) {
        depth += code_text::nesting(code[at]);
        if (depth > 0) return code[at] == '(' || code[at] == '{' ? at : std::string::npos;
    }
    return std::string::npos;
}

/// The names that the code binds to the reply's code, as `const int code = reply.code();`.
std::set<std::string> namesOfTheCodeOf(const std::string& code, const std::string& reply) {
    // Most files bind no code: a look for the assignment spares them the expression below.
    bool anyBound = false;
    for (size_t at = code.find(reply); at != std::string::npos && !anyBound; at = code.find(reply, at + 1)) {
        const size_t before = code.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
        anyBound = before != std::string::npos && (code[before] == '=' || code[before] == '{');
    }
    if (!anyBound) return {};
    const code_text::Regex bound(
        R"(\b(?:const\s+)?(?:int|long|auto|int32_t|int64_t|HttpManager::Code)\s+(\w+)\s*(?:=|\{)\s*)" + reply +
        R"(\s*(\.|->)\s*code\s*\(\s*\))");
    std::set<std::string> names;
    for (code_text::RegexIterator match(code.begin(), code.end(), bound), end; match != end; ++match)
        names.insert((*match)[1]);
    return names;
}

/// Whether the text mentions the reply's JSON: a signed post's `body()`, or a form's `json` or `refusal`.
bool mentionsJsonOf(const std::string& text, const std::string& reply) {
    const code_text::Regex json("\\b" + reply + R"(\s*(\.|->)\s*(body\s*\(\s*\)|json\b|refusal\b))");
    return std::regex_search(text, json);
}

/// The names that the file takes from the reply's JSON: every name of a statement that reads it, but for the calls,
/// the scopes and the words of the language.
std::set<std::string> takenFromJsonOf(const std::string& code, const std::string& reply) {
    static const std::set<std::string, std::less<>> keywords = {"auto",    "const",  "else", "false", "if",
                                                                "nullptr", "return", "this", "true"};
    std::set<std::string> names;
    size_t start = 0;
    for (size_t at = 0; at <= code.size(); ++at) {
        if (at < code.size() && code[at] != ';' && code[at] != '{' && code[at] != '}') continue;
        const std::string statement = code.substr(start, at - start);
        start = at + 1;
        if (!mentionsJsonOf(statement, reply)) continue;
        static const code_text::Regex name(R"(\b([A-Za-z_]\w*)\b(?!\s*(\(|::)))");
        for (code_text::RegexIterator w(statement.begin(), statement.end(), name), end; w != end; ++w)
            if ((*w)[1] != reply && !keywords.contains((*w)[1].str())) names.insert((*w)[1]);
    }
    return names;
}

/// Every line of a source that hands a code on beside a reply's JSON, as "line: why".
std::vector<std::string> codesBesideJsonIn(const std::string& text) {
    const std::string code = codeOf(text);
    std::vector<std::string> found;
    const auto fault = [&](size_t at, const char* why) {
        found.push_back(std::to_string(code_text::lineOf(code, at)) + ": " + why);
    };

    constexpr const char* kCallbackWhy =
        "a callback of a code beside JSON: hand on the ServiceReply or FormReply itself, or a result made from one "
        "that says whether the service said yes, refused or gave no answer";
    const std::string types = codeTypesIn(code);
    const bool ownTypes = types != kCodeTypes;
    static const code_text::Regex kCodeBesideJson = codeBesideJson(kCodeTypes),
                                  kParametersOfACodeBesideJson = parametersOfACodeBesideJson(kCodeTypes),
                                  kCodeAndJsonTogether = codeAndJsonTogether(kCodeTypes);
    const code_text::Regex besideJson = ownTypes ? codeBesideJson(types) : kCodeBesideJson,
                           parameters = ownTypes ? parametersOfACodeBesideJson(types) : kParametersOfACodeBesideJson,
                           together = ownTypes ? codeAndJsonTogether(types) : kCodeAndJsonTogether;
    for (code_text::RegexIterator type(code.begin(), code.end(), besideJson), end; type != end; ++type)
        if (namesACode((*type)[1])) fault(type->position(), kCallbackWhy);
    // The two forms below end in the JSON's type: each is looked for only in the few words before one.
    for (size_t at = code.find("son"); at != std::string::npos; at = code.find("son", at + 1)) {
        const size_t from = at < 80 ? 0 : at - 80, to = at + 3 + (code.compare(at + 3, 7, "::Value") == 0 ? 7 : 0);
        std::smatch found;
        const std::string before = code.substr(from, to - from);
        if (std::regex_search(before, found, parameters) && namesACode(found[1]) &&
            opensAFunctionsParameters(code, from + found.position()))
            fault(from + found.position(), kCallbackWhy);
        // Within a callback's type, as `std::function<void(std::pair<int, Json::Value>)>`.
        if (std::regex_search(before, found, together)) {
            const size_t statement = code.find_last_of(";{}", from + found.position());
            if (code.find("function", statement == std::string::npos ? 0 : statement) < from + found.position())
                fault(from + found.position(), kCallbackWhy);
        }
    }

    static const code_text::Regex kReadsTheCode(R"(\s*(\.|->)\s*code\s*\(\s*\))");
    // The reply's code where it is read, and where a name that was bound to it is used.
    static const code_text::Regex readCode(R"(\b(\w+)\s*(\.|->)\s*code\s*\(\s*\))");
    std::vector<std::pair<size_t, std::string>> uses;
    std::set<std::string> replies;
    for (code_text::RegexIterator use(code.begin(), code.end(), readCode), end; use != end; ++use) {
        uses.emplace_back(use->position(), (*use)[1]);
        replies.insert((*use)[1]);
    }
    std::map<std::string, std::set<std::string>> codeNames;
    for (const std::string& reply : replies) {
        codeNames[reply] = namesOfTheCodeOf(code, reply);
        for (const std::string& name : codeNames[reply]) {
            const code_text::Regex used("\\b" + name + "\\b");
            for (code_text::RegexIterator at(code.begin(), code.end(), used), end; at != end; ++at)
                uses.emplace_back(at->position(), reply);
        }
    }
    std::map<std::string, std::set<std::string>> takenOf;
    std::ranges::sort(uses);
    uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
    for (const auto& [at, reply] : uses) {
        const size_t open = openCallAround(code, at);
        if (open == std::string::npos) continue;
        // A designated member of a value in braces, `.code = reply.code()`, is its value.
        std::vector<std::string> arguments = code_text::argumentsAt(code, open);
        static const code_text::Regex designator(R"(^\.\s*\w+\s*=\s*)");
        for (std::string& argument : arguments) argument = std::regex_replace(argument, designator, "");
        const auto isTheCode = [&](const std::string& argument) {
            return codeNames[reply].contains(argument) ||
                   (argument.starts_with(reply) && std::regex_match(argument.substr(reply.size()), kReadsTheCode));
        };
        if (std::ranges::none_of(arguments, isTheCode)) continue;
        if (!takenOf.contains(reply)) takenOf[reply] = takenFromJsonOf(code, reply);
        const std::set<std::string>& taken = takenOf[reply];
        const bool besideJson = std::ranges::any_of(arguments, [&](const std::string& argument) {
            if (isTheCode(argument)) return false;
            if (mentionsJsonOf(argument, reply)) return true;
            static const code_text::Regex name(R"(^([A-Za-z_]\w*)\s*(\.|->|\[|$))");
            std::smatch first;
            return std::regex_search(argument, first, name) && taken.contains(first[1]);
        });
        if (besideJson)
            fault(at,
                  "a reply's code handed on beside its JSON: hand on the reply itself, or read the JSON here by the "
                  "reply's verdict");
    }
    // A code and JSON put into two members of one value, `heard.status = reply.code(); heard.data = reply.body();`,
    // which is then handed on as the two were.
    for (const std::string& reply : replies) {
        const code_text::Regex codeInto(R"(\b(\w+)\s*(?:\.|->)\s*\w+\s*=\s*)" + reply +
                                        R"(\s*(?:\.|->)\s*code\s*\(\s*\)\s*;)");
        for (code_text::RegexIterator into(code.begin(), code.end(), codeInto), end; into != end; ++into) {
            const code_text::Regex jsonInto("\\b" + (*into)[1].str() + R"(\s*(?:\.|->)\s*\w+\s*=([^;]*);)");
            for (code_text::RegexIterator other(code.begin(), code.end(), jsonInto); other != end; ++other)
                if (mentionsJsonOf((*other)[1], reply)) {
                    fault(into->position(),
                          "a reply's code put beside its JSON in the members of one value: hand on the reply itself, "
                          "or a result made from it that says whether the service said yes, refused or gave no answer");
                    break;
                }
        }
    }
    return found;
}

/// Whether the statement that holds the place is a line of the log, as the condition that it follows may be.
bool loggedAt(const std::string& code, size_t at) {
    const size_t statement = code.find_last_of(";{}", at);
    size_t first = code.find_first_not_of(" \t\n", statement == std::string::npos ? 0 : statement + 1);
    static const code_text::Regex control(R"(^(?:else\b|(?:if|for|while)\s*\())");
    for (std::smatch header; first < at && std::regex_search(code.begin() + static_cast<std::ptrdiff_t>(first),
                                                             code.end(), header, control);) {
        const size_t open = first + static_cast<size_t>(header.length(0)) - 1;
        first = code[open] == '(' ? code_text::closing(code, open) + 1 : first + 4;
        first = code.find_first_not_of(" \t\n", first);
    }
    const std::string_view start = std::string_view(code).substr(first);
    return start.starts_with("engine::log::") || start.starts_with("log::");
}

/// A reason that a caller reads out of a form's reply (`message()`) or a signed post's (`answer().reason()`) to tell
/// it himself passes by the one rule of refusals: a word read so stands for whatever peer answered, a proxy's page or a
/// portal's, or is empty where the service gave none. What tells the player of a refusal is `online::sayRefused`, or
/// `online::refusalWords` where the screen shows it in a place of its own; only the rule itself
/// (`src/net/FormPost.cpp`) and the log read the reason. A reply is known by the name that a parameter or a member of
/// those types gives it, in the file or in its class's header (`declarations`). A reason made by hand out of the JSON,
/// a text read from a key under which only the services' words stand ("msg", "err_msg", "err_message"), from whatever
/// reply or value it came, is one too; "message" is left to `message()`, as a yes carries its data there.
std::vector<std::string> reasonsReadByHandIn(const std::string& text, const std::string& declarations = {}) {
    const std::string code = codeOf(text);
    std::vector<std::string> found;
    static const code_text::Regex bound(R"(\b(?:FormReply|ServiceReply)\s*&?\s*(\w+)\s*[,;)=])");
    std::set<std::string> replies;
    for (const std::string& declaring : {code, codeOf(declarations)})
        for (code_text::RegexIterator match(declaring.begin(), declaring.end(), bound), end; match != end; ++match)
            replies.insert((*match)[1].str());
    static const code_text::Regex reason(
        R"(\b(\w+)\s*(?:\.|->)\s*(?:message\s*\(\s*\)|answer\s*\(\s*\)\s*\.\s*reason\s*\(\s*\)))");
    for (code_text::RegexIterator match(code.begin(), code.end(), reason), end; match != end; ++match) {
        if (!replies.contains((*match)[1].str())) continue;
        const size_t at = static_cast<size_t>(match->position());
        if (loggedAt(code, at)) continue;
        found.push_back(std::to_string(code_text::lineOf(code, at)) +
                        ": a reply's reason read to be told by hand: tell it by online::sayRefused, or "
                        "online::refusalWords where the screen shows it itself");
    }
    // A reason made by hand out of the keys that the services put their words under, read as a text.
    const std::string withTexts = code_text::codeWithTextsOf(text);
    if (withTexts.find("msg") == std::string::npos && withTexts.find("err_message") == std::string::npos) return found;
    // "message" is none: a yes carries its data there, and a form's reason is read by `message()`, above.
    static const code_text::Regex handMade(
        R"re(\bgetString\s*\((?:[^;()]|\((?:[^;()]|\([^;()]*\))*\))*?,\s*"(msg|err_msg|err_message)")re"
        R"re(|\[\s*"(msg|err_msg|err_message)"\s*\]\s*\.\s*(asString|asCString|get\s*<\s*std::string))re"
        R"re(|\bvalue\s*\(\s*"(msg|err_msg|err_message)"\s*,)re"
        R"re(|\bmember\s*\((?:[^;()]|\((?:[^;()]|\([^;()]*\))*\))*?,\s*"(msg|err_msg|err_message)"\s*\)\s*\.\s*)re"
        R"re((asString|get\s*<\s*std::string|get_ref))re");
    for (code_text::RegexIterator match(withTexts.begin(), withTexts.end(), handMade), end; match != end; ++match) {
        const size_t at = static_cast<size_t>(match->position());
        if (loggedAt(code, at)) continue;
        found.push_back(std::to_string(code_text::lineOf(code, at)) +
                        ": a reason made by hand out of the service's words: tell it by online::sayRefused, or "
                        "online::refusalWords where the screen shows it itself");
    }
    return found;
}

/// Where the statement that opens at `at` ends: past its block, or at its semicolon.
size_t endOfStatement(const std::string& code, size_t at) {
    at = code.find_first_not_of(" \t\n", at);
    if (at == std::string::npos) return code.size();
    if (code[at] == '{') return code_text::closing(code, at) + 1;
    for (int depth = 0; at < code.size(); ++at) {
        depth += code_text::nesting(code[at]);
        if (code[at] == ';' && depth == 0) return at + 1;
    }
    return code.size();
}

/// A failure of the exchange told by hand: a reply that found no peer, came with no HTTP success or with no JSON of
/// the service's (`!reply.transferred`, `!reply.reached`, `!reply.parsed`, `!reply.readable()`, `!reply.answered()`,
/// `!online::heard(reply)`), or a signed post's code of no answer (`kTransportFailed`, `kNoStatus`, a code below 1),
/// whose branch tells the player in a key or a text of the screen's choosing, by a toast, a dialog or a popup. Such a
/// failure may be the service's refusal sent with an HTTP error, a page of another peer or no answer at all, and each
/// has its words by the one rule: `online::sayNotGranted`, `online::sayRefused` with the screen's word for a refusal
/// that gives none, or `online::refusalWords` where the screen shows the words itself. The branch is the statement or
/// the block that the test governs, the `else` of the same test written the other way round
/// (`if (reply.transferred) ... else`), and the words that the state chooses (`reply.transferred ? ... : LL(...)`). A
/// reply is known as `reasonsReadByHandIn` knows it, a cloud's reply with the others. It leaves, by design: a failure
/// that a name bound to the reply's state holds (`const bool drawn = ...`), a code handed on to a callback of the
/// caller's, and words put in a place of the screen's own (`setText`), such as a hint that the list did not come,
/// beside the rule's toast.
std::vector<std::string> failuresToldByHandIn(const std::string& text, const std::string& declarations = {}) {
    const std::string code = codeOf(text);
    std::vector<std::string> found;
    if (code.find("Reply") == std::string::npos && codeOf(declarations).find("Reply") == std::string::npos)
        return found;
    static const code_text::Regex bound(R"(\b(?:FormReply|ServiceReply|CloudReply)\s*&?\s*(\w+)\s*[,;)=])");
    std::set<std::string> replies;
    for (const std::string& declaring : {code, codeOf(declarations)})
        for (code_text::RegexIterator match(declaring.begin(), declaring.end(), bound), end; match != end; ++match)
            replies.insert((*match)[1].str());
    if (replies.empty()) return found;
    std::string names;
    for (const std::string& reply : replies) names += (names.empty() ? "" : "|") + reply;
    const std::string reply = R"(\b(?:)" + names + R"()\s*(?:\.|->)\s*)";
    const code_text::Regex failed(
        R"(!\s*)" + reply + R"((?:transferred|reached|parsed)\b|!\s*)" + reply +
        R"((?:readable|reached|answered)\s*\(\s*\)|!\s*(?:online::)?heard\s*\(\s*(?:)" + names + R"()\s*\)|)" + reply +
        R"(code\s*\(\s*\)\s*(?:==\s*(?:HttpManager::)?(?:kTransportFailed|kNoStatus)\b|<=\s*0\b|<\s*1\b|<\s*[A-Za-z_]))");
    const code_text::Regex passed(R"(^\(\s*)" + reply + R"((?:transferred|reached|parsed)\s*(?:&&|\)))");
    const std::string withTexts = code_text::codeWithTextsOf(text);
    static const code_text::Regex tells(R"(\b(?:showGlobalPrompt|toast|setDeterminMenue|updateInfoConfirmLayer)\s*\()");
    static const code_text::Regex rule(R"(\bonline::(?:sayRefused|sayNotGranted|refusalWords|sayUnreachableAs)\s*\()");
    static const code_text::Regex ownWords(R"(^"|\bLL\s*\()");
    // Words that a call of the screen's own makes (`failWords()`, `refusalText(reply)`): any call but those that read
    // a text out of the reply's JSON as it stands, which are the service's words.
    static const code_text::Regex madeBy(R"(\b([A-Za-z_]\w*)\s*\()");
    static const std::set<std::string, std::less<>> readsJson = {
        "getString", "getLooseString", "asString", "asCString", "asLooseString",
        "get",       "value",          "member",   "at",        "string"};
    const auto ownWordsIn = [&](const std::string& words) {
        if (std::regex_search(words, ownWords)) return true;
        for (code_text::RegexIterator made(words.begin(), words.end(), madeBy), end; made != end; ++made)
            if (!readsJson.contains((*made)[1].str())) return true;
        return false;
    };
    // The words of a telling call's first argument as written, but for what the rule itself gives.
    const auto wordsOf = [&](size_t open) {
        std::string words = code_text::argumentsAt(withTexts, open).front();
        for (std::smatch said; std::regex_search(words, said, rule);) {
            const size_t start = static_cast<size_t>(said.position()),
                         close = code_text::closing(words, start + static_cast<size_t>(said.length()) - 1);
            words.replace(start, close + 1 - start, "ruled");
        }
        return words;
    };
    const auto toldByHand = [&](size_t from, size_t to) {
        for (code_text::RegexIterator call(code.begin() + static_cast<std::ptrdiff_t>(from),
                                           code.begin() + static_cast<std::ptrdiff_t>(to), tells),
             end;
             call != end; ++call)
            if (ownWordsIn(wordsOf(from + static_cast<size_t>(call->position() + call->length()) - 1)))
                return from + static_cast<size_t>(call->position());
        return std::string::npos;
    };
    const std::vector<code_text::Function> functions = code_text::functionsIn(code);
    const auto fault = [&](size_t told) {
        const code_text::Function* within = code_text::functionAt(functions, told);
        found.push_back(std::to_string(code_text::lineOf(code, told)) + " (" +
                        (within ? within->name : "(outside every function)") +
                        "): a failed exchange told in words of the screen's own: tell a purchase's by "
                        "online::sayPurchaseUnheard (online::sayOwingPurchaseUnheard where the service owes its "
                        "goods), which says that it may have gone through, and any other by online::sayNotGranted, "
                        "or online::sayRefused with the screen's word for a refusal without words");
    };
    // The words chosen by the exchange's state itself, `toast(reply.transferred ? said : LL("qingqiushibai"))`.
    const code_text::Regex asked(reply +
                                 R"((?:transferred|reached|parsed|(?:readable|reached|answered)\s*\(\s*\))\s*\?)");
    for (code_text::RegexIterator call(code.begin(), code.end(), tells), end; call != end; ++call) {
        const std::string words = wordsOf(static_cast<size_t>(call->position() + call->length()) - 1);
        static const code_text::Regex anyOwnWords(R"("|\bLL\s*\()");
        if (std::regex_search(words, asked) && std::regex_search(words, anyOwnWords))
            fault(static_cast<size_t>(call->position()));
    }
    static const code_text::Regex test(R"(\bif\s*\()");
    for (code_text::RegexIterator match(code.begin(), code.end(), test), end; match != end; ++match) {
        const size_t open = static_cast<size_t>(match->position() + match->length()) - 1,
                     close = code_text::closing(code, open);
        const std::string condition = code.substr(open, close + 1 - open);
        const size_t branch = endOfStatement(code, close + 1);
        size_t told = std::string::npos;
        if (std::regex_search(condition, failed)) told = toldByHand(close + 1, branch);
        const size_t otherwise = code.find_first_not_of(" \t\n", branch);
        if (told == std::string::npos && otherwise != std::string::npos && code.compare(otherwise, 4, "else") == 0 &&
            std::regex_search(condition, passed))
            told = toldByHand(otherwise + 4, endOfStatement(code, otherwise + 4));
        if (told != std::string::npos) fault(told);
    }
    return found;
}

TEST(ReplyVerdicts, NoCodeTravelsBesideAReplysJson) {
    std::vector<std::string> found;
    size_t readers = 0;
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        readers += code_text::holdsWord(codeOf(text), "ServiceReply");
        for (const std::string& fault : codesBesideJsonIn(text)) found.push_back("src/" + relative + ":" + fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // The check reads the sources that it is meant to: the signed posts' callers are among them.
    EXPECT_GE(readers, 50u);
}

// Each shape of a code beside JSON is found: the callback types that take one, held or pointed to, and the calls that
// pass a reply's code with its JSON or with what was read out of it. A code alone, a reply handed on whole, a number
// by another name beside JSON, and a code beside what the reply never held are none.
TEST(ReplyVerdicts, EveryShapeOfACodeBesideJsonIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"using Reply = std::function<void(int code, const Json::Value& reply)>;", true},
        {"void ask(std::function<void(int, const nlohmann::json&)> done);", true},
        {"struct E {\n    bool (*issues)(int status, const json& message);\n};", true},
        {"auto f = [](const ServiceReply& reply) {\n    done(reply.code(), reply.body());\n};", true},
        {"void f(const ServiceReply& raw) {\n    Json::Value reply;\n    js::parse(js::dump(raw.body()), reply);\n"
         "    onReply(raw.code(), reply);\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    const json& message = js::member(reply.body(), \"message\");\n"
         "    Info info = parse(reply.code(), message[\"x\"]);\n}",
         true},
        {"void f(const FormReply& reply) {\n    done(reply.code(), reply.json);\n}", true},
        {"post(path, [this](int code, const Json::Value& reply) { fill(reply); });", true},
        {"using Answer = std::function<void(const ServiceReply& reply)>;", false},
        {"forNumberedMembers(record, [this](int entry, const Json::Value& reward) { add(entry, reward); });", false},
        {"void visit(std::function<void(int index, const Json::Value& row)> each);", false},
        {"void f(const ServiceReply& reply) {\n    if (!tower::answered(reply.code(), false)) return;\n"
         "    log(\"{} {}\", record->id, reply.code());\n    done(reply);\n}",
         false},
        {"// done(reply.code(), reply.body()) and std::function<void(int code, const json&)>", false},
        // The shapes that a newcomer writes as often: a plain function of a code beside JSON, declared or defined,
        // a callback of the two in a pair, the code bound to a name first, and the two handed on in braces.
        {"void onListReply(int code, const Json::Value& reply);", true},
        {"void MailView::onReply(int status, const nlohmann::json& body) {\n    fill(body);\n}", true},
        {"using Done = std::function<void(std::pair<int, Json::Value> answer)>;", true},
        {"void f(const ServiceReply& reply) {\n    const int code = reply.code();\n    done(code, reply.body());\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    done({reply.code(), reply.body()});\n}", true},
        {"void f(const ServiceReply& reply) {\n    const Answer answer{reply.code(), reply.body()};\n}", true},
        {"void fill(int index, const Json::Value& row);", false},
        {"void View::detail(int, const nlohmann::json& card) {\n    show(card);\n}", false},
        {"void f(const ServiceReply& reply) {\n    const int code = reply.code();\n    if (code != 1) return;\n"
         "    log(\"{}\", code);\n    done(reply);\n}",
         false},
        // And the shapes that slipped past before: the two put into the members of a value that is handed on, a code
        // by another name or a yes or no beside JSON, a code of a name that the file gives its type, and the two in
        // designated braces. A value that takes the code alone, or the JSON alone, is none.
        {"void f(const ServiceReply& reply) {\n    Heard heard;\n    heard.status = reply.code();\n"
         "    heard.data = reply.body();\n    done(heard);\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    auto* heard = new Heard;\n    heard->status = reply.code();\n"
         "    heard->data = js::member(reply.body(), \"message\");\n    done(heard);\n}",
         true},
        {"using Done = std::function<void(int state, const Json::Value& reply)>;", true},
        {"void onTierReply(bool ok, const Json::Value& reply);", true},
        {"using Code = int;\nusing Done = std::function<void(Code, const Json::Value&)>;", true},
        {"void f(const ServiceReply& reply) {\n    done({.code = reply.code(), .body = reply.body()});\n}", true},
        {"void f(const ServiceReply& reply) {\n    const Answer answer{.status = reply.code(), .json = "
         "reply.body()};\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    heard.status = reply.code();\n    heard.granted = true;\n"
         "    done(heard);\n}",
         false},
        {"using Code = int;\nvoid visit(std::function<void(Code index, const Json::Value& row)> each);", false},
        {"void fill(int dayIndex, const Json::Value& row);", false},
    };
    for (const auto& c : cases) EXPECT_EQ(codesBesideJsonIn(c.text).empty(), !c.found) << c.text;
}

// No caller reads a refusal's reason to tell it himself: the screens' words go through the one rule of refusals.
TEST(ReplyVerdicts, NoReasonIsToldButByTheRuleOfRefusals) {
    std::map<std::string, std::string> headers;
    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    for (const auto& [relative, text] : sources)
        if (relative.ends_with(".h")) headers[relative] = text;
    std::vector<std::string> found;
    for (const auto& [relative, text] : sources) {
        if (relative == "net/FormPost.cpp") continue;
        const auto header = headers.find(relative.substr(0, relative.rfind('.')) + ".h");
        for (const std::string& fault : reasonsReadByHandIn(text, header == headers.end() ? "" : header->second))
            found.push_back("src/" + relative + ":" + fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
}

// A form's or a signed post's reason shown or kept to be shown, by a parameter's or a member's name, is found; the
// same reason logged, the words of the rule, and a reason of a reply of another type are none.
TEST(ReplyVerdicts, AReasonReadByHandIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"auto f = [](const FormReply& reply) {\n    if (!ok) toast(reply.message());\n};", true},
        {"void f(const ServiceReply& answer) {\n    GlobalPrompt::showGlobalPrompt(answer.answer().reason());\n}",
         true},
        {"void f(const FormReply& reply) {\n    const std::string said = reply.message();\n"
         "    tell(said.empty() ? LL(\"wangluocuowu\") : said);\n}",
         true},
        {"class P {\n    FormReply reply_;\n    void f() { result.refusal = reply_.message(); }\n};", true},
        {"void f(const FormReply& reply) {\n    engine::log::warn(\"refused: {} {}\", id,\n"
         "                      reply.message());\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (reply.transferred)\n        engine::log::warn(\"{}\", "
         "reply.message());\n"
         "    else\n        toast(online::refusalWords(reply, LL(\"lingqushibai\")));\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (reply.transferred) toast(reply.message());\n}", true},
        {"void f(const CloudReply& reply) {\n    GlobalPrompt::showGlobalPrompt(reply.message());\n}", false},
        {"void f(const FormReply& reply) {\n    // toast(reply.message());\n    online::sayRefused(reply);\n}", false},
        // A reason made by hand out of the keys of the service's words, whatever the reply's type, and the data
        // that a yes carries in its "message", which is none.
        {"void f(const FormReply& reply) {\n    if (reply.code() != 1) toast(js::getString(reply.json, \"msg\"));\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    tell(js::getString(js::member(reply.body(), \"message\"), "
         "\"err_msg\", LL(\"qingqiushibai\")));\n}",
         true},
        {"void f(const Json::Value& answer) {\n    GlobalPrompt::showGlobalPrompt(answer[\"msg\"].asString());\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    name = js::getString(reply.body(), \"message\");\n}", false},
        {"void f(const nlohmann::json& answer) {\n    words = answer.value(\"err_message\", \"\");\n}", true},
        {"void f(const ServiceReply& reply) {\n    fill(js::member(js::member(reply.body(), \"message\"), "
         "\"tower\"));\n}",
         false},
        {"void f(const FormReply& reply) {\n    engine::log::warn(\"{}\", js::getString(reply.json, \"msg\"));\n}",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(reasonsReadByHandIn(c.text).empty(), !c.found) << c.text;
    // A member that the class's header declares.
    EXPECT_FALSE(
        reasonsReadByHandIn("void P::f() {\n    tell(reply_.message());\n}", "class P {\n    FormReply reply_;\n};")
            .empty());
}

/// The readers whose words for a failed exchange are truly others, each with why, as "file (function)". A reader
/// mended to tell by the rule leaves the list, which only shrinks.
const std::map<std::string, std::string, std::less<>> kFailuresToldOtherwise = {
    {"src/ui/account/login/IdentityVerifyController.cpp (onReply)",
     "the identity check's verdict comes with an HTTP success, told in its words by onVerdict; JSON with an HTTP "
     "error is no verdict, and the dialog asks the player to try again, as the check has always said"},
};

// No reader tells a failed exchange in words of its own choosing: every failure of a reply is told by the one rule.
TEST(ReplyVerdicts, NoFailedExchangeIsToldButByTheRuleOfRefusals) {
    std::map<std::string, std::string> headers;
    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    for (const auto& [relative, text] : sources)
        if (relative.ends_with(".h")) headers[relative] = text;
    std::vector<std::string> found;
    std::set<std::string, std::less<>> seen;
    for (const auto& [relative, text] : sources) {
        if (relative == "net/FormPost.cpp") continue;
        const auto header = headers.find(relative.substr(0, relative.rfind('.')) + ".h");
        for (const std::string& fault : failuresToldByHandIn(text, header == headers.end() ? "" : header->second)) {
            // "line (function): why", listed by the file and the function.
            const size_t function = fault.find(" ("), why = fault.find("): ");
            const std::string place = "src/" + relative + fault.substr(function, why + 1 - function);
            seen.insert(place);
            if (!kFailuresToldOtherwise.contains(place)) found.push_back("src/" + relative + ":" + fault);
        }
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // A reader that tells by the rule now leaves the list, so that the list says which still tell otherwise.
    std::vector<std::string> stale;
    for (const auto& [place, why] : kFailuresToldOtherwise)
        if (!seen.contains(place)) stale.push_back(place + " (" + why + ")");
    EXPECT_THAT(stale, testing::IsEmpty()) << "listed, but tells by the rule";
}

// A failed exchange told by a key or a text of the screen's own is found, in a toast, a dialog or a popup, by each
// test of the exchange and by the other branch of its test written the other way round; the same failure told by the
// rule, a refusal told in the service's words, a key put in the screen's own place and a test of another value are
// none.
TEST(ReplyVerdicts, AFailedExchangeToldByHandIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"void f(const FormReply& reply) {\n    if (!reply.transferred) return "
         "GlobalPrompt::showGlobalPrompt(LL(\"qingqiushibai\"));\n}",
         true},
        {"auto f = [](const FormReply& reply) {\n    if (!online::heard(reply)) return;\n"
         "    if (!reply.transferred) {\n        toast(LL(\"qingqiushibai\"));\n        return;\n    }\n};",
         true},
        {"void f(const FormReply& reply) {\n    if (!reply.reached || !reply.parsed)\n"
         "        ComformScreenController::getInstance()->setDeterminMenue(LL(\"goumaishibai\"), {}, kTwo);\n}",
         true},
        {"void f(const ServiceReply& reply) {\n    if (reply.code() == HttpManager::kTransportFailed) "
         "toast(LL(\"wangluocuowuqingchongshi\"));\n}",
         true},
        {"void f(const ServiceReply& answer) {\n    if (!answer.answered()) return "
         "GlobalPrompt::showGlobalPrompt(\"网络异常\");\n}",
         true},
        {"void f(const FormReply& reply) {\n    if (reply.transferred) {\n        fill(reply.json);\n    } else {\n"
         "        GlobalPrompt::showGlobalPrompt(LL(\"qingqiushibai\"));\n    }\n}",
         true},
        {"void f(const FormReply& reply) {\n    toast(reply.transferred ? online::refusalWords(reply) : "
         "LL(\"qingqiushibai\"));\n}",
         true},
        // A code below the file's own name of a yes, and words that a helper of the screen's makes.
        {"constexpr int kSucceeded = 1;\nvoid f(const ServiceReply& reply) {\n    if (reply.code() < kSucceeded) {\n"
         "        toast(LL(\"goumaishibai\"));\n    }\n}",
         true},
        {"void f(const FormReply& reply) {\n    if (!reply.transferred) return toast(failWords());\n}", true},
        {"void f(const FormReply& reply) {\n    if (!reply.parsed) "
         "GlobalPrompt::showGlobalPrompt(refusalText(reply));\n}",
         true},
        {"void f(const FormReply& reply) {\n    if (!reply.transferred) toast(js::getString(reply.refusal, "
         "\"error\"));\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (!reply.transferred) return online::sayNotGranted(reply);\n}",
         false},
        {"void f(const FormReply& reply) {\n    toast(reply.parsed ? online::refusalWords(reply) : "
         "online::refusalWords(reply, LL(\"lingqushibai\")));\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (!reply.transferred || !reply.parsed)\n"
         "        return GlobalPrompt::showGlobalPrompt(online::refusalWords(reply, LL(\"lingqushibai\")));\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (!reply.parsed) {\n        setText(\"Text_hint\", "
         "LL(\"mail_unavailable\"));\n        return online::sayNotGranted(reply);\n    }\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (!reply.transferred) return online::sayRefused(reply, "
         "LL(\"lingqushibai\"));\n    GlobalPrompt::showGlobalPrompt(LL(\"lingquchenggong\"));\n}",
         false},
        {"void f(const FormReply& reply) {\n    if (!done.transferred) toast(LL(\"qingqiushibai\"));\n}", false},
        {"void f(const FormReply& reply) {\n    // if (!reply.transferred) toast(LL(\"qingqiushibai\"));\n}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(failuresToldByHandIn(c.text).empty(), !c.found) << c.text;
    // A purchase's failure is pointed to its own rule, which never says that it failed.
    EXPECT_THAT(failuresToldByHandIn(cases[2].text),
                testing::ElementsAre(testing::HasSubstr("tell a purchase's by online::sayPurchaseUnheard")));
    // A member that the class's header declares.
    EXPECT_FALSE(failuresToldByHandIn("void P::f() {\n    if (!reply_.transferred) toast(LL(\"qingqiushibai\"));\n}",
                                      "class P {\n    FormReply reply_;\n};")
                     .empty());
}

/// The words that tell the player that the network is needed, as `online::sayUnreachable` says them, and every key of
/// the strings table that reads so.
struct NetworksNeed {
    std::string words;
    std::set<std::string> keys;
};

NetworksNeed networksNeedInTheStrings() {
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(support::sourceDir() / "assets/shared/strings")) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
            if (const size_t is = line.find(" = "); is != std::string::npos)
                texts[line.substr(0, is)] = line.substr(is + 3);
    }
    NetworksNeed need{texts["net_unreachable"], {}};
    for (const auto& [key, text] : texts)
        if (text == need.words) need.keys.insert(key);
    return need;
}

/// Where a source tells that the network is needed otherwise than by its rule: by a key that reads so or its words as
/// a text of its own, which show beside the rule's and ignore that it says them once; and, for a request that could
/// not go for want of a login (`const bool sent = ...post...(...)`), a branch of `!sent` that tells in words of its
/// own, itself or by a function of the file, and so says the network erred where the network kept the login away.
std::vector<std::string> networksNeedToldByHandIn(const std::string& text, const NetworksNeed& need) {
    std::vector<std::string> found;
    const std::string withTexts = code_text::codeWithTextsOf(text), code = code_text::codeOf(text);
    const auto fault = [&](size_t at, const std::string& why) {
        found.push_back(std::to_string(code_text::lineOf(text, at)) + ": " + why +
                        ": tell that the network is needed by online::sayUnreachable, or online::sayNotSent where "
                        "the request could not go");
    };
    static const code_text::Regex key(R"re(\bLL\s*\(\s*"([^"]*)"\s*\))re");
    for (code_text::RegexIterator match(withTexts.begin(), withTexts.end(), key), end; match != end; ++match)
        if (need.keys.contains((*match)[1].str()))
            fault(static_cast<size_t>(match->position()), "the key " + (*match)[1].str());
    if (!need.words.empty())
        for (size_t at = withTexts.find(need.words); at != std::string::npos; at = withTexts.find(need.words, at + 1))
            if (code[at] != withTexts[at]) fault(at, "its words as a text of the file's own");

    static const code_text::Regex tells(
        R"(\b(?:showGlobalPrompt|toast|setDeterminMenue|updateInfoConfirmLayer|create)\s*\()");
    static const code_text::Regex ownWords(R"("|\bLL\s*\()");
    const std::vector<code_text::Function> functions = code_text::functionsIn(code);
    // Whether a stretch of the code tells in words of its own, itself or by calling a function of the file that does.
    const auto toldByHand = [&](size_t from, size_t to, int depth, const auto& self) -> bool {
        const std::string stretch = withTexts.substr(from, to - from);
        for (code_text::RegexIterator call(stretch.begin(), stretch.end(), tells), end; call != end; ++call) {
            const size_t open = from + static_cast<size_t>(call->position() + call->length()) - 1;
            if (std::regex_search(code_text::argumentsAt(withTexts, open).front(), ownWords)) return true;
        }
        if (depth > 1) return false;
        for (const code_text::Function& function : functions) {
            static const code_text::Regex called(R"(\b(\w+)\s*\()");
            for (code_text::RegexIterator call(stretch.begin(), stretch.end(), called), end; call != end; ++call)
                if ((*call)[1].str() == function.name && self(function.open, function.close, depth + 1, self))
                    return true;
        }
        return false;
    };
    static const code_text::Regex sent(R"(\bbool\s+(\w+)\s*=[^;]*?\b(?:post|send)\w*\s*\()");
    for (code_text::RegexIterator match(code.begin(), code.end(), sent), end; match != end; ++match) {
        const code_text::Regex unsent(R"(\bif\s*\(\s*!\s*)" + (*match)[1].str() + R"(\s*\))");
        for (code_text::RegexIterator test(code.begin() + match->position(), code.end(), unsent), none; test != none;
             ++test) {
            const size_t close = static_cast<size_t>(match->position() + test->position() + test->length());
            if (toldByHand(close, endOfStatement(code, close), 0, toldByHand))
                fault(close, "a request that could not go, told in words of the screen's own");
        }
    }
    return found;
}

// No screen tells that the network is needed but by its rule, which says it once however many requests found no peer:
// not by another key of the same words, nor by the words written out, nor by "Network error." where a request could
// not go because the network kept the login away.
TEST(ReplyVerdicts, TheNetworksNeedIsToldOnlyByItsRule) {
    const NetworksNeed need = networksNeedInTheStrings();
    ASSERT_FALSE(need.words.empty());
    std::vector<std::string> found;
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        if (relative == "net/FormPost.cpp") continue;
        for (const std::string& fault : networksNeedToldByHandIn(text, need))
            found.push_back("src/" + relative + ":" + fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
}

// Each way of telling the network's need by hand is found: a key of its words, its words written out, and a request
// that could not go told in the network's error, in place or by a helper of the file; the rule itself, the same words
// in a comment, a key of other words and a request that could not go told by its rule are none.
TEST(ReplyVerdicts, TheNetworksNeedToldByHandIsFound) {
    const NetworksNeed need{"This needs the network.", {"net_unreachable", "meiyouwangluo"}};
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"void f(const FormReply& reply) {\n    if (!reply.reached) "
         "GlobalPrompt::showGlobalPrompt(LL(\"meiyouwangluo\"));"
         "\n}",
         true},
        {"void f() {\n    toast(\"This needs the network.\");\n}", true},
        {"void f() {\n    const bool sent = http->postJsonNew(url, {}, done);\n    if (!sent) "
         "GlobalPrompt::showGlobalPrompt(LL(\"wangluocuowuqingchongshi\"));\n}",
         true},
        {"void networkError() {\n    addToRunningScene(GlobalPrompt::create(LL(\"wangluocuowuqingchongshi\"), "
         "false));\n}"
         "\nvoid f() {\n    const bool sent = http->postJson(url, {}, done);\n    if (!sent) networkError();\n}",
         true},
        {"void f(const FormReply& reply) {\n    if (!reply.reached) return online::sayUnreachable();\n}", false},
        {"void f() {\n    // This needs the network.\n    toast(LL(\"wangluocuowu\"));\n}", false},
        {"void f() {\n    const bool sent = http->postJsonNew(url, {}, done);\n    if (!sent) online::sayNotSent();\n}",
         false},
        {"void f() {\n    const bool sent = http->postJsonNew(url, {}, done);\n    if (!sent) isRequesting = false;\n}",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(networksNeedToldByHandIn(c.text, need).empty(), !c.found) << c.text;
}

}  // namespace

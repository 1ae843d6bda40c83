#include "CodeText.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string_view>

#include "support/Paths.h"

namespace code_text {

namespace {

/// The first whole word of the code at or after `from`, as its start and the place after it; the code's size for both
/// where no word is left.
std::pair<size_t, size_t> wordFrom(const std::string& code, size_t from) {
    size_t at = from;
    while (at < code.size() && (!isWordCharacter(code[at]) || (at > 0 && isWordCharacter(code[at - 1])))) ++at;
    size_t after = at;
    while (after < code.size() && isWordCharacter(code[after])) ++after;
    return {at, after};
}

std::string blanked(std::string text, bool keepTexts) {
    const auto blank = [&text](size_t from, size_t to) {
        for (size_t i = from; i < to && i < text.size(); ++i)
            if (text[i] != '\n') text[i] = ' ';
    };
    for (size_t at = 0; at < text.size();) {
        // Only a slash, an R or a quote may open what is blanked.
        at = text.find_first_of("/R\"'", at);
        if (at == std::string::npos) break;
        const std::string_view rest = std::string_view(text).substr(at);
        size_t end = at + 1;
        if (rest.starts_with("//")) {
            end = text.find('\n', at);
        } else if (rest.starts_with("/*")) {
            end = text.find("*/", at + 2);
            if (end != std::string::npos) end += 2;
        } else if (rest.starts_with("R\"") && (at == 0 || !isWordCharacter(text[at - 1]))) {
            const size_t open = text.find('(', at);
            const std::string closing = ")" + text.substr(at + 2, open - at - 2) + "\"";
            end = text.find(closing, open);
            if (end != std::string::npos) end += closing.size();
        } else if (text[at] == '"' ||
                   (text[at] == '\'' && (at == 0 || !std::isxdigit(static_cast<unsigned char>(text[at - 1]))))) {
            // A quote after a digit separates the digits of a number, as 1'000.
            for (end = at + 1; end < text.size() && text[end] != text[at]; ++end)
                if (text[end] == '\\') ++end;
            ++end;
            if (keepTexts) {
                at = end;
                continue;
            }
        } else {
            ++at;
            continue;
        }
        if (end == std::string::npos) end = text.size();
        blank(at, end);
        at = end;
    }
    return text;
}

}  // namespace

std::string codeOf(std::string text) {
    return blanked(std::move(text), false);
}

std::string codeWithTextsOf(std::string text) {
    return blanked(std::move(text), true);
}

size_t closing(const std::string& code, size_t open) {
    for (int depth = 0; open < code.size(); ++open) {
        depth += nesting(code[open]);
        if (depth == 0) return open;
    }
    return code.size();
}

std::vector<std::string> argumentsAt(const std::string& code, size_t open) {
    return argumentsAt(code, open, code);
}

std::vector<std::string> argumentsAt(const std::string& code, size_t open, const std::string& withTexts) {
    std::vector<std::string> arguments(1);
    const size_t close = closing(code, open);
    int depth = 0;
    for (size_t at = open + 1; at < close; ++at) {
        depth += nesting(code[at]);
        if (code[at] == ',' && depth == 0)
            arguments.emplace_back();
        else
            arguments.back() += withTexts[at];
    }
    for (std::string& argument : arguments) {
        const size_t first = argument.find_first_not_of(" \t\n");
        argument =
            first == std::string::npos ? "" : argument.substr(first, argument.find_last_not_of(" \t\n") + 1 - first);
    }
    return arguments;
}

std::vector<Function> functionsIn(const std::string& code) {
    // Read by hand, as a regular expression would read
    // `\b(\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(const\s*)?(override\s*)?\{` over the code, each match after the last: a
    // name, its parameters, which may hold one level of brackets of their own, as a callback's type does, a "const" or
    // an "override", and the body's brace. The expression took a fourth of the time of the checks that read the whole
    // tree.
    static const std::set<std::string, std::less<>> keywords = {"if", "for", "while", "switch", "catch", "return"};
    const auto space = [&](size_t at) {
        while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
        return at;
    };
    std::vector<Function> found;
    for (size_t from = 0; from < code.size();) {
        const auto [at, after] = wordFrom(code, from);
        if (at == code.size()) break;
        const size_t parameters = space(after);
        size_t close = parameters + 1;
        bool closed = false;
        for (bool inner = false; parameters < code.size() && code[parameters] == '(' && close < code.size(); ++close) {
            if (code[close] == '(') {
                if (inner) break;
                inner = true;
            } else if (code[close] == ')') {
                if (!inner) {
                    closed = true;
                    break;
                }
                inner = false;
            }
        }
        size_t open = closed ? space(close + 1) : code.size();
        if (code.compare(open, 5, "const") == 0) open = space(open + 5);
        if (code.compare(open, 8, "override") == 0) open = space(open + 8);
        if (open >= code.size() || code[open] != '{') {
            from = after;
            continue;
        }
        if (const std::string_view name(code.data() + at, after - at); !keywords.contains(name))
            found.push_back({std::string(name), open, closing(code, open), parameters});
        from = open + 1;
    }
    return found;
}

const Function* functionAt(const std::vector<Function>& functions, size_t at) {
    const Function* within = nullptr;
    for (const Function& function : functions)
        if (function.open < at && at < function.close && (!within || function.open > within->open)) within = &function;
    return within;
}

bool inAReplysReader(const std::string& code, size_t at, size_t from) {
    return replysReaderAt(code, at, from) != std::string::npos;
}

size_t replysReaderAt(const std::string& code, size_t at, size_t from) {
    static const Regex reply(R"(\b(ServiceReply|FormReply|CloudReply)\b)");
    for (size_t open = at; open-- > from;) {
        if (code[open] == '}') {
            // A block closed before the place holds it not: step over it.
            int depth = 0;
            for (; open > 0; --open) {
                depth += code[open] == '}';
                depth -= code[open] == '{';
                if (depth == 0) break;
            }
            continue;
        }
        if (code[open] != '{') continue;
        // The parameters of the lambda or the function whose body opens here, past a "const", a "mutable" or a
        // return type.
        const size_t before = code.rfind(')', open);
        if (before == std::string::npos || open - before > 80) continue;
        static const Regex trailing(R"(\s*((const|mutable|override|noexcept)\s*)*(->\s*[\w:<>&*\s]+)?)");
        if (!std::regex_match(code.substr(before + 1, open - before - 1), trailing)) continue;
        size_t parameters = before;
        for (int depth = 0; parameters > 0; --parameters) {
            depth += code[parameters] == ')';
            depth -= code[parameters] == '(';
            if (depth == 0) break;
        }
        const std::string list = code.substr(parameters, before - parameters);
        if (std::regex_search(list, reply)) return open;
    }
    return std::string::npos;
}

std::vector<GoodsDoor> goodsDoorsIn(const std::string& code) {
    // Most sources open no door: the words of the doors spare them the expressions below.
    static constexpr std::string_view kWords[] = {"oodsToBackpack", "oodsEffect", "GoodsToBag", "grant",
                                                  "ConsumeGoodNum", "addGood",    "getItem",    "goods"};
    std::vector<GoodsDoor> doors;
    if (std::ranges::none_of(kWords, [&](std::string_view word) { return code.find(word) != code.npos; })) return doors;
    static const Regex grant(
        R"(\b((?:KQDa::|BattleControler::)?getGoodsToBackpack|checkinGoodsToBag|store::grant|)"
        R"((?:\w+::)?[Gg]enerateGoodsEffect|setConsumeGoodNum|addGoodInFront|addGood|)"
        R"(history\s*->\s*getItem|history\s*->\s*goods\s*\.\s*(?:push_back|emplace_back|insert|emplace))\b)");
    for (RegexIterator match(code.begin(), code.end(), grant), end; match != end; ++match) {
        const size_t at = match->position(1);
        const std::string spelt = (*match)[1];
        // The history's own doors by their member's name alone, "getItem" or "goods.push_back".
        std::string name = spelt.starts_with("history") ? spelt.substr(spelt.find_first_not_of(" \t\n->", 7)) : spelt;
        std::erase_if(name, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        const size_t next = code.find_first_not_of(" \t\n", at + spelt.size());
        const bool called = next != std::string::npos && code[next] == '(';
        const bool count = name != "checkinGoodsToBag" && name != "store::grant" && !name.ends_with("oodsEffect") &&
                           !name.ends_with("getGoodsToBackpack");
        // A getGoodsToBackpack of no class is a screen's own, which hands its goods on to a receipt, or the
        // battle's, which its own file's reader decides on.
        if (name == "getGoodsToBackpack") continue;
        // A grant's own name without a call is a door held for later, taken by address or handed on, as to
        // std::invoke or std::bind_front.
        if (!called) {
            const size_t before = code.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
            const bool handed =
                before != std::string::npos && std::string_view("&=(,{").find(code[before]) != std::string_view::npos;
            if (!handed || count) continue;
        } else if (count) {
            const std::vector<std::string> arguments = argumentsAt(code, next);
            if (name == "setConsumeGoodNum" && arguments.size() > 1 && arguments[1].starts_with('-')) continue;
        }
        doors.push_back({at, name, count});
    }
    // A piece pushed into the bag's list by another name of it, as `auto& bag = history->goods; bag.push_back(...)`.
    static const Regex alias(R"(\b(\w+)\s*=\s*&?\s*history\s*->\s*goods\s*;)");
    for (RegexIterator match(code.begin(), code.end(), alias), end; match != end; ++match) {
        const Regex pushed("\\b" + (*match)[1].str() +
                           R"(\s*(?:\.|->)\s*(push_back|emplace_back|insert|emplace)\s*\()");
        for (RegexIterator push(code.begin() + match->position(), code.end(), pushed), done; push != done; ++push)
            doors.push_back(
                {static_cast<size_t>(match->position() + push->position()), "goods." + (*push)[1].str(), true});
    }
    return doors;
}

std::set<std::string> namesWrittenIn(const std::string& code) {
    static const Regex written(
        R"((\b[A-Za-z_]\w*)\s*(?:[-+*/|&]?=(?!=)|\+\+|--|(?:\.|->)\s*(?:push_back|emplace_back|insert|emplace|push)\s*\())");
    std::set<std::string> names;
    for (RegexIterator match(code.begin(), code.end(), written), end; match != end; ++match) {
        const size_t at = match->position(1);
        const size_t before = code.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
        const bool ofThis = before != std::string::npos && before >= 5 && code.compare(before - 5, 6, "this->") == 0;
        // After a type it is declared, and after a member access it is another object's.
        if (at > 0 && before != std::string::npos && !ofThis &&
            (isWordCharacter(code[before]) || std::string_view("*&>.:").find(code[before]) != std::string_view::npos))
            continue;
        names.insert((*match)[1]);
    }
    return names;
}

std::set<std::string> keptFromReplies(const std::string& code) {
    static const Regex reader(R"(\b(?:ServiceReply|FormReply|CloudReply)\s*&?\s*(\w+)?\s*\))");
    static const Regex handed(R"((\b[A-Za-z_]\w*)\s*(?:\.|->)\s*\w+\s*\()");
    static const std::set<std::string, std::less<>> records = {"history", "qvData", "this"};
    std::set<std::string> kept;
    if (code.find("Reply") == std::string::npos) return kept;
    for (RegexIterator match(code.begin(), code.end(), reader), end; match != end; ++match) {
        const size_t open = code.find_first_not_of(" \t\n", match->position() + match->length());
        if (open == std::string::npos || (code[open] != '{' && code.compare(open, 5, "const") != 0)) continue;
        const size_t body = code.find('{', open);
        const std::string read = code.substr(body, closing(code, body) - body);
        std::set<std::string> names = namesWrittenIn(read);
        if (const std::string reply = (*match)[1]; !reply.empty())
            for (RegexIterator call(read.begin(), read.end(), handed), done; call != done; ++call) {
                const size_t arguments = call->position() + call->length() - 1;
                if (holdsWord(read.substr(arguments, closing(read, arguments) - arguments), reply))
                    names.insert((*call)[1]);
            }
        for (const std::string& name : names)
            if (!records.contains(name) && (*match)[1] != name) kept.insert(name);
    }
    return kept;
}

std::vector<std::pair<size_t, size_t>> callsNamed(const std::string& code,
                                                  const std::set<std::string, std::less<>>& names) {
    // By hand, as the expression would read them but word by word: a name of the list is a whole word, followed by its
    // bracket, and the search goes on past that bracket.
    std::vector<std::pair<size_t, size_t>> calls;
    if (names.empty()) return calls;
    for (size_t from = 0; from < code.size();) {
        const auto [at, after] = wordFrom(code, from);
        if (at == code.size()) break;
        size_t bracket = after;
        while (bracket < code.size() && std::isspace(static_cast<unsigned char>(code[bracket]))) ++bracket;
        if (bracket < code.size() && code[bracket] == '(' &&
            names.contains(std::string_view(code.data() + at, after - at))) {
            calls.emplace_back(at, bracket);
            from = bracket + 1;
        } else {
            from = after;
        }
    }
    return calls;
}

std::string qualifierAt(const std::string& code, size_t before) {
    if (before == std::string::npos || before == 0 || code[before] != ':' || code[before - 1] != ':') return "";
    const size_t last = code.find_last_not_of(" \t\n", before - 2);
    if (last == std::string::npos || !isWordCharacter(code[last])) return "";
    size_t first = last;
    while (first > 0 && isWordCharacter(code[first - 1])) --first;
    return code.substr(first, last + 1 - first);
}

bool holdsWord(std::string_view text, std::string_view word) {
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t after = at + word.size();
        if ((at == 0 || !isWordCharacter(text[at - 1])) && (after == text.size() || !isWordCharacter(text[after])))
            return true;
    }
    return false;
}

size_t lineOf(const std::string& text, size_t at) {
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

std::string textOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    if (!file || failed) return {};
    std::string text(size, '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

std::vector<Source> sourcesIn(const std::filesystem::path& folder) {
    const std::filesystem::path root = support::sourceDir() / folder;
    std::vector<Source> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        sources.push_back({std::filesystem::relative(entry.path(), root).generic_string(), textOf(entry.path())});
    }
    std::ranges::sort(sources, {}, &Source::relative);
    return sources;
}

namespace {

/// Where each namespace of the code opens and closes, with its name, empty for one without.
struct Space {
    std::string name;
    size_t open, close;
};

std::vector<Space> spacesIn(const std::string& code) {
    std::vector<Space> spaces;
    for (size_t at = code.find("namespace"); at != std::string::npos; at = code.find("namespace", at + 9)) {
        if ((at > 0 && isWordCharacter(code[at - 1])) || (at + 9 < code.size() && isWordCharacter(code[at + 9])))
            continue;
        // Its name, of words and "::", up to the brace that opens it; a "using namespace" or an alias is none.
        size_t open = at + 9;
        std::string name;
        while (open < code.size() && (isWordCharacter(code[open]) || code[open] == ':' || code[open] == ' ' ||
                                      code[open] == '\t' || code[open] == '\n'))
            if (const char c = code[open++]; c != ' ' && c != '\t' && c != '\n') name += c;
        if (open >= code.size() || code[open] != '{') continue;
        spaces.push_back({name, open, closing(code, open)});
    }
    return spaces;
}

/// The lambdas that the code binds to a name, as `const auto sell = [&](const char* path) { ... };`, each by that name
/// with where its parameters' bracket and its body stand.
std::vector<Function> lambdasBoundIn(const std::string& code) {
    std::vector<Function> lambdas;
    // Most sources bind none: a bracket after an "=" spares them the expression.
    bool any = false;
    for (size_t at = code.find('['); !any && at != std::string::npos; at = code.find('[', at + 1)) {
        const size_t before = code.find_last_not_of(" \t\n\r\v\f", at == 0 ? 0 : at - 1);
        any = at > 0 && before != std::string::npos && code[before] == '=';
    }
    if (!any) return lambdas;
    static const Regex lambda(R"(\b([A-Za-z_]\w*)\s*=\s*\[[^\[\]]*\]\s*\()");
    for (RegexIterator match(code.begin(), code.end(), lambda), end; match != end; ++match) {
        const size_t bracket = match->position() + match->length() - 1;
        const size_t open = code.find_first_of("{;", closing(code, bracket));
        if (open == std::string::npos || code[open] != '{') continue;
        lambdas.push_back({(*match)[1], open, closing(code, open), bracket});
    }
    return lambdas;
}

std::string folderOf(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

}  // namespace

CallGraph::CallGraph(const std::vector<Source>& sources, bool lambdas) : sources_(&sources) {
    for (const Source& source : sources) {
        codes_.push_back(code_text::codeOf(source.text));
        const std::string& code = codes_.back();
        const std::vector<Space> spaces = spacesIn(code);
        for (const Function& function : functionsIn(code)) {
            const size_t named = code.rfind(function.name, function.parameters);
            // The class before "::" of its name, as `View` of `View::give` or of `View::~View`.
            const std::string owner = named == 0 ? "" : qualifierAt(code, code.find_last_not_of(" \t\n~", named - 1));
            Defined defined{&source, function.name,       owner,         "",
                            false,   function.parameters, function.open, function.close};
            for (const Space& space : spaces) {
                if (space.open > named || named > space.close) continue;
                if (space.name.empty())
                    defined.internal = true;
                else
                    defined.space += (defined.space.empty() ? "" : "::") + space.name;
            }
            // "static" before its type, since the statement before it ended, in a source that no other includes: a
            // header's is a member of its class.
            const size_t statement = code.find_last_of(";{}", named == 0 ? 0 : named - 1);
            const std::string head = code.substr(statement == std::string::npos ? 0 : statement + 1,
                                                 named - (statement == std::string::npos ? 0 : statement + 1));
            if (defined.owner.empty() && source.relative.ends_with(".cpp") && holdsWord(head, "static"))
                defined.internal = true;
            functions_.push_back(std::move(defined));
        }
        if (lambdas)
            for (const Function& lambda : lambdasBoundIn(code))
                functions_.push_back(
                    {&source, lambda.name, "", "", true, lambda.parameters, lambda.open, lambda.close, true});
    }
    for (size_t each = 0; each < functions_.size(); ++each) byName_.emplace(functions_[each].name, each);
    withTexts_.resize(sources.size());
    withTextsRead_.resize(sources.size());
}

void CallGraph::add(Defined function) {
    byName_.emplace(function.name, functions_.size());
    functions_.push_back(std::move(function));
}

const std::string& CallGraph::codeOf(const Source& source) const {
    return codes_[static_cast<size_t>(&source - sources_->data())];
}

const std::string& CallGraph::withTextsOf(const Source& source) const {
    const auto at = static_cast<size_t>(&source - sources_->data());
    if (!withTextsRead_[at]) {
        withTexts_[at] = codeWithTextsOf(source.text);
        withTextsRead_[at] = true;
    }
    return withTexts_[at];
}

std::vector<const Defined*> CallGraph::callees(const std::string& name, const std::string& qualifier,
                                               const Source& from, bool folder, bool lambdas) const {
    std::vector<const Defined*> own, others;
    const std::string of = folderOf(from.relative);
    for (auto [named, last] = byName_.equal_range(name); named != last; ++named) {
        const Defined& function = functions_[named->second];
        if (function.lambda && (!lambdas || function.source != &from)) continue;
        const bool qualified = qualifier.empty() || function.owner == qualifier || function.space == qualifier ||
                               function.space.ends_with("::" + qualifier);
        if (!qualified) continue;
        if (function.source == &from)
            own.push_back(&function);
        else if (!function.internal && (!folder || folderOf(function.source->relative) == of))
            others.push_back(&function);
    }
    return own.empty() ? others : own;
}

const Defined* CallGraph::functionAt(const Source& source, size_t at, bool lambdas) const {
    const Defined* within = nullptr;
    for (const Defined& function : functions_)
        if (function.source == &source && (lambdas || !function.lambda) && function.open < at && at < function.close &&
            (!within || function.open > within->open))
            within = &function;
    return within;
}

}  // namespace code_text

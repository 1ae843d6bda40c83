#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodeText.h"
#include "support/Paths.h"

// An object that lives as long as the process and that the game changes, a manager, a register, a list or a flag that
// a function hands out, is held one way: `engine::immortal`, which never destroys it, so that a destructor that runs
// at exit may still reach it. A function-local static handed out, returned or its address kept, is destroyed at exit,
// in an order of its own, and a static that takes a raw `new` is the holder written again. A constant that a function
// hands out (a table read once, a null to point at) stays a static const, and a thread's own object is no process's.
// An object outside any function, of namespace scope or a class's static member, is process-long by what it is: one
// that runs a destructor at exit (a container, a text, a smart pointer, a function, a class of the game's) is held
// through the holder too, and one destroyed by nothing (a number, a flag, a pointer) may stand as it is. The one kind
// destroyed at exit on purpose is an object whose destruction is its work, named below; the older screens' state in
// headers is left, as listed below.

namespace {

namespace fs = std::filesystem;
using code_text::closing;
using code_text::codeOf;
using code_text::holdsWord;
using code_text::isWordCharacter;
using code_text::nesting;

/// The one place that may hold an object by a raw `new`.
constexpr std::string_view kHolder = "platform/engine/base/Immortal.h";

/// The objects whose destruction at exit is their work, each with the file that holds it: the pool of background
/// threads joins what it still runs, and the cache of the services' replies closes its database.
const std::vector<std::pair<std::string_view, std::string_view>> kEndedAtExit = {
    {"platform/engine/system/MainThread.cpp", "Dispatcher"},
    {"net/store/HttpCacheManager.cpp", "HttpCacheManager"},
    {"net/store/LocalStorage.cpp", "store"},
};

/// What the rule leaves, each with the header that declares it: the state that the older screens and the battle share
/// as a class's static member or an inline variable of a header, which every file that includes it reaches by name,
/// and which no destructor reaches at exit. A new one is found: a new object of a header is held as the others.
const std::vector<std::pair<std::string_view, std::string_view>> kLeftInHeaders = {
    {"battle/BattleActor.h", "goodImg"},
    {"battle/BattleActor.h", "moveList"},
    {"battle/BattleControler.h", "ownDicSkinGoods"},
    {"battle/ai/Field.h", "taken"},
    {"net/KQDa.h", "selectTimeEventName"},
    {"net/KQDa.h", "selectTimeProperties"},
    {"platform/host/DesktopHost.h", "onTestPayment"},
    {"platform/host/DesktopHost.h", "packageName"},
    {"platform/host/DesktopHost.h", "metadata"},
    {"screens/classic/menu/MenuBarController_yv.h", "gamePlayerName"},
    {"screens/classic/shop/WinConditionPromptController.h", "winConditionInfo"},
    {"script/ScriptConfigOwnForce.h", "chosen"},
    {"state/general/battle/AuraCensus.h", "bySide"},
    {"ui/activities/ActivityViewImplement.h", "payActivityList"},
    {"ui/activities/ActivityViewImplement.h", "userRewardList"},
    {"ui/activities/ActivityViewImplement.h", "dayPayActivityList"},
    {"ui/activities/ActivityViewImplement.h", "userDayPayRewardList"},
    {"ui/battle/MainMenuBar.h", "jumpUI"},
};

/// Where the bracket that closes at `close` opens.
size_t opening(const std::string& code, size_t close) {
    for (int depth = 0;; --close) {
        depth -= nesting(code[close]);
        if (depth == 0 || close == 0) return close;
    }
}

/// The text with what stands between angle brackets left out: "std::vector<Popup*>&" is "std::vector&".
std::string withoutTemplateArguments(std::string_view text) {
    std::string kept;
    int depth = 0;
    for (const char c : text) {
        if (c == '<') ++depth;
        if (depth == 0) kept += c;
        if (c == '>' && depth > 0) --depth;
    }
    return kept;
}

/// A declaration that begins with `static`, as far as its semicolon, and what it declares.
struct StaticDeclaration {
    size_t at;
    std::string text;
    /// The name of the object, none for a function.
    std::string name;
};

/// The declaration that begins at `at`: a function when a parameter list is followed by its body or its semicolon
/// before any `=` or brace of an initializer.
StaticDeclaration declarationAt(const std::string& code, size_t at) {
    StaticDeclaration declaration{at, "", ""};
    size_t end = at;
    size_t initializer = std::string::npos;
    bool function = false;
    for (; end < code.size() && code[end] != ';'; ++end) {
        const char c = code[end];
        if (initializer == std::string::npos && (c == '=' || c == '{')) initializer = end;
        if (c == '(' && initializer == std::string::npos) {
            const size_t close = closing(code, end);
            size_t next = close + 1;
            while (next < code.size() && (std::isspace(static_cast<unsigned char>(code[next])) ||
                                          isWordCharacter(code[next]) || code[next] == '&'))
                ++next;
            // A parameter list that a body, a semicolon or a trailing return follows is a function's.
            if (next < code.size() && (code[next] == '{' || code[next] == ';' || code.compare(next, 2, "->") == 0)) {
                function = true;
                end = close + 1;
                break;
            }
            initializer = end;
        }
        if (nesting(c) > 0) end = closing(code, end);
    }
    declaration.text = code.substr(at, end - at);
    if (function) return declaration;
    const size_t nameEnd = std::min(initializer, end);
    size_t name = nameEnd;
    while (name > at && std::isspace(static_cast<unsigned char>(code[name - 1]))) --name;
    const size_t last = name;
    while (name > at && isWordCharacter(code[name - 1])) --name;
    declaration.name = code.substr(name, last - name);
    return declaration;
}

/// The function whose body holds `at`, as where its body opens and closes and what it returns; none at namespace or
/// class scope.
struct Function {
    size_t open = std::string::npos, close = std::string::npos;
    std::string returns;
};

Function functionAround(const std::string& code, size_t at) {
    static const std::vector<std::string_view> statements = {"if", "for", "while", "switch", "catch"};
    for (size_t brace = at, inner = 0; brace-- > 0;) {
        // Walking back, a block that closes before `at` is passed whole; an opening left over encloses it.
        if (code[brace] == '}') ++inner;
        if (code[brace] != '{' || (inner > 0 && inner--)) continue;
        size_t before = brace;
        while (before > 0 && (std::isspace(static_cast<unsigned char>(code[before - 1])) ||
                              isWordCharacter(code[before - 1]) || std::strchr("&*:<>-", code[before - 1])))
            --before;
        if (before == 0 || code[before - 1] != ')') continue;
        const std::string trailing = code.substr(before, brace - before);
        const size_t parameters = opening(code, before - 1);
        size_t name = parameters;
        while (name > 0 && std::isspace(static_cast<unsigned char>(code[name - 1]))) --name;
        const size_t nameEnd = name;
        while (name > 0 && isWordCharacter(code[name - 1])) --name;
        if (std::ranges::find(statements, code.substr(name, nameEnd - name)) != statements.end()) continue;
        size_t start = name;
        while (start > 0 && !std::strchr(";{}", code[start - 1])) --start;
        const size_t arrow = trailing.find("->");
        Function function{brace, closing(code, brace),
                          arrow == std::string::npos ? code.substr(start, name - start) : trailing.substr(arrow + 2)};
        // A lambda's capture closes just before its parameters: what it returns is only what its arrow names.
        if (nameEnd > 0 && code[nameEnd - 1] == ']' && arrow == std::string::npos) function.returns.clear();
        return function;
    }
    return {};
}

/// Whether a function's return type hands out a reference or a pointer.
bool handsOut(const std::string& returns) {
    const std::string type = withoutTemplateArguments(returns);
    return type.find('&') != std::string::npos || type.find('*') != std::string::npos;
}

/// Whether the rest of a function's body, from a static named `name`, hands the static out: its address taken, as in
/// "published = &name;", or, where the function returns a reference or a pointer, the static returned whole, as in
/// "return name;", "return installed ? *installed : name;" or "return name.get();".
bool handedOut(const std::string& body, const std::string& name, bool returnsReference) {
    if (std::regex_search(body, code_text::Regex(R"((^|[^&\w)\]])&)" + name + R"(\b(?!\s*(\.|\[|->)))"))) return true;
    if (!returnsReference) return false;
    static const code_text::Regex returning(R"(\breturn\b[^;]*;)");
    // The name itself, not a member of that name: "other.name" is another object.
    const code_text::Regex whole(R"((^|[^.>:\w]))" + name + R"(\s*(\.\s*get\s*\(\s*\)\s*)?[;:)])");
    for (code_text::RegexIterator found(body.begin(), body.end(), returning), end; found != end; ++found)
        if (std::regex_search(found->str(), whole)) return true;
    return false;
}

struct Fault {
    size_t line;
    const char* why;
    /// What the declaration says before its name, for an object handed out.
    std::string declared;
};

/// Whether a type, its template arguments left out, is destroyed by doing nothing: a number, a flag, a character, a
/// pointer, an atomic one of those. Anything else, a standard container, a text, a smart pointer, a function, a class
/// of the game's, runs a destructor at exit.
bool destroyedByNothing(const std::string& type) {
    static const code_text::Regex trivial(
        R"(^(\s|\b(static|inline|volatile|unsigned|signed|long|short|int|char|bool|float|double|auto|)"
        R"((std::)?(size_t|ptrdiff_t|u?int(8|16|32|64)_t|atomic|atomic_bool|atomic_int|once_flag|mt19937(_64)?)|)"
        R"(char8_t|char16_t|char32_t)\b)*$)");
    const std::string kept = withoutTemplateArguments(type);
    if (kept.find('*') != std::string::npos || std::regex_match(kept, trivial)) return true;
    // An array or an optional one of such a type is destroyed by nothing too.
    static const code_text::Regex holder(R"(^[\s\w]*\b(std::)?(array|optional)\s*<\s*([^,<>]*(<[^<>]*>)?[^,<>]*)[,>])");
    std::smatch held;
    return std::regex_search(type, held, holder) && destroyedByNothing(held[3]);
}

/// Every object of a source that namespace scope holds, and every static data member of a class, that is no constant
/// and is destroyed at exit: the next process-long object, written outside a function. By where it is declared.
std::vector<std::pair<size_t, std::string>> destroyedAtExitIn(const std::string& text) {
    std::string code = codeOf(text);
    // A line of the preprocessor is none of the code's statements.
    for (size_t line = 0; line < code.size();) {
        const size_t first = code.find_first_not_of(" \t", line), end = std::min(code.find('\n', line), code.size());
        if (first < end && code[first] == '#') std::fill(code.begin() + first, code.begin() + end, ' ');
        line = end + 1;
    }
    static const code_text::Regex skipped(
        R"(^\s*(using|typedef|template|friend|static_assert|extern|namespace|class|struct|enum|union|return|)"
        R"(operator)\b)");
    static const code_text::Regex accessSpecifier(R"(^\s*(public|private|protected)\s*$)");
    static const code_text::Regex typeBody(R"(\b(class|struct|union|enum)\b[^()=]*$)");
    static const code_text::Regex scope(R"(^\s*(inline\s+)?(namespace\b[\w\s:]*|extern\s*)$)");
    // What stands between a function's parameters and its body: "const", "override", "-> Type" and the like.
    static const code_text::Regex functionHead(R"(\)\s*[\w\s&:<>,-]*$)");
    std::vector<std::pair<size_t, std::string>> found;
    // What each open brace opened that is read inside: a namespace ('n') or a class ('c'). A function's body and an
    // initializer are passed over whole.
    std::vector<char> open;
    size_t statement = 0;
    for (size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        const std::string soFar = code.substr(statement, at - statement);
        if (c == '}') {
            if (!open.empty()) open.pop_back();
            statement = at + 1;
        } else if (c == ':' && !open.empty() && open.back() == 'c' && code[at + 1] != ':' && code[at - 1] != ':') {
            if (std::regex_search(soFar, accessSpecifier)) statement = at + 1;
        } else if (c == '(' || c == '[') {
            at = closing(code, at);
        } else if (c == '=') {
            // An initializer, as far as its semicolon at this depth.
            while (at + 1 < code.size() && code[at + 1] != ';') at = nesting(code[++at]) > 0 ? closing(code, at) : at;
        } else if (c == '{' && std::regex_search(soFar, scope)) {
            open.push_back('n');
            statement = at + 1;
        } else if (c == '{' && std::regex_search(soFar, typeBody)) {
            open.push_back('c');
            statement = at + 1;
        } else if (c == '{') {
            // A function's body, after which a new statement begins, or a braced initializer, which its declaration
            // goes on after.
            at = closing(code, at);
            if (std::regex_search(soFar, functionHead)) statement = at + 1;
        } else if (c == ';') {
            const size_t begins = statement;
            statement = at + 1;
            if (!open.empty() && open.back() != 'n' && open.back() != 'c') continue;
            const bool inClass = !open.empty() && open.back() == 'c';
            if (std::regex_search(soFar, skipped) || soFar.find_first_not_of(" \t\n") == std::string::npos) continue;
            // In a class, only its static members live as long as the process.
            if (inClass && !holdsWord(soFar, "static")) continue;
            // A constant, a thread's own object, and a function's declaration, whose parameters outside the template
            // arguments were passed over, are none.
            const std::string outer = withoutTemplateArguments(soFar);
            if (holdsWord(outer, "const") || holdsWord(outer, "constexpr") || holdsWord(outer, "thread_local") ||
                holdsWord(outer, "constinit") || outer.find('(') != std::string::npos)
                continue;
            // What stands before the declared name is its type.
            std::string declaration = soFar.substr(0, soFar.find_first_of("={["));
            declaration.erase(declaration.find_last_not_of(" \t\n") + 1);
            size_t name = declaration.size();
            while (name > 0 && (isWordCharacter(declaration[name - 1]) || declaration[name - 1] == ':')) --name;
            const std::string type = declaration.substr(0, name);
            if (type.find_first_not_of(" \t\n") == std::string::npos || destroyedByNothing(type)) continue;
            found.emplace_back(code.find_first_not_of(" \t\n", begins), soFar);
        }
    }
    return found;
}

/// Every place of a source's text that holds a process-long object another way than through `engine::immortal`.
std::vector<Fault> processLongFaultsIn(const std::string& text) {
    const std::string code = codeOf(text);
    const auto lineOf = [&code](size_t at) {
        return static_cast<size_t>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
    };
    std::vector<Fault> faults;
    static const code_text::Regex keyword(R"(\bstatic\b)");
    for (code_text::RegexIterator found(code.begin(), code.end(), keyword), end; found != end; ++found) {
        const StaticDeclaration declaration = declarationAt(code, static_cast<size_t>(found->position()));
        if (holdsWord(declaration.text, "new")) {
            faults.push_back(
                {lineOf(declaration.at), "a static that takes a raw new: hold it through engine::immortal"});
            continue;
        }
        // A static that keeps what the holder holds, as a pointer made once, is the holder's.
        if (declaration.name.empty() || holdsWord(declaration.text, "thread_local") ||
            holdsWord(declaration.text, "immortal"))
            continue;
        const std::string type = withoutTemplateArguments(declaration.text);
        if (holdsWord(type, "const") || holdsWord(type, "constexpr")) continue;
        const Function function = functionAround(code, declaration.at);
        if (function.open == std::string::npos) continue;
        const std::string body = code.substr(declaration.at, function.close - declaration.at);
        if (handedOut(body, declaration.name, handsOut(function.returns)))
            faults.push_back({lineOf(declaration.at),
                              "a function-local static that is handed out: hold it through engine::immortal",
                              declaration.text});
    }
    for (const auto& [at, declared] : destroyedAtExitIn(text))
        faults.push_back({lineOf(at),
                          "an object outside a function that is destroyed at exit: hold it through engine::immortal",
                          declared});
    return faults;
}

TEST(ProcessLongObjects, AreHeldThroughImmortalOnly) {
    const fs::path src = support::sourceDir() / "src";
    std::vector<std::string> found;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        if (relative == kHolder) continue;
        ++files;
        const std::string text = code_text::textOf(entry.path());
        for (const Fault& fault : processLongFaultsIn(text)) {
            const auto endedAtExit = [&](const auto& object) {
                return object.first == relative && holdsWord(fault.declared, object.second);
            };
            if (std::ranges::any_of(kEndedAtExit, endedAtExit) || std::ranges::any_of(kLeftInHeaders, endedAtExit))
                continue;
            found.push_back(relative + ":" + std::to_string(fault.line) + ": " + fault.why);
        }
    }
    EXPECT_THAT(found, testing::IsEmpty());
    EXPECT_GT(files, 100);
}

// Each way of writing a process-long object beside the holder is found, on one line or over two, in a function or
// outside one: an object of namespace scope, handed out or not, a smart pointer, a container, a function, a class's
// static member. What the rule leaves be is none: a constant, an object destroyed by nothing (a number, a flag, a
// pointer, an atomic one, an array of those), a thread's own object, a class's own members, a function's declaration,
// a static kept in the function, a copy handed out, a function that makes a new object for its caller, and words in a
// comment or a string.
TEST(ProcessLongObjects, EveryShapeOfAHolderWrittenAgainIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"Manager* Manager::get() {\n    static Manager* instance = new Manager;\n    return instance;\n}", true},
        {"Manager* Manager::get() {\n    static Manager* const instance{new Manager};\n    return instance;\n}", true},
        {"Manager& Manager::get() {\n    static Manager* instance(new Manager());\n    return *instance;\n}", true},
        {"Manager& Manager::get() {\n    static Manager* const instance =\n        new Manager();\n"
         "    return *instance;\n}",
         true},
        {"class Manager {\n    inline static Manager* instance = new Manager;\n};", true},
        {"Manager* Manager::getInstance() {\n    static Manager instance;\n    return &instance;\n}", true},
        {"std::vector<Popup*>& openPopups() {\n    static std::vector<Popup*> popups;\n    return popups;\n}", true},
        {"bool& asking() {\n    static bool asking = false;\n    return asking;\n}", true},
        {"auto& store() {\n    static Store store{kLimit};\n    if (!store.ready()) store.load();\n    return "
         "store;\n}",
         true},
        {"AnalyticsSink& AnalyticsSink::current() {\n    static AnalyticsSink silent;\n"
         "    return installed ? *installed : silent;\n}",
         true},
        {"void FunctionConst::initInstance() {\n    static FunctionConst instance;\n    funConst = &instance;\n}",
         true},
        {"Cache* Cache::get() {\n    static std::unique_ptr<Cache> instance;\n    if (!instance) "
         "instance.reset(make());\n"
         "    return instance.get();\n}",
         true},
        {"namespace {\nstd::unique_ptr<Host> installed;\n}\nHost& Host::current() {\n    return *installed;\n}", true},
        {"namespace host {\nnamespace {\nCopy copy;\n}  // namespace\nCopy& copied() {\n    return copy;\n}\n}", true},
        {"std::map<std::string, std::shared_ptr<const widgets::Element>> packages;", true},
        {"std::function<void(const std::string&)> hearer;", true},
        {"class BattleActor {\npublic:\n    static inline std::vector<MovePath> moveList;\n};", true},
        {"struct Census {\n    static std::array<std::vector<Actor*>, 3> bySide;\n};", true},
        {"std::vector<int> Census::taken;", true},
        {"namespace {\nint holders = 0;\nbool shown = false;\nManager* current = nullptr;\n"
         "std::atomic<int> ticks = 0;\nstd::array<bool, kLevels> results{};\n}",
         false},
        {"const std::string kFolder = \"fgui/\";\nconstexpr std::string_view kScheme = \"ui://\";\n"
         "const std::map<int, std::string> kNames = {{1, \"a\"}};",
         false},
        {"struct Kept {\n    std::string name;\n    std::vector<int> list;\n    void clear() { list.clear(); }\n};",
         false},
        {"std::string name();\nstd::vector<int> rows(int count, std::function<void(int)> each);", false},
        {"thread_local std::string path;\nusing Names = std::vector<std::string>;\nextern std::string shared;", false},
        {"#include <vector>\nvoid run() {\n    std::vector<int> local;\n}\nauto later = [] { std::string text; };",
         false},
        {"const Table& none() {\n    static const Table kNone;\n    return kNone;\n}", false},
        {"bool wanted() {\n    static const bool wanted = check();\n    return wanted;\n}", false},
        {"std::string& path() {\n    thread_local std::string path;\n    return path;\n}", false},
        {"std::string text(int key) {\n    static Plist shared;\n    return shared.has(key) ? shared[key] : \"\";\n}",
         false},
        {"std::vector<Popup*> copy() {\n    static std::vector<Popup*> popups;\n    return popups;\n}", false},
        {"static Manager* make() {\n    return new Manager;\n}", false},
        {"static Manager* make();\nManager* one = make();", false},
        {"// a static that takes a raw new is the holder written again\nconst char* k = \"static T* p = new T;\";",
         false},
        {"Manager* Manager::get() {\n    static Manager* instance = [] {\n        auto* made = "
         "&engine::immortal<Manager>();\n"
         "        made->init();\n        return made;\n    }();\n    return instance;\n}",
         false},
        {"void run() {\n    static int calls = 0;\n    const auto later = [] { return new Job; };\n}", false},
    };
    for (const auto& [text, found] : cases) EXPECT_EQ(processLongFaultsIn(text).empty(), !found) << text;
}

}  // namespace

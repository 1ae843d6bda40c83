#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodeText.h"
#include "support/Paths.h"

// CTest runs every test in a process of its own, many at once, so a file that two tests write is a race that fails
// one of them now and then. Each test writes in its own folders only: a `TempDir`, the game's data folder (one of
// those), or `support::ownPath`, which is also its working folder; what many share is made once under a lock by
// `support::sharedFolder`. Only the support layer names the build folder, the system's temporary folder or a working
// folder of its own choosing; a test names the build folder only for the programs that it runs.

namespace {

namespace fs = std::filesystem;

/// What a line of a test may not do, and why.
struct Rule {
    code_text::Regex pattern;
    const char* why;
};

/// The folders that every test reads and none may write: the sources, the baked content beside the build, and what
/// `support::sharedFolder` made, which is only read after.
const code_text::Regex kSharedFolder(R"(\b(sourceDir|contentDir|sharedFolder)\s*\()");
constexpr const char* kSharedFolderWhy =
    "the sources, the baked content and the shared folders are every test's: change a copy in a TempDir";

/// The calls that write a path, and which of their arguments it is.
struct Write {
    code_text::Regex call;
    size_t destination;
    /// The words that the call's name holds one of, which spare a text that holds none the expression.
    std::vector<std::string_view> words;
};
const Write kWrites[] = {
    {code_text::Regex(R"(\b(ofstream|fstream)\s*\w*\s*[({])"), 0, {"fstream"}},
    {code_text::Regex(R"(\b(writeFile|savePng|saveScreenshot|create_directories|create_directory|remove_all|remove|)"
                      R"(permissions|resize_file|last_write_time)\s*\()"),
     0,
     {"writeFile", "savePng", "saveScreenshot", "create_director", "remove", "permissions", "resize_file",
      "last_write_time"}},
    {code_text::Regex(R"(\b(copy_file|copy|rename|create_symlink|create_hard_link)\s*\()"),
     1,
     {"copy", "rename", "create_symlink", "create_hard_link"}},
};

/// Whether a call of `fopen` opens its path to write: its mode, the second argument, writes, appends or updates.
bool opensToWrite(const std::vector<std::string>& arguments) {
    return arguments.size() > 1 && std::regex_search(arguments[1], code_text::Regex(R"re("[^"]*[wa+][^"]*")re"));
}

/// The arguments of the call or the braces whose opening ends at `open`, over as many lines as they take.
std::vector<std::string> argumentsFrom(const std::string& text, size_t open) {
    std::vector<std::string> arguments(1);
    for (int depth = 0; open < text.size(); ++open) {
        const char c = text[open];
        if ((c == ')' || c == '}' || c == ';') && depth == 0) break;
        depth += (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
        if (c == ',' && depth == 0)
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    return arguments;
}

/// Where the statement that goes on at `from` ends: its semicolon, or the closing of the braces that it stands in.
size_t statementEnd(const std::string& text, size_t from) {
    for (int depth = 0; from < text.size(); ++from) {
        const char c = text[from];
        if (depth == 0 && (c == ';' || c == ')' || c == '}')) return from;
        depth += (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
    }
    return from;
}

/// A name bound to a shared folder, from the end of the statement that binds it to the end of its block.
struct Binding {
    size_t from, to;
    std::string name;
};

/// The names bound at a place of the text.
std::set<std::string> boundAt(const std::vector<Binding>& bindings, size_t at) {
    std::set<std::string> names;
    for (const Binding& binding : bindings)
        if (binding.from <= at && at < binding.to) names.insert(binding.name);
    return names;
}

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// What a path begins with, past its spaces and a path's constructor: "sample" of "fs::path(sample) / "x"".
std::string_view pathStart(std::string_view path) {
    const auto skipSpaces = [&path] {
        while (!path.empty() && std::isspace(static_cast<unsigned char>(path.front()))) path.remove_prefix(1);
    };
    skipSpaces();
    for (const std::string_view constructor : {"std::filesystem::path", "fs::path"})
        if (path.starts_with(constructor)) {
            path.remove_prefix(constructor.size());
            skipSpaces();
            if (!path.empty() && (path.front() == '(' || path.front() == '{')) path.remove_prefix(1);
            skipSpaces();
        }
    return path;
}

/// The word that a path begins with, past a path's constructor, and what follows it: "(" for a call, ":" for a name of
/// a namespace, else nothing.
std::pair<std::string, char> leadingWord(std::string_view path) {
    path = pathStart(path);
    size_t length = 0;
    while (length < path.size() && isWordCharacter(path[length])) ++length;
    size_t next = length;
    while (next < path.size() && std::isspace(static_cast<unsigned char>(path[next]))) ++next;
    const char after = next < path.size() && (path[next] == '(' || path[next] == ':') ? path[next] : '\0';
    return {std::string(path.substr(0, length)), after};
}

/// The first name of a path, as `sample` of "sample / "x"" or of "fs::path(sample)"; none for a call.
std::string firstName(std::string_view path) {
    auto [word, after] = leadingWord(path);
    return after == '\0' ? word : "";
}

/// The name of the call that a path begins with, as `target` of "target() / "x""; none for anything else.
std::string calledName(std::string_view path) {
    auto [word, after] = leadingWord(path);
    return after == '(' ? word : "";
}

bool startsWithFolderCall(std::string_view value);

/// Whether a lambda or a function's body that opens at `from` returns a shared folder, as "[&] { return
/// support::contentDir() / "x"; }", or a name bound to one.
bool returnsSharedFolder(const std::string& text, size_t from, const std::set<std::string>& bound) {
    size_t open = text.find_first_not_of(" \t\n", from);
    if (open == std::string::npos) return false;
    // A lambda's capture, or the end of a function's empty parameters, stands before its body.
    if (text[open] == '[' || text[open] == ')') open = text.find_first_of("{;", open);
    if (open == std::string::npos || text[open] != '{') return false;
    int depth = 0;
    size_t close = open;
    for (; close < text.size(); ++close) {
        depth += (text[close] == '{') - (text[close] == '}');
        if (depth == 0) break;
    }
    const std::string body = text.substr(open, close - open);
    static const code_text::Regex returned(R"(\breturn\b\s*([^;]*);)");
    for (code_text::RegexIterator value(body.begin(), body.end(), returned), end; value != end; ++value) {
        const std::string path = (*value)[1];
        if (startsWithFolderCall(path) || bound.contains(firstName(path)) || bound.contains(calledName(path)))
            return true;
    }
    return false;
}

/// Whether a value begins with a call of a shared folder, as "support::contentDir() / "x"".
bool startsWithFolderCall(std::string_view value) {
    value = pathStart(value);
    if (value.starts_with("support::")) value.remove_prefix(9);
    for (const std::string_view call : {"sourceDir", "contentDir", "sharedFolder"})
        if (value.starts_with(call)) {
            value.remove_prefix(call.size());
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
            return value.starts_with('(');
        }
    return false;
}

/// Whether a path that a call writes lies in a shared folder: one of their calls stands in it, or it begins with a
/// name that the text bound to one of them, or with a call of such a name.
bool namesSharedFolder(const std::string& path, const std::set<std::string>& boundNames) {
    return std::regex_search(path, kSharedFolder) || boundNames.contains(firstName(path)) ||
           boundNames.contains(calledName(path));
}

/// Where the block that holds `from` closes.
size_t blockEnd(const std::string& text, size_t from) {
    for (int depth = 0; from < text.size(); ++from) {
        if (text[from] == '{') ++depth;
        if (text[from] == '}' && depth-- == 0) return from;
    }
    return text.size();
}

/// The names that the text binds to a shared folder, as "const fs::path sample = support::contentDir();", or to a
/// name bound so, as "const fs::path resources = sample / "GameResources";". A binding takes hold at the end of its
/// statement, so that the folder that `sharedFolder` returns is not the one that its maker's lambda is handed.
std::vector<Binding> bindingsIn(const std::string& text) {
    std::vector<Binding> found;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '=' && c != '{' && c != '(') continue;
        if (c == '=' && (text[at + 1] == '=' || (at > 0 && std::strchr("=!<>+-*/%&|^", text[at - 1])))) continue;
        size_t name = at;
        while (name > 0 && std::isspace(static_cast<unsigned char>(text[name - 1]))) --name;
        const size_t nameEnd = name;
        while (name > 0 && isWordCharacter(text[name - 1])) --name;
        if (name == nameEnd) continue;
        // The start of the value tells: a folder's call, a bound name or a call of one, or a lambda that returns one.
        const size_t from = at + 1;
        const std::string_view start = std::string_view(text).substr(from, 120);
        if (!startsWithFolderCall(start) && !boundAt(found, from).contains(firstName(start)) &&
            !boundAt(found, from).contains(calledName(start)) && !returnsSharedFolder(text, from, boundAt(found, from)))
            continue;
        const size_t taken = statementEnd(text, from);
        found.push_back({taken, blockEnd(text, taken), text.substr(name, nameEnd - name)});
    }
    return found;
}

/// The names of the streams that the text declares for writing, whose `open` writes the path that it is given.
std::set<std::string> writingStreams(const std::string& text) {
    static const code_text::Regex declared(R"(\b(?:std::)?(?:ofstream|fstream)\s+(\w+)\s*[;({])");
    std::set<std::string> names;
    for (code_text::RegexIterator match(text.begin(), text.end(), declared), end; match != end; ++match)
        names.insert((*match)[1]);
    return names;
}

/// A write of a text: where its call begins, and the path that it writes.
struct PathWrite {
    size_t at;
    std::string path;
};

/// Every write of a text by the calls that write files: the file system's, a stream's, `fopen`'s.
std::vector<PathWrite> directWritesIn(const std::string& text) {
    std::vector<PathWrite> writes;
    const auto add = [&](size_t at, size_t open, size_t destination) {
        const std::vector<std::string> arguments = argumentsFrom(text, open);
        if (destination < arguments.size()) writes.push_back({at, arguments[destination]});
    };
    for (const Write& write : kWrites)
        if (std::ranges::any_of(write.words, [&](std::string_view word) { return text.find(word) != text.npos; }))
            for (code_text::RegexIterator call(text.begin(), text.end(), write.call), end; call != end; ++call)
                add(call->position(), call->position() + call->length(), write.destination);
    static const code_text::Regex fopen(R"(\bfopen\s*\()");
    if (text.find("fopen") != std::string::npos)
        for (code_text::RegexIterator call(text.begin(), text.end(), fopen), end; call != end; ++call)
            if (opensToWrite(argumentsFrom(text, call->position() + call->length())))
                add(call->position(), call->position() + call->length(), 0);
    // A stream opened later writes where its `open` says: one declared for writing, or opened with a mode to write.
    if (text.find("open") == std::string::npos) return writes;
    const std::set<std::string> streams = writingStreams(text);
    static const code_text::Regex open(R"((\w+)\s*(\.|->)\s*open\s*\()");
    static const code_text::Regex writingMode(R"(ios(_base)?::(out|app|trunc))");
    for (code_text::RegexIterator call(text.begin(), text.end(), open), end; call != end; ++call) {
        const size_t from = call->position() + call->length();
        const bool writes = streams.contains((*call)[1]) ||
                            std::regex_search(text.substr(from, statementEnd(text, from) - from), writingMode);
        if (writes) add(call->position(), from, 0);
    }
    return writes;
}

/// The text's own functions that write a path that they are handed, as "void writeWhole(const fs::path& path,
/// const std::string& bytes) { std::ofstream(path) << bytes; }", each with which of its parameters the path is.
std::vector<std::pair<std::string, size_t>> ownWriters(const std::string& text) {
    static const code_text::Regex defined(R"(\b(\w+)\s*\(([^()]*)\)\s*(const\s*)?\{)");
    std::vector<std::pair<std::string, size_t>> writers;
    for (code_text::RegexIterator found(text.begin(), text.end(), defined), end; found != end; ++found) {
        const size_t open = found->position() + found->length() - 1;
        const std::string body = text.substr(open, blockEnd(text, open + 1) - open);
        std::vector<std::string> parameters;
        for (const std::string& parameter : argumentsFrom((*found)[2].str() + ")", 0)) {
            const size_t last = parameter.find_last_not_of(" \t\n");
            size_t name = last == std::string::npos ? 0 : last + 1;
            const size_t after = name;
            while (name > 0 && isWordCharacter(parameter[name - 1])) --name;
            parameters.push_back(parameter.substr(name, after - name));
        }
        for (const PathWrite& write : directWritesIn(body)) {
            const auto parameter = std::ranges::find(parameters, firstName(write.path));
            if (parameter != parameters.end() && !parameter->empty())
                writers.emplace_back((*found)[1], parameter - parameters.begin());
        }
    }
    return writers;
}

/// Every write in a test's text into a shared folder, by where its call begins: by a call that writes, or by one of
/// the text's own functions that writes the path that it is handed.
std::vector<size_t> sharedFolderWrites(const std::string& text) {
    const auto mentions = [&text](const char* folder) { return text.find(folder) != std::string::npos; };
    if (!mentions("sourceDir") && !mentions("contentDir") && !mentions("sharedFolder")) return {};
    const std::vector<Binding> bindings = bindingsIn(text);
    std::vector<PathWrite> writes = directWritesIn(text);
    for (const auto& [writer, parameter] : ownWriters(text)) {
        const code_text::Regex call("\\b" + writer + R"(\s*\()");
        for (code_text::RegexIterator found(text.begin(), text.end(), call), end; found != end; ++found) {
            const std::vector<std::string> arguments = argumentsFrom(text, found->position() + found->length());
            if (parameter < arguments.size())
                writes.push_back({static_cast<size_t>(found->position()), arguments[parameter]});
        }
    }
    std::vector<size_t> found;
    for (const PathWrite& write : writes)
        if (namesSharedFolder(write.path, boundAt(bindings, write.at))) found.push_back(write.at);
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

/// Every line of a test's text that reaches a path that other tests share, as "line: text: why".
std::vector<std::string> sharedWritesIn(const std::string& text) {
    const std::vector<Rule> rules = {
        {code_text::Regex(R"re(binaryDir\(\)(?!\s*/\s*"(qvgame|qvservice|qvbake)"))re"),
         "the build folder is shared: write in support::ownPath or a TempDir, or make it once in "
         "support::sharedFolder"},
        {code_text::Regex(R"re(temp_directory_path|mk[sd]temp|tmpnam|"/tmp/|current_path\s*\(\s*[^)\s])re"),
         "a folder of one's own choosing: use a support::TempDir or support::ownPath"},
        {code_text::Regex(R"re(ownPath\(\s*\)\s*\.\s*parent_path)re"),
         "the folder above a test's own is its program's, which all its tests share: write in support::ownPath"},
    };
    std::vector<std::string> lines;
    std::vector<size_t> starts;
    std::istringstream reading(text);
    for (std::string line; std::getline(reading, line);) {
        starts.push_back(lines.empty() ? 0 : starts.back() + lines.back().size() + 1);
        lines.push_back(line);
    }
    const auto lineOf = [&](size_t at) {
        return static_cast<size_t>(std::ranges::upper_bound(starts, at) - starts.begin()) - 1;
    };
    std::vector<std::string> found;
    for (size_t number = 0; number < lines.size(); ++number)
        for (const Rule& rule : rules)
            if (std::regex_search(lines[number], rule.pattern))
                found.push_back(std::to_string(number + 1) + ": " + lines[number] + ": " + rule.why);
    for (const size_t at : sharedFolderWrites(text)) {
        const size_t number = lineOf(at);
        found.push_back(std::to_string(number + 1) + ": " + lines[number] + ": " + kSharedFolderWhy);
    }
    return found;
}

/// Every line of the tests and their support that reaches a path that other tests share, as "file:line: text: why".
std::vector<std::string> sharedWrites() {
    // These make the folders that the rules name, and this file names the rules.
    const std::vector<fs::path> makers = {"support/Paths.h", "support/Paths.cpp", "support/TempDir.cpp",
                                          "support/TestFiles.cpp", "core/TestFilesTest.cpp"};
    const fs::path tests = support::sourceDir() / "tests";
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(tests)) {
        const fs::path relative = fs::relative(entry.path(), tests);
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        if (std::ranges::find(makers, relative) != makers.end()) continue;
        const std::string text = code_text::textOf(entry.path());
        for (const std::string& line : sharedWritesIn(text)) found.push_back("tests/" + relative.string() + ":" + line);
    }
    return found;
}

TEST(TestFiles, NoTestWritesAPathThatAnotherMayWrite) {
    EXPECT_THAT(sharedWrites(), testing::IsEmpty());
}

// Each folder that every test shares is known, the baked content and what `sharedFolder` made as well as the build
// folder, the sources and the folder above a test's own: a write into one is found however it is written, the folder
// named in the call, bound to a name in one step or in two, made by a lambda or a function, on the call's next line,
// opened by a stream after it was declared or by `fopen` to write, or written through the file's own helper; a copy
// out of it into a test's own folder, a read, and the folder that a maker is handed are none.
TEST(TestFiles, AWriteIntoAnyFolderThatEveryTestSharesIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {R"(std::ofstream(support::binaryDir() / "x.txt") << 1;)", true},
        {R"(std::ofstream(support::contentDir() / "GameResources/function.txt") << "{}";)", true},
        {R"(std::ofstream out{support::contentDir() / "x"};)", true},
        {R"(fs::copy_file(patch, support::contentDir("modern") / "GameResources" / "x.json");)", true},
        {R"(fs::remove_all(support::contentDir("classic") / "GameResources");)", true},
        {"const fs::path variant = support::contentDir();\nstd::ofstream stream(variant / \"x\");", true},
        {"const fs::path sources = support::sourceDir() / \"assets\";\nfs::rename(old, sources / \"x\");", true},
        {"const fs::path sample = support::contentDir();\nconst fs::path resources = sample / \"GameResources\";\n"
         "std::ofstream(resources / \"function.txt\") << \"{}\";",
         true},
        {"fs::path folder(support::contentDir());\nconst auto table = fs::path(folder) / \"json\";\n"
         "fs::remove(table / \"x.json\");",
         true},
        {"std::ofstream out;\nout.open(support::contentDir() / \"GameResources/function.txt\");", true},
        {"std::fstream file;\nfile.open(support::sourceDir() / \"x\", std::ios::out);", true},
        {"fs::copy_file(folder.path() / \"function.txt\",\n              support::contentDir() / \"function.txt\");",
         true},
        {"const fs::path baked = support::sharedFolder(\"bake\", make);\nstd::ofstream(baked / \"x.txt\") << 1;", true},
        {R"(bake::writeFile(support::sharedFolder("bake", make) / "x.txt", "");)", true},
        {"void writeWhole(const fs::path& path, const std::string& bytes) {\n"
         "    std::ofstream(path, std::ios::binary) << bytes;\n}\n"
         "TEST(A, B) {\n    writeWhole(support::contentDir() / \"function.txt\", \"\");\n}",
         true},
        {R"(std::FILE* file = std::fopen((support::sourceDir() / "x").c_str(), "wb");)", true},
        {"const auto target = [&] { return support::contentDir() / \"GameResources\"; };\n"
         "std::ofstream(target() / \"x.txt\") << 1;",
         true},
        {"fs::path sample() {\n    return support::contentDir(\"modern\");\n}\n"
         "void damage() {\n    fs::remove_all(sample() / \"json\");\n}",
         true},
        {R"(std::ofstream(support::ownPath().parent_path() / "x.txt") << 1;)", true},
        {"void writeWhole(const fs::path& path, const std::string& bytes) {\n"
         "    std::ofstream(path, std::ios::binary) << bytes;\n}\n"
         "TEST(A, B) {\n    writeWhole(folder.path() / \"x\", support::contentDir().string());\n}",
         false},
        {R"(std::FILE* file = std::fopen((support::contentDir() / "x").c_str(), "rb");)", false},
        {"const auto target = [&] { return folder.path() / \"x\"; };\nstd::ofstream(target()) << "
         "support::contentDir();",
         false},
        {R"(EXPECT_EQ(support::ownPath("a.png").parent_path(), support::ownPath());)", false},
        {R"(fs::copy_file(support::contentDir() / "GameResources/function.txt", folder.path() / "function.txt");)",
         false},
        {"const fs::path variant = support::contentDir();\nfs::copy(variant / \"GameResources\", folder.path());",
         false},
        {"fs::copy_file(support::contentDir() / \"function.txt\",\n              folder.path() / \"function.txt\");",
         false},
        {R"(const std::string text = readFile(support::contentDir() / "GameResources/function.txt");)", false},
        {"std::ifstream in;\nin.open(support::contentDir() / \"GameResources/function.txt\");", false},
        {R"(fs::path program = support::binaryDir() / "qvservice";)", false},
        {"const fs::path folder = support::sharedFolder(\"bake\", [](const fs::path& folder) {\n"
         "    const fs::path told = folder / \"told.txt\";\n    bake::writeFile(told, \"\");\n});",
         false},
        {"void a() {\n    const fs::path folder = support::contentDir();\n}\n"
         "void b(const fs::path& folder) {\n    std::ofstream(folder / \"x\");\n}",
         false},
    };
    for (const auto& [text, found] : cases) EXPECT_EQ(sharedWritesIn(text).empty(), !found) << text;
}

// The build names each source from the checkout: an object that the shared cache hands this clone from another's build
// names the file of this clone when a check in it fails, not one of the other clone's.
TEST(TestFiles, AFailureNamesTheFileOfItsOwnCheckout) {
    const fs::path named = __FILE__;
    EXPECT_TRUE(named.is_relative()) << named;
    EXPECT_TRUE(fs::exists(support::sourceDir() / named)) << named;
}

class OwnFolders : public testing::TestWithParam<int> {};

// A parameterized test's name holds slashes, and each of its cases has a folder of its own all the same.
TEST_P(OwnFolders, AreEachTestsWorkingFolder) {
    EXPECT_EQ(fs::current_path(), support::ownPath());
    EXPECT_EQ(support::ownPath().filename(), "Both-OwnFolders.AreEachTestsWorkingFolder-" + std::to_string(GetParam()));
    EXPECT_EQ(support::ownPath("a.png").parent_path(), support::ownPath());
}

INSTANTIATE_TEST_SUITE_P(Both, OwnFolders, testing::Values(0, 1));

}  // namespace

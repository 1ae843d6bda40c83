#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"
#include "net/KeptList.h"
#include "support/Paths.h"

// Every file that the game keeps in its own folder is read by one reader, `readKeptFile` (src/core/DamagedFile.h),
// which tells a file that is damaged from one that is missing: read any other way, a file emptied or cut short reads
// as none, and the game writes over it with no word to the player and no copy for support. This check finds a read of
// the game's own folder anywhere else in src/, however its path is made and read: named in the call, bound to a name
// before it, made by a function of the same file, handed to a function or a lambda that reads it, or to the
// constructor of a class that reads it, by a stream of either way too.
//
// It leaves, by design: the platform layer, which stands below the reader and keeps two files with a rule of their
// own (`settings.plist`, whose damage `UserDefault::onDamaged` hears, and the device id's copy beside it); the saves
// and the records of battles beside them, whose checked reader lists a damaged slot as such and never writes over it
// unasked; a module's files, which come with its download; and the databases, which their library opens.

namespace {

using code_text::argumentsAt;
using code_text::codeOf;
using code_text::holdsWord;

/// The one reader, the file functions that it reads through, and the parser of the saves.
const std::set<std::string, std::less<>> kReaders = {"core/DamagedFile.cpp", "core/ChessFile.cpp", "core/ChessFile.h",
                                                     "state/save/DHistoryParser.cpp"};

/// What the game keeps in its own folder that is not read as a kept file, by how its name is made: the saves and the
/// records of battles beside them, which the checked save reads (`slotFileName`, `BattleReplay::fileName`), and a
/// module's feature table, which comes with the module's download.
const code_text::Regex kNotKept(R"(\b(slotFileName|BattleReplay::fileName|kFeatureFile)\b)");
/// The same, in the replay's own files, which name their records `fileName` alone.
const code_text::Regex kNotKeptInReplays(R"(\b(slotFileName|fileName|kFeatureFile)\b)");

/// The folder itself, and a kept file's path as the reader gives it.
const code_text::Regex kTheFolder(
    R"(\b(getWritablePath|keptFilePath)\s*\(|\bgetResourcePath\s*\([^,()]*(\([^()]*\))?[^,()]*,\s*true\b)");

/// Whether an expression matches `what`, itself or through a name bound to it.
bool names(const std::string& expression, const code_text::Regex& what, const std::set<std::string>& bound) {
    if (std::regex_search(expression, what)) return true;
    return std::ranges::any_of(bound, [&](const std::string& name) { return holdsWord(expression, name); });
}

/// The names that a source binds to what `what` matches: a variable given it, as "const std::string path =
/// FileUtils::getWritablePath() + kFile;", or a function that returns it, as "std::string path() { return
/// FileUtils::getWritablePath() + kFile; }", and the names bound to those in turn.
std::set<std::string> namesBoundTo(const std::string& code, const code_text::Regex& what) {
    static const code_text::Regex variable(R"(\b(\w+)\s*(=|\{)(?!=))");
    static const code_text::Regex function(R"(\b(\w+)\s*\([^()]*\)\s*(const\s*)?\{)");
    static const code_text::Regex returned(R"(\breturn\b([^;]*);)");
    static const std::set<std::string, std::less<>> keywords = {
        "if", "for", "while", "switch", "catch", "return", "const", "else", "namespace", "do", "try"};
    std::set<std::string> bound;
    for (size_t before = std::string::npos; before != bound.size();) {
        before = bound.size();
        for (code_text::RegexIterator found(code.begin(), code.end(), variable), end; found != end; ++found) {
            if (keywords.contains((*found)[1].str())) continue;
            const size_t from = found->position() + found->length();
            const bool braced = (*found)[2] == "{";
            const size_t to = braced ? code_text::closing(code, from - 1) : code.find(';', from);
            const std::string value = code.substr(from, to - from);
            // Braces that hold statements are a block, not a value.
            if (braced && value.find(';') != std::string::npos) continue;
            if (names(value, what, bound)) bound.insert((*found)[1]);
        }
        // A member that a constructor's list makes of it, as ": path_(keptFilePath(name))".
        for (size_t list = code.find(": "); list != std::string::npos; list = code.find(": ", list + 2)) {
            const size_t before = code.find_last_not_of(" \t\n", list == 0 ? 0 : list - 1);
            if (before == std::string::npos || code[before] != ')' || (list + 2 < code.size() && code[list + 1] == ':'))
                continue;
            for (size_t at = list + 1;;) {
                static const code_text::Regex member(R"(^\s*(\w+)\s*[({])");
                std::smatch made;
                const std::string rest = code.substr(at, std::min<size_t>(200, code.size() - at));
                if (!std::regex_search(rest, made, member)) break;
                const size_t open = at + made.length() - 1, close = code_text::closing(code, open);
                if (names(code.substr(open + 1, close - open - 1), what, bound)) bound.insert(made[1]);
                const size_t next = code.find_first_not_of(" \t\n", close + 1);
                if (next == std::string::npos || code[next] != ',') break;
                at = next + 1;
            }
        }
        for (code_text::RegexIterator found(code.begin(), code.end(), function), end; found != end; ++found) {
            if (keywords.contains((*found)[1].str())) continue;
            const size_t open = found->position() + found->length() - 1;
            const std::string body = code.substr(open, code_text::closing(code, open) - open);
            for (code_text::RegexIterator value(body.begin(), body.end(), returned); value != end; ++value)
                if (names((*value)[1], what, bound)) bound.insert((*found)[1]);
        }
    }
    return bound;
}

/// A read of a path: where its call begins, and the path.
struct PathRead {
    size_t at;
    std::string path;
};

/// Every read of a path in code by the file system's readers, which read the path that their first argument makes.
std::vector<PathRead> directPathReadsIn(const std::string& code) {
    static const code_text::Regex pathRead(
        R"(\b(readText|readBytes|directReadFile|encryptReadFile|readResource|Plist::read|Plist::load|fopen)\s*\()"
        R"(|\b(?:if|f)stream\s+\w+\s*[({]|\b(?:if|f)stream\s*[({])");
    // A stream made first and opened after, as "std::ifstream in; in.open(path);".
    static const code_text::Regex madeStream(R"(\b(?:if|f)stream\s+(\w+)\s*;)");
    std::vector<PathRead> reads;
    // Most sources read no file: the words of the readers spare them the expressions below.
    static constexpr std::string_view kReaderWords[] = {"read", "Read", "Plist", "fopen", "stream"};
    if (std::ranges::none_of(kReaderWords, [&](std::string_view word) { return code.find(word) != code.npos; }))
        return reads;
    const auto add = [&](size_t at, size_t open) {
        const std::vector<std::string> arguments = argumentsAt(code, open);
        // A stream of both ways reads unless it is opened only to write.
        const bool writes = arguments.size() > 1 && holdsWord(arguments[1], "out") && !holdsWord(arguments[1], "in");
        if (!writes) reads.push_back({at, arguments.front()});
    };
    for (code_text::RegexIterator call(code.begin(), code.end(), pathRead), end; call != end; ++call)
        add(static_cast<size_t>(call->position()), call->position() + call->length() - 1);
    for (code_text::RegexIterator
             made(code.find("stream ") == code.npos ? code.end() : code.begin(), code.end(), madeStream),
         end;
         made != end; ++made) {
        const code_text::Regex opened("\\b" + (*made)[1].str() + R"(\s*(\.|->)\s*open\s*\()");
        for (code_text::RegexIterator call(code.begin(), code.end(), opened); call != end; ++call)
            add(static_cast<size_t>(call->position()), call->position() + call->length() - 1);
    }
    return reads;
}

/// Every read of a path in code: by the file system's readers, and by a function of the code that hands one of its
/// parameters to them, as "std::string whole(const std::string& path) { return FileUtils::readText(path).value(); }".
std::vector<PathRead> pathReadsIn(const std::string& code) {
    std::vector<PathRead> reads = directPathReadsIn(code);
    // A function that reads its parameter holds a read itself.
    if (reads.empty()) return reads;
    // A function, or a lambda bound to a name, as "const auto whole = [](const std::string& path) { ... };".
    static const code_text::Regex defined(
        R"(\b(\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*)\)\s*(?:const\s*|mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{)");
    for (code_text::RegexIterator found(code.begin(), code.end(), defined), end; found != end; ++found) {
        const size_t open = found->position() + found->length() - 1;
        const std::vector<std::string> parameters = argumentsAt(code, code.find('(', found->position(1)));
        for (const PathRead& read : directPathReadsIn(code.substr(open, code_text::closing(code, open) - open))) {
            const auto handed = std::ranges::find_if(parameters, [&](const std::string& parameter) {
                const size_t name = parameter.find_last_of(" &*");
                return !parameter.empty() &&
                       holdsWord(read.path, parameter.substr(name == std::string::npos ? 0 : name + 1));
            });
            if (handed == parameters.end()) continue;
            const code_text::Regex call("\\b" + (*found)[1].str() + R"(\s*\()");
            for (code_text::RegexIterator use(code.begin(), code.end(), call); use != end; ++use) {
                const std::vector<std::string> arguments = argumentsAt(code, use->position() + use->length() - 1);
                if (static_cast<size_t>(handed - parameters.begin()) < arguments.size())
                    reads.push_back({static_cast<size_t>(use->position()), arguments[handed - parameters.begin()]});
            }
            break;
        }
    }
    return reads;
}

/// The classes that read the path that their constructor is handed, by name, with the place of that parameter: a
/// constructor keeps a parameter in a member, `path_(std::move(path))` or `path_ = path;`, that a read of the class
/// reads, as a shared kept list given its file would.
using PathTakers = std::map<std::string, size_t, std::less<>>;
PathTakers classesThatReadTheirPath(const std::string& code) {
    static const code_text::Regex constructor(R"(\b(\w+)(?:::(\w+))?\s*\(([^()]*)\)\s*(:[^{;]*)?\{)");
    PathTakers takers;
    const std::vector<PathRead> reads = directPathReadsIn(code);
    if (reads.empty()) return takers;
    static const code_text::Regex declared(R"(\b(?:class|struct)\s+(\w+))");
    std::set<std::string, std::less<>> classes;
    for (code_text::RegexIterator found(code.begin(), code.end(), declared), end; found != end; ++found)
        classes.insert((*found)[1]);
    for (code_text::RegexIterator found(code.begin(), code.end(), constructor), end; found != end; ++found) {
        const std::string name = (*found)[2].matched ? (*found)[2].str() : (*found)[1].str();
        if ((*found)[2].matched ? (*found)[1] != (*found)[2] : !classes.contains(name)) continue;
        const size_t open = found->position() + found->length() - 1;
        const std::string kept = (*found)[4].str() + code.substr(open, code_text::closing(code, open) - open);
        const std::vector<std::string> parameters = argumentsAt(code, code.find('(', found->position(1)));
        for (size_t at = 0; at < parameters.size(); ++at) {
            const size_t cut = parameters[at].find_last_of(" &*");
            const std::string parameter = parameters[at].substr(cut == std::string::npos ? 0 : cut + 1);
            if (parameter.empty()) continue;
            const code_text::Regex member(R"(\b(\w+)\s*(?:[({]|=)\s*(?:std::move\s*\()?\s*)" + parameter + R"(\b)");
            for (code_text::RegexIterator held(kept.begin(), kept.end(), member); held != end; ++held)
                if ((*held)[1] != parameter && std::ranges::any_of(reads, [&](const PathRead& read) {
                        return holdsWord(read.path, (*held)[1].str());
                    }))
                    takers[name] = at;
        }
    }
    return takers;
}

/// Every line of a source that reads a kept file past its reader, as "line: why". `takers` are the classes of other
/// sources that read the path that they are made with.
std::vector<std::string> keptFileReadsIn(const std::string& text, const code_text::Regex& notKeptName = kNotKept,
                                         const PathTakers& takers = {}) {
    const std::string code = codeOf(text);
    std::vector<std::string> found;
    const auto fault = [&](size_t at, const char* why) {
        found.push_back(std::to_string(code_text::lineOf(code, at)) + ": " + why);
    };
    // What names are bound is worked out only for a source that reads files at all, which few do.
    std::optional<std::set<std::string>> folderNames, notKeptNames;
    const auto folder = [&]() -> const std::set<std::string>& {
        if (!folderNames) folderNames = namesBoundTo(code, kTheFolder);
        return *folderNames;
    };
    const auto notKept = [&]() -> const std::set<std::string>& {
        if (!notKeptNames) notKeptNames = namesBoundTo(code, notKeptName);
        return *notKeptNames;
    };
    // The resource readers read the game's own folder by their second argument.
    static const code_text::Regex resourceRead(R"(\b(ChessReadFile|ChessDirectReadFile|ChessEncryptReadFile)\s*\()");
    for (code_text::RegexIterator call(code.begin(), code.end(), resourceRead), end; call != end; ++call) {
        const std::vector<std::string> arguments = argumentsAt(code, call->position() + call->length() - 1);
        if (arguments.size() > 1 && arguments[1] != "false" && !names(arguments.front(), notKeptName, notKept()))
            fault(call->position(), "a kept file read past its reader: read it with readKeptFile");
    }
    // The file system's readers read the path that their first argument makes, and so do the source's own functions
    // that hand a parameter of theirs to one.
    for (const PathRead& read : pathReadsIn(code))
        if (names(read.path, kTheFolder, folder()) && !names(read.path, notKeptName, notKept()))
            fault(read.at,
                  "a kept file read past its reader: read it with readKeptFile, KeptForm::Plain for a file "
                  "written plain");
    // A class that reads the path that it is made with, made with a path of the folder: as a variable, a temporary
    // or by make_unique and make_shared.
    PathTakers all = classesThatReadTheirPath(code);
    all.insert(takers.begin(), takers.end());
    for (const auto& [name, parameter] : all) {
        if (!holdsWord(code, name)) continue;
        const code_text::Regex made(R"(\b)" + name + R"(\s*>?\s*(?:\w+\s*)?[({]|\bmake_(?:unique|shared)\s*<\s*)" +
                                    name + R"(\s*>\s*\()");
        for (code_text::RegexIterator use(code.begin(), code.end(), made), end; use != end; ++use) {
            const std::vector<std::string> arguments = argumentsAt(code, use->position() + use->length() - 1);
            if (parameter < arguments.size() && names(arguments[parameter], kTheFolder, folder()) &&
                !names(arguments[parameter], notKeptName, notKept()))
                fault(use->position(),
                      "a kept file read past its reader by a class made with its path: make it with the file's name "
                      "and read it with readKeptFile");
        }
    }
    return found;
}

TEST(KeptFiles, AreReadByTheirOneReaderOnly) {
    std::vector<std::string> found;
    int readers = 0;
    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    // A class and its constructor may stand in a header, its reads in the source beside it.
    PathTakers takers;
    std::map<std::string, std::string> classFiles;
    for (const auto& [relative, text] : sources)
        if (!relative.starts_with("platform/") && !kReaders.contains(relative))
            classFiles[relative.substr(0, relative.rfind('.'))] += codeOf(text) + "\n";
    for (const auto& [stem, code] : classFiles) takers.merge(classesThatReadTheirPath(code));
    for (const auto& [relative, text] : sources) {
        if (relative.starts_with("platform/") || kReaders.contains(relative)) continue;
        readers += holdsWord(codeOf(text), "readKeptFile");
        const bool replays = relative.starts_with("battle/replay/");
        for (const std::string& fault : keptFileReadsIn(text, replays ? kNotKeptInReplays : kNotKept, takers))
            found.push_back("src/" + relative + ":" + fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // The check reads the sources that it is meant to: the kept files' readers are among them.
    EXPECT_GT(readers, 10);
}

// Each way of reading the game's own folder past the reader is found, the path named in the call, over two lines,
// bound to a name, made by a function of the file or by a name bound to such a name, or read through a function of the
// file that reads the path that it is handed; the reader itself, the game's
// resources, a write, a file set aside and words in a comment or a text are none.
TEST(KeptFiles, EveryShapeOfAReadPastTheReaderIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"const auto text = ChessReadFile(kOldAccountFile, true);", true},
        {"const std::string stored = ChessDirectReadFile(kAccountIdFile,\n                                  true);",
         true},
        {"if (const auto file = ChessEncryptReadFile(name, writable, kind)) use(*file);", true},
        {"std::string path() {\n    return engine::FileUtils::getWritablePath() + kFile;\n}\n"
         "Json::Value load() {\n    const auto text = engine::FileUtils::readText(path());\n}",
         true},
        {"const std::string file = FileUtils::getWritablePath() + \"bbs.json\";\nstd::ifstream in(file);", true},
        {"const std::string folder = FileUtils::getWritablePath();\nconst std::string copy = folder + kIdFile;\n"
         "id = FileUtils::readBytes(copy);",
         true},
        {"const auto read = engine::Plist::read(keptFilePath(\"x.plist\"));", true},
        {"std::FILE* f = std::fopen(ChessFile::getResourcePath(name, true, kGameResource).c_str(), \"rb\");", true},
        {"auto text = ChessFile::directReadFile(ChessFile::getResourcePath(std::string(name), true, kind));", true},
        {"std::optional<std::string> read(std::string_view name, bool writable) {\n"
         "    return ChessDirectReadFile(name, writable);\n}",
         true},
        {"std::string whole(const std::string& path) {\n    return FileUtils::readText(path).value_or(\"\");\n}\n"
         "void load() {\n    parse(whole(FileUtils::getWritablePath() + kFile));\n}",
         true},
        {"std::string whole(const std::string& path) {\n    return FileUtils::readText(path).value_or(\"\");\n}\n"
         "void load() {\n    parse(whole(\"colorAdjustHSL.fsh\"));\n}",
         false},
        {"const KeptFile kept = readKeptFile(kFile);", false},
        {"const auto body = ChessEncryptReadFile(DHistoryParser::slotFileName(slot, true), true);", false},
        {"const auto record = ChessEncryptReadFile(BattleReplay::fileName(kWorldBossReplay), true);", false},
        {"std::string fileName(int slot) {\n    return fmt::format(\"gifts_{}.dat\", slot);\n}\n"
         "const auto text = ChessReadFile(fileName(2), true);",
         true},
        {"const std::string path = ChessFile::getResourcePath(slotFileName(slot, false), true, kGameResource);\n"
         "const auto bytes = ChessFile::directReadFile(path);",
         false},
        {"const KeptFile kept = readKeptFile(kFile, KeptForm::Plain);", false},
        {"const auto text = ChessReadFile(\"json/const.json\");", false},
        {"js::parse(ChessReadFile(\"blockwords.json\", false, kGlobalResource).value_or(\"\"), list);", false},
        {"program = create(engine::FileUtils::readText(\"colorAdjustHSL.fsh\").value_or(\"\"));", false},
        {"std::string path() {\n    return engine::FileUtils::getWritablePath() + kFile;\n}\n"
         "void store() {\n    engine::FileUtils::writeFile(path(), text);\n    setDamagedFileAside(path());\n}",
         false},
        {"// read as ChessReadFile(kFile, true) did\nconst char* k = \"readText(getWritablePath())\";", false},
        // The shapes that a newcomer writes as often: a stream of both ways, one opened after it is made, a lambda
        // handed the path, and a class that keeps the path that it is made with, as a shared kept list would.
        {"std::fstream file(keptFilePath(kFile));\nfile >> text;", true},
        {"std::ifstream in;\nin.open(FileUtils::getWritablePath() + kFile);", true},
        {"std::fstream file(keptFilePath(kFile), std::ios::out | std::ios::trunc);\nfile << text;", false},
        {"const auto whole = [](const std::string& path) { return FileUtils::readText(path).value_or(\"\"); };\n"
         "parse(whole(keptFilePath(kFile)));",
         true},
        {"class KeptList {\npublic:\n    explicit KeptList(std::string path) : path_(std::move(path)) {}\n"
         "    Json::Value load() const { return parse(FileUtils::readText(path_)); }\n\nprivate:\n"
         "    std::string path_;\n};\nKeptList& payments() {\n"
         "    static KeptList list(keptFilePath(\"payments.json\"));\n    return list;\n}",
         true},
        {"class KeptList {\npublic:\n    explicit KeptList(std::string path) : path_(std::move(path)) {}\n"
         "    Json::Value load() const { return parse(FileUtils::readText(path_)); }\n\nprivate:\n"
         "    std::string path_;\n};\nauto list = std::make_unique<KeptList>(FileUtils::getWritablePath() + kFile);",
         true},
        {"class KeptList {\npublic:\n    explicit KeptList(std::string name) : name_(std::move(name)) {}\n"
         "    KeptFile load() const { return readKeptFile(name_); }\n\nprivate:\n"
         "    std::string name_;\n};\nKeptList list(\"payments.json\");",
         false},
        // A class given the file's name that makes the path in its constructor's list, or in its body.
        {"class KeptList {\npublic:\n    explicit KeptList(std::string name) : path_(keptFilePath(name)) {}\n"
         "    Json::Value load() const { return parse(FileUtils::readText(path_)); }\n\nprivate:\n"
         "    std::string path_;\n};\nKeptList list(\"payments.json\");",
         true},
        {"class KeptList {\npublic:\n    KeptList(std::string name, int kind)\n        : kind_(kind), "
         "path_{FileUtils::getWritablePath() + name} {}\n"
         "    Json::Value load() const {\n        std::ifstream in(path_);\n        return parse(in);\n    "
         "}\n\nprivate:\n"
         "    int kind_;\n    std::string path_;\n};",
         true},
        {"class KeptList {\npublic:\n    explicit KeptList(std::string name) : name_(name), path_(keptFilePath(name)) "
         "{}\n"
         "    KeptFile load() const { return readKeptFile(name_); }\n    void store(const std::string& text) const {\n"
         "        engine::FileUtils::writeFile(path_, text);\n    }\n\nprivate:\n    std::string name_, path_;\n};",
         false},
    };
    for (const auto& [text, found] : cases) EXPECT_EQ(keptFileReadsIn(text).empty(), !found) << text;
}

/// A call of the one reader, and the names of the files that it reads, as far as the sources tell them.
struct KeptRead {
    std::string place;  ///< "file: function"
    size_t line;
    std::set<std::string> names;
    bool named = true;  ///< false where a name is made at run time, which no constant of the sources holds
};

/// The text of a constant of the sources, "constexpr const char* kFile = "x.dat";", by its name, in the source first.
std::optional<std::string> constantText(const std::string& name, const std::string& text,
                                        const std::vector<code_text::Source>& sources) {
    const code_text::Regex constant("\\b" + name + R"re(\s*(?:\[\])?\s*=\s*"([^"]+)")re");
    std::smatch found;
    if (std::regex_search(text, found, constant)) return found[1];
    for (const auto& source : sources)
        if (source.text.find(name) != std::string::npos && std::regex_search(source.text, found, constant))
            return found[1];
    return std::nullopt;
}

/// The texts that the rows of a table of the sources give a member, "file" of
/// `{Id::Payments, "payments.json", "words"}` where the rows' struct declares `const char* file;` second: a register of
/// kept files that names each file once.
std::set<std::string> registeredAs(const std::string& member, const std::string& type,
                                   const std::vector<code_text::Source>& sources) {
    static const code_text::Regex structure(R"(\bstruct\s+(\w+)\s*\{)");
    static const code_text::Regex field(R"(([A-Za-z_]\w*)\s*(?:=[^;]*)?;)");
    std::set<std::string> texts;
    for (const auto& source : sources) {
        if (!holdsWord(source.text, member)) continue;
        const std::string code = codeOf(source.text);
        for (code_text::RegexIterator found(code.begin(), code.end(), structure), end; found != end; ++found) {
            const size_t open = found->position() + found->length() - 1;
            const std::string body = code.substr(open + 1, code_text::closing(code, open) - open - 1);
            // Its fields in order; a struct with functions or nested types is no row of a table.
            if (body.find_first_of("(){}") != std::string::npos) continue;
            std::vector<std::string> fields;
            for (code_text::RegexIterator each(body.begin(), body.end(), field); each != end; ++each)
                fields.push_back((*each)[1]);
            const auto at = std::ranges::find(fields, member);
            if (at == fields.end() || (!type.empty() && (*found)[1] != type)) continue;
            const size_t index = at - fields.begin();
            const code_text::Regex table("\\b" + (*found)[1].str() + R"(\s+\w+\s*\[\s*\]\s*=\s*\{)");
            for (const auto& holder : sources) {
                if (!holdsWord(holder.text, (*found)[1].str())) continue;
                const std::string tableCode = codeOf(holder.text);
                for (code_text::RegexIterator rows(tableCode.begin(), tableCode.end(), table); rows != end; ++rows) {
                    const size_t first = rows->position() + rows->length() - 1;
                    for (const std::string& row : argumentsAt(holder.text, first)) {
                        if (!row.starts_with("{")) continue;
                        const std::vector<std::string> values = argumentsAt(row, 0);
                        if (index < values.size() && values[index].size() > 1 && values[index].front() == '"')
                            texts.insert(values[index].substr(1, values[index].size() - 2));
                    }
                }
            }
        }
    }
    return texts;
}

/// What an argument names: a text, a constant, a file of a register, or a parameter of the function that holds it,
/// which its callers hand on, in its own source first.
void resolve(const std::string& argument, size_t at, const code_text::Source& source,
             const std::vector<code_text::Source>& sources, KeptRead& read, int depth) {
    static const code_text::Regex text(R"re(^"([^"]*)"$)re"), name(R"(^(?:\w+::)*(\w+)$)");
    std::smatch found;
    if (std::regex_match(argument, found, text)) return void(read.names.insert(found[1]));
    static const code_text::Regex member(R"(^(\w+)?.*?(?:\.|->)\s*(\w+)$)");
    if (std::regex_search(argument, found, member)) {
        // The struct of the row, where the name is a parameter, as "const KeptListName& list".
        std::string type;
        const std::string code = codeOf(source.text);
        const std::vector<code_text::Function> functions = code_text::functionsIn(code);
        if (const code_text::Function* within = code_text::functionAt(functions, at); within && found[1].matched) {
            const size_t close = code.rfind(')', within->open), open = code.rfind(within->name, close);
            for (const std::string& parameter : argumentsAt(code, code.find('(', open))) {
                std::smatch typed;
                static const code_text::Regex declared(R"((\w+)\s*[&*]*\s*(\w+)$)");
                if (std::regex_search(parameter, typed, declared) && typed[2] == found[1].str()) type = typed[1];
            }
        }
        const std::set<std::string> registered = registeredAs(found[2], type, sources);
        if (registered.empty()) read.named = false;
        read.names.insert(registered.begin(), registered.end());
        return;
    }
    if (!std::regex_match(argument, found, name) || depth > 3) return void(read.named = false);
    const std::string word = found[1];
    const std::string code = codeOf(source.text);
    const std::vector<code_text::Function> functions = code_text::functionsIn(code);
    const code_text::Function* within = code_text::functionAt(functions, at);
    if (within) {
        const size_t close = code.rfind(')', within->open), open = code.rfind(within->name, close);
        const std::vector<std::string> parameters = argumentsAt(code, code.find('(', open));
        const auto parameter = std::ranges::find_if(parameters, [&](const std::string& each) {
            const size_t cut = each.find_last_of(" &*");
            return each.substr(cut == std::string::npos ? 0 : cut + 1) == word;
        });
        if (parameter != parameters.end()) {
            const size_t index = parameter - parameters.begin();
            const code_text::Regex call("\\b" + within->name + R"(\s*\()");
            bool called = false;
            const auto callsIn = [&](const code_text::Source& caller) {
                const std::string callerCode = codeOf(caller.text);
                for (code_text::RegexIterator use(callerCode.begin(), callerCode.end(), call), end; use != end; ++use) {
                    const size_t bracket = use->position() + use->length() - 1;
                    if (bracket == code.find('(', open) && &caller == &source) continue;
                    // A declaration follows its type, where a call follows an operator, a bracket or a return.
                    const size_t before =
                        callerCode.find_last_not_of(" \t\n", use->position() == 0 ? 0 : use->position() - 1);
                    const bool declared =
                        before != std::string::npos &&
                        (code_text::isWordCharacter(callerCode[before]) || callerCode[before] == '*' ||
                         callerCode[before] == '&' || callerCode[before] == '>') &&
                        !callerCode.substr(0, before + 1).ends_with("return");
                    if (declared) continue;
                    const std::vector<std::string> arguments = argumentsAt(caller.text, bracket);
                    if (index >= arguments.size()) continue;
                    called = true;
                    resolve(arguments[index], use->position(), caller, sources, read, depth + 1);
                }
            };
            callsIn(source);
            if (!called)
                for (const auto& caller : sources)
                    if (&caller != &source && holdsWord(caller.text, within->name)) callsIn(caller);
            if (!called) read.named = false;
            return;
        }
    }
    if (const std::optional<std::string> value = constantText(word, source.text, sources))
        return void(read.names.insert(*value));
    // A constant made of another, as "const char* const kFile = nameOf(kList).file;".
    const code_text::Regex made("\\b" + word + R"(\s*=\s*([^;]+);)");
    if (std::smatch value; std::regex_search(code, value, made) && value[1].str().find('"') == std::string::npos) {
        std::string expression = value[1];
        expression.erase(expression.find_last_not_of(" \t\n") + 1);
        return resolve(expression, value.position(1), source, sources, read, depth + 1);
    }
    read.named = false;
}

/// The reads whose names are made at run time, and the files that they read, each of which has its row.
const std::map<std::string, std::string, std::less<>> kNamedAtRunTime = {
    {"net/data/TaskFile.cpp: unpack", "the daily tasks' files, named by the package, whose rows name them"},
    {"data/tables/TableRow.cpp: TableFile", "the tables that the game keeps, bbs.json and dic_ownhero.json"},
    {"graphics/QVImage.cpp: loadPicture", "the pictures that the service sent, which show nothing until fetched again"},
};

/// The reader of the records that name the account, each of which the walk of their table damages in every place
/// (`IdentityRecordsTest`).
constexpr const char* kIdentityReader = "ui/account/login/IdentityRecords.cpp: readPlace";

/// Every call of the one reader in the sources, with the files that it reads.
std::vector<KeptRead> keptReadsIn(const std::vector<code_text::Source>& sources) {
    static const code_text::Regex reader(R"(\breadKeptFile\s*\()");
    std::vector<KeptRead> reads;
    for (const code_text::Source& source : sources) {
        if (source.relative.starts_with("platform/") || kReaders.contains(source.relative)) continue;
        const std::string code = codeOf(source.text);
        const std::vector<code_text::Function> functions = code_text::functionsIn(code);
        for (code_text::RegexIterator call(code.begin(), code.end(), reader), end; call != end; ++call) {
            const size_t at = call->position();
            const code_text::Function* within = code_text::functionAt(functions, at);
            if (!within) continue;
            KeptRead read{source.relative + ": " + within->name, code_text::lineOf(code, at), {}};
            // The kept lists are read by one reader, to which their registry hands each file.
            if (read.place == "net/KeptList.cpp: readList") {
                for (const KeptListName& list : kKeptLists) read.names.insert(list.file);
                reads.push_back(std::move(read));
                continue;
            }
            // So are the records that name the account, by their table, whose test damages each of their files.
            if (read.place == kIdentityReader) {
                reads.push_back(std::move(read));
                continue;
            }
            // A read whose names are made at run time is listed with the files that it reads.
            if (kNamedAtRunTime.contains(read.place)) {
                read.named = false;
                reads.push_back(std::move(read));
                continue;
            }
            resolve(argumentsAt(source.text, at + call->length() - 1).front(), at, source, sources, read, 0);
            reads.push_back(std::move(read));
        }
    }
    return reads;
}

/// The files that a table of the damaged files' tests has a row of, by the name that begins each row.
std::set<std::string> rowsOf(const std::string& test, const std::vector<code_text::Source>& sources) {
    const std::string text = code_text::textOf(support::sourceDir() / test);
    const size_t open = text.find('{', text.find("kFiles[] = {")), close = code_text::closing(codeOf(text), open);
    static const code_text::Regex row(R"re(\n    \{(?:"([^"]+)"|((?:\w+::)*(\w+))),)re");
    std::set<std::string> names;
    const std::string rows = text.substr(open, close - open);
    for (code_text::RegexIterator match(rows.begin(), rows.end(), row), end; match != end; ++match)
        if ((*match)[1].matched)
            names.insert((*match)[1]);
        else if (const auto value = constantText((*match)[3], text, sources))
            names.insert(*value);
    return names;
}

/// The kept files read before the tables of the damaged files walked every one, each with why it has no row yet. The
/// list only shrinks.
const std::map<std::string, std::string, std::less<>> kNoRowYet = {
    {"account.info", "the older account's file, read once to move it"},
    {"bannerInfo.dat", "the banners' cache, which the service's next answer fills again"},
    {"comment_detail.dat", "the comments' choices, which no road of the tests reaches yet"},
    {"hdqd.dat", "the day that the sign-in last showed, which only shows it again"},
};

/// Every kept file that no row of the damaged files' tests damages, and every read whose name the sources do not tell.
std::vector<std::string> keptFilesWithoutARow(const std::vector<KeptRead>& reads, const std::set<std::string>& rows) {
    std::vector<std::string> found;
    std::set<std::string> read;
    for (const KeptRead& each : reads) {
        if (!each.named && !kNamedAtRunTime.contains(each.place))
            found.push_back("src/" + each.place + ":" + std::to_string(each.line) +
                            ": a kept file read by a name that the sources do not tell: name it by a constant beside "
                            "its reader, which a row of kFiles (tests/app/DamagedKeptFilesTest.cpp) then names");
        for (const std::string& name : each.names) {
            read.insert(name);
            if (!rows.contains(name) && !kNoRowYet.contains(name))
                found.push_back(name + " (src/" + each.place + ":" + std::to_string(each.line) +
                                "): no row of kFiles (tests/app/DamagedKeptFilesTest.cpp) damages it: add its row, "
                                "its bytes as the game writes them, the road to its reader and its words");
        }
    }
    for (const auto& [name, why] : kNoRowYet)
        if (rows.contains(name) || !read.contains(name))
            found.push_back(name + " (" + why + "): has its row, or is read no more: it leaves the list");
    return found;
}

TEST(KeptFiles, EachHasItsRowInDamagedKeptFiles) {
    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    const std::vector<KeptRead> reads = keptReadsIn(sources);
    EXPECT_GT(reads.size(), 15u);
    std::set<std::string> rows = rowsOf("tests/app/DamagedKeptFilesTest.cpp", sources);
    rows.merge(rowsOf("tests/app/DamagedDeviceFilesTest.cpp", sources));
    EXPECT_GT(rows.size(), 20u);
    EXPECT_THAT(keptFilesWithoutARow(reads, rows), testing::IsEmpty());
}

// A newcomer's kept file, read through its reader and its damage ignored, is found by its name, whether the reader
// names its constant or is handed it by its callers; a name made at run time is found as such.
TEST(KeptFiles, AKeptFileThatNoRowDamagesIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"ui/a.cpp",
         "constexpr const char* kFile = \"new_list.json\";\n"
         "Json::Value load() {\n    const KeptFile kept = readKeptFile(kFile, KeptForm::Plain);\n"
         "    return parse(kept.text.value_or(\"\"));\n}"},
        {"ui/b.cpp",
         "Json::Value records(const char* file) {\n    return parse(readKeptFile(file).text);\n}\n"
         "void f() {\n    records(\"old_list.dat\");\n    records(\"listed.dat\");\n}"},
        {"ui/c.cpp", "void g(int slot) {\n    readKeptFile(fmt::format(\"slot{}.dat\", slot));\n}"},
        // A register of kept lists, each named once, which one reader reads by its row.
        {"net/d.h",
         "struct ListName {\n    ListId id;\n    const char* file;\n    const char* words;\n};\n"
         "inline constexpr ListName kLists[] = {\n    {ListId::A, \"listed.dat\", \"a_damaged\"},\n"
         "    {ListId::B, \"unlisted.json\", \"b_damaged\"},\n};"},
        {"net/d.cpp", "Entries load(const ListName& list) {\n    return parse(readKeptFile(list.file).text);\n}"},
        {"ui/e.h",
         "struct Weather {\n    const char* file;\n};\ninline constexpr Weather kSkies[] = {{\"rain.plist\"}};"},
    };
    const std::vector<KeptRead> reads = keptReadsIn(sources);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[3].names, (std::set<std::string>{"listed.dat", "unlisted.json"}));
    EXPECT_TRUE(reads[3].named);
    EXPECT_EQ(reads[0].names, std::set<std::string>{"new_list.json"});
    EXPECT_EQ(reads[1].names, (std::set<std::string>{"listed.dat", "old_list.dat"}));
    EXPECT_FALSE(reads[2].named);
    const std::vector<std::string> found = keptFilesWithoutARow(reads, {"listed.dat"});
    EXPECT_THAT(found,
                testing::Contains(testing::StartsWith("new_list.json (src/ui/a.cpp: load:3): no row of kFiles")));
    EXPECT_THAT(found, testing::Contains(testing::StartsWith("old_list.dat (src/ui/b.cpp: records:2)")));
    EXPECT_THAT(found, testing::Contains(testing::StartsWith("src/ui/c.cpp: g:2: a kept file read by a name")));
    EXPECT_THAT(found, testing::Contains(testing::StartsWith("unlisted.json (src/net/d.cpp: load:2)")));
}

/// The texts that the functions of other sources return, by their names, as `textsReturnedBy` reads them.
using ReturnedTexts = std::map<std::string, std::set<std::string>, std::less<>>;

/// A source as the pieces of its names are read: its code with its texts, its functions, and where they are gathered,
/// the functions that it calls and does not define, whose texts another source's of their names returns.
struct JoinedIn {
    const std::string& code;
    const std::vector<code_text::Function>& functions;
    std::set<std::string>* calledElsewhere = nullptr;
};

/// The texts that a name made by an expression at `at` of the code may be joined of: each text that it holds, cut
/// where a format's placeholder stands (`fmt::format("{}_{}.json", ...)`) and past a folder's `/`; those of each name
/// that it holds, by the values that bind it or join it in the function that holds the expression, or outside every
/// function where that binds none (`const std::string stem = "owed_";`, `std::string stem("owed_")`, `stem +=
/// ".json"`, `name << stem`), or by what the calls of the file hand it where it is the function's parameter; and those
/// that a function of the code that it calls returns, as `std::string listFile(std::string_view stem) { return
/// std::string(stem) +
/// ".json"; }`. A function that it calls and the code does not define is named in `calledElsewhere`, for the texts
/// that another source's of that name returns.
void piecesOf(const std::string& expression, size_t at, const JoinedIn& source, std::set<std::string>& pieces,
              std::set<std::string>& followed, int depth = 0) {
    const std::string& code = source.code;
    const std::vector<code_text::Function>& functions = source.functions;
    static const code_text::Regex text(R"re("((?:[^"\\]|\\.)*)")re"), placeholder(R"(\{[^{}]*\})");
    static const code_text::Regex word(R"(\b([A-Za-z_]\w*)\b(\s*\()?)"), returned(R"(\breturn\b([^;]*);)");
    for (code_text::RegexIterator each(expression.begin(), expression.end(), text), end; each != end; ++each) {
        const std::string parts = std::regex_replace((*each)[1].str(), placeholder, "\n");
        for (size_t from = 0; from <= parts.size();) {
            const size_t to = std::min(parts.find('\n', from), parts.size());
            const std::string part = parts.substr(from, to - from);
            if (!part.empty()) pieces.insert(part);
            if (const size_t folder = part.rfind('/'); folder != std::string::npos && folder + 1 < part.size())
                pieces.insert(part.substr(folder + 1));
            from = to + 1;
        }
    }
    if (depth > 3) return;
    const code_text::Function* within = code_text::functionAt(functions, at);
    const std::string names = codeOf(expression);
    for (code_text::RegexIterator each(names.begin(), names.end(), word), end; each != end; ++each) {
        const std::string name = (*each)[1];
        if (!followed.insert(name).second) continue;
        if ((*each)[2].matched) {
            // A member's call, or the library's, is no helper.
            const std::string before = names.substr(0, each->position());
            static const std::set<std::string, std::less<>> keywords = {"if",     "for",    "while",    "switch",
                                                                        "return", "sizeof", "decltype", "static_cast"};
            const bool helper = !before.ends_with(".") && !before.ends_with("->") && !before.ends_with("std::") &&
                                !before.ends_with("fmt::") && !keywords.contains(name);
            if (helper &&
                std::ranges::none_of(functions, [&](const code_text::Function& f) { return f.name == name; })) {
                if (source.calledElsewhere) source.calledElsewhere->insert(name);
            }
            for (const code_text::Function& function : functions) {
                if (function.name != name) continue;
                const auto body = code.begin() + static_cast<std::ptrdiff_t>(function.open);
                for (code_text::RegexIterator value(body, code.begin() + static_cast<std::ptrdiff_t>(function.close),
                                                    returned);
                     value != end; ++value)
                    piecesOf((*value)[1], function.open + value->position(1), source, pieces, followed, depth + 1);
            }
            continue;
        }
        // The values in the function first, then those outside every function: each after a word of the name.
        static const code_text::Regex value(
            R"(^(?:\s*\+?=(?!=)\s*([^;]*);|\s*\{([^;{}]*)\}|\s*\(([^;]*)\)\s*;|\s*\.\s*append\s*\(([^;]*);|)"
            R"(\s*<<\s*([^;]*);))");
        for (const bool inside : {true, false}) {
            if (inside && !within) continue;
            bool bindsIt = false;
            const size_t from = inside ? within->open : 0, to = inside ? within->close : code.size();
            for (size_t use = code.find(name, from); use < to; use = code.find(name, use + 1)) {
                const size_t after = use + name.size();
                if ((use > 0 && code_text::isWordCharacter(code[use - 1])) ||
                    (after < code.size() && code_text::isWordCharacter(code[after])))
                    continue;
                std::match_results<std::string::const_iterator> bound;
                const auto at = code.begin() + static_cast<std::ptrdiff_t>(after);
                if (!std::regex_search(at, code.begin() + static_cast<std::ptrdiff_t>(to), bound, value,
                                       std::regex_constants::match_continuous))
                    continue;
                int group = 1;
                while (!bound[group].matched) ++group;
                const size_t place = after + bound.position(group);
                if (!inside && code_text::functionAt(functions, place)) continue;
                bindsIt = true;
                piecesOf(bound[group], place, source, pieces, followed, depth + 1);
            }
            if (bindsIt) break;
        }
        // A parameter of the function, by what each call of the file hands it.
        if (!within) continue;
        const std::vector<std::string> parameters = argumentsAt(code, within->parameters);
        const auto parameter = std::ranges::find_if(parameters, [&](const std::string& each) {
            const size_t cut = each.find_last_of(" &*");
            return each.substr(cut == std::string::npos ? 0 : cut + 1) == name;
        });
        if (parameter == parameters.end()) continue;
        const size_t index = parameter - parameters.begin();
        const code_text::Regex call("\\b" + within->name + R"(\s*\()");
        for (code_text::RegexIterator use(code.begin(), code.end(), call); use != end; ++use) {
            const size_t bracket = use->position() + use->length() - 1;
            if (bracket == within->parameters) continue;
            const std::vector<std::string> arguments = argumentsAt(code, bracket);
            if (index < arguments.size()) piecesOf(arguments[index], bracket, source, pieces, followed, depth + 1);
        }
    }
}

/// The kept list's file that the pieces join into whole, each piece taken as often as it may be; none where they
/// join into none.
std::optional<std::string> listFileJoinedOf(const std::set<std::string>& pieces) {
    for (const KeptListName& list : kKeptLists) {
        const std::string_view file = list.file;
        std::vector<bool> reached(file.size() + 1);
        reached[0] = true;
        for (size_t at = 0; at < file.size(); ++at)
            if (reached[at])
                for (const std::string& piece : pieces)
                    if (file.substr(at).starts_with(piece)) reached[at + piece.size()] = true;
        if (reached.back()) return list.file;
    }
    return std::nullopt;
}

/// Every write, removal or renaming of a kept list's file past its list, `kept_list::store` and `letGo`: a call that
/// writes or removes a file (`FileUtils::writeFile`, `removeFile`, `renameFile`, `std::filesystem::remove`, a stream
/// opened to write, `setDamagedFileAside`, the resource folder's own `ChessWriteFile` and `ChessRemoveFile`) handed the
/// file's name as `kKeptLists` writes it, or as the list's row gives it (`kept_list::nameOf(...).file`,
/// `kKeptLists[...]`), itself or by a name bound to it, or a name joined of pieces that make it whole
/// (`"owed_" + std::string("receipts.json")`, a format, a helper of the file). Such a write lets entries go on no word
/// of the service's, and past the checks that every entry carries.
/// A write of a file: its line, its writer, whether it names a kept list's file whole, and for each argument the
/// texts that the name that it makes may be joined of and the helpers of other sources that it calls.
struct FileWrite {
    size_t line;
    std::string writer;
    bool named;
    std::vector<std::pair<std::set<std::string>, std::set<std::string>>> arguments;
};

/// Every write of a file in the text; with `joinedOnlyOfItsOwn`, the pieces of its arguments only where the text's own
/// texts may join into a list's file.
std::vector<FileWrite> fileWritesIn(const std::string& text, bool joinedOnlyOfItsOwn) {
    static const code_text::Regex what = [] {
        std::string files = R"(\bnameOf\s*\(\s*(?:KeptListId|\w+)::|\bkKeptLists\b)";
        for (const KeptListName& list : kKeptLists)
            files += "|\"" + std::regex_replace(list.file, code_text::Regex(R"(\.)"), "\\.") + "\"";
        return code_text::Regex(files);
    }();
    static const code_text::Regex writes(
        R"(\b(writeFile|removeFile|renameFile|remove|rename|remove_all|ofstream|fopen|setDamagedFileAside|)"
        R"(ChessWriteFile|ChessDirectWriteFile|ChessEncryptWriteFile|ChessRemoveFile)\s*[({]|)"
        R"(\b(ofstream)\s+\w+\s*[({])");
    const std::string code = code_text::codeWithTextsOf(text);
    if (!std::regex_search(code, writes)) return {};
    const std::set<std::string> bound =
        std::regex_search(code, what) ? namesBoundTo(code, what) : std::set<std::string>();
    const std::vector<code_text::Function> functions = code_text::functionsIn(codeOf(text));
    const JoinedIn source{code, functions};
    // A name is joined of the source's own texts, or of those and a helper's of another source: where it holds no
    // call of one, its own texts join into a list's file or none of its names do.
    std::set<std::string> texts, none;
    piecesOf(code, 0, source, texts, none, 4);
    const bool joinable = !joinedOnlyOfItsOwn || listFileJoinedOf(texts).has_value();
    std::vector<FileWrite> found;
    for (code_text::RegexIterator call(code.begin(), code.end(), writes), end; call != end; ++call) {
        const size_t open = call->position() + call->length() - 1;
        const std::vector<std::string> arguments = argumentsAt(code, open);
        FileWrite& write = found.emplace_back(
            code_text::lineOf(code, call->position()), ((*call)[1].matched ? (*call)[1] : (*call)[2]).str(),
            std::ranges::any_of(arguments, [&](const std::string& argument) { return names(argument, what, bound); }));
        for (const std::string& argument : joinable ? arguments : std::vector<std::string>()) {
            auto& [pieces, called] = write.arguments.emplace_back();
            std::set<std::string> followed;
            piecesOf(argument, open, {code, functions, &called}, pieces, followed);
        }
    }
    return found;
}

/// The writes that name a kept list's file, whole or joined of pieces, with what to write.
std::vector<std::string> keptListsWrittenPastTheirList(const std::vector<FileWrite>& writes,
                                                       const ReturnedTexts& others = {}) {
    std::vector<std::string> found;
    for (const FileWrite& write : writes) {
        std::optional<std::string> joined;
        for (auto [pieces, called] : write.arguments) {
            for (const std::string& name : called)
                if (const auto returned = others.find(name); returned != others.end())
                    pieces.insert(returned->second.begin(), returned->second.end());
            if (!joined) joined = listFileJoinedOf(pieces);
        }
        if (!write.named && !joined) continue;
        found.push_back(std::to_string(write.line) + ": " + write.writer + " of a kept list's file " +
                        (write.named ? "by its name" : "by a name joined of pieces into " + *joined) +
                        ": change its entries by kept_list::load and store, and let one go by letGo on the "
                        "service's word, so that the list stays whole and checked");
    }
    return found;
}

std::vector<std::string> keptListsWrittenPastTheirListIn(const std::string& text) {
    return keptListsWrittenPastTheirList(fileWritesIn(text, true));
}

/// The texts that the functions of the sources of the names `called` return, by their names, each read in its own
/// source.
ReturnedTexts textsReturnedBy(const std::set<std::string>& called, const std::vector<code_text::Source>& sources) {
    static const code_text::Regex returned(R"(\breturn\b([^;]*);)");
    ReturnedTexts texts;
    for (const auto& [relative, text] : sources) {
        if (std::ranges::none_of(called, [&](const std::string& name) { return holdsWord(text, name); })) continue;
        const std::string code = code_text::codeWithTextsOf(text);
        const std::vector<code_text::Function> functions = code_text::functionsIn(codeOf(text));
        const JoinedIn source{code, functions};
        for (const code_text::Function& function : functions) {
            if (!called.contains(function.name)) continue;
            std::set<std::string> followed;
            const auto body = code.begin() + static_cast<std::ptrdiff_t>(function.open);
            for (code_text::RegexIterator
                     value(body, code.begin() + static_cast<std::ptrdiff_t>(function.close), returned),
                 end;
                 value != end; ++value)
                piecesOf((*value)[1], function.open + value->position(1), source, texts[function.name], followed, 1);
        }
    }
    return texts;
}

/// Every write of a kept list's file past its list in the sources, where a helper of one source may make the name that
/// another's write is handed.
std::vector<std::string> keptListsWrittenPastTheirListIn(const std::vector<code_text::Source>& sources) {
    std::vector<std::pair<std::string, std::vector<FileWrite>>> writes;
    std::set<std::string> called;
    for (const auto& [relative, text] : sources) {
        if (relative == "net/KeptList.cpp") continue;
        auto& [place, inText] = writes.emplace_back(relative, fileWritesIn(text, false));
        for (const FileWrite& write : inText)
            for (const auto& [pieces, names] : write.arguments) called.insert(names.begin(), names.end());
    }
    const ReturnedTexts others = textsReturnedBy(called, sources);
    std::vector<std::string> found;
    for (const auto& [relative, inText] : writes)
        for (const std::string& fault : keptListsWrittenPastTheirList(inText, others))
            found.push_back("src/" + relative + ":" + fault);
    return found;
}

TEST(KeptFiles, NoKeptListsFileIsWrittenOrRemovedButByItsList) {
    EXPECT_THAT(keptListsWrittenPastTheirListIn(code_text::sourcesIn("src")), testing::IsEmpty());
}

// A kept list's file written over, removed or renamed by its name, its row's or a constant or a local bound to either,
// or by a name joined of pieces that make it whole, in the call or handed to the function that makes it, by the plain
// writers or the resource folder's, is found with its line; the list's own store and letting go, and a write of another
// file, joined or not, are none.
TEST(KeptFiles, AKeptListsFileWrittenPastItsListIsFound) {
    const struct {
        const char* text;
        size_t line;
    } cases[] = {
        {"void forget() {\n    (void)engine::FileUtils::writeFile(keptFilePath(\"owed_receipts.json\"), \"[]\");\n}",
         2},
        {"void forget() {\n    engine::FileUtils::removeFile(\n        "
         "keptFilePath(kept_list::nameOf(Kept::kList).file));\n}",
         2},
        {"const char* const kFile = kept_list::nameOf(Kept::kList).file;\nvoid forget() {\n"
         "    std::filesystem::remove(keptFilePath(kFile));\n}",
         3},
        {"void forget() {\n    std::ofstream out(keptFilePath(kKeptLists[1].file));\n}", 2},
        {"void forget() {\n    const std::string file = \"owed_receipts.json\";\n    ChessWriteFile(file, \"[]\");\n}",
         3},
        {"void forget() {\n    ChessRemoveFile(kept_list::nameOf(KeptListId::GiftCompletions).file);\n}", 2},
        {"void forget() {\n    auto gifts = kept_list::load<Kept>();\n"
         "    gifts.letGo([](const Kept& kept) { return kept.given; });\n    kept_list::store(gifts);\n}",
         0},
        {"void keep() {\n    (void)engine::FileUtils::writeFile(keptFilePath(\"lanterns.json\"), \"[]\");\n}", 0},
        {"void f() {\n    // engine::FileUtils::removeFile(keptFilePath(\"owed_receipts.json\"));\n}", 0},
        // A name joined of pieces, in the call, by a format, or by a helper of the file and a local between.
        {"void forget() {\n    ChessRemoveFile(\"owed_\" + std::string(\"receipts.json\"));\n}", 2},
        {"void forget() {\n    (void)ChessWriteFile(fmt::format(\"{}_{}.json\", \"owed\", \"receipts\"), \"[]\");\n}",
         2},
        {"std::string listFile(std::string_view stem) {\n    return std::string(stem) + \".json\";\n}\n"
         "void forget() {\n    std::string file = listFile(\"gift_\" + std::string(\"completions\"));\n"
         "    ChessRemoveFile(file);\n}",
         6},
        {"void forget() {\n    std::string file(\"owed_\");\n    file += \"receipts.json\";\n    "
         "ChessRemoveFile(file);\n}",
         4},
        {"void wipe(const std::string& name) {\n    ChessRemoveFile(name);\n}\nvoid forget() {\n"
         "    wipe(\"lanterns.json\");\n    wipe(\"owed_\" + std::string(\"receipts.json\"));\n}",
         2},
        {"void forget() {\n    std::ostringstream name;\n    name << \"owed_\" << \"receipts.json\";\n"
         "    ChessRemoveFile(name.str());\n}",
         4},
        {"void keep() {\n    ChessRemoveFile(\"owed_\" + std::string(\"lanterns.json\"));\n}", 0},
        {"void wipe(const std::string& name) {\n    ChessRemoveFile(name);\n}\nvoid keep() {\n"
         "    wipe(\"owed_\" + std::string(\"lanterns.json\"));\n}",
         0},
        {"void keep(const std::string& stem) {\n    (void)ChessWriteFile(\"owed_\" + stem + \".json\", \"[]\");\n}", 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = keptListsWrittenPastTheirListIn(c.text);
        if (c.line == 0)
            EXPECT_THAT(found, testing::IsEmpty()) << c.text;
        else
            EXPECT_THAT(found, testing::ElementsAre(testing::StartsWith(std::to_string(c.line) + ": "))) << c.text;
    }
    // A helper of another source, which joins the name for the write.
    EXPECT_THAT(
        keptListsWrittenPastTheirListIn(std::vector<code_text::Source>{
            {"net/ListFiles.cpp",
             "std::string listFile(std::string_view stem) {\n    return fmt::format(\"{}.json\", stem);\n}"},
            {"ui/Forget.cpp",
             "void forget() {\n    ChessRemoveFile(list_files::listFile(\"owed_receipts\"));\n"
             "    ChessRemoveFile(listFile(\"owed_lanterns\"));\n}"}}),
        testing::ElementsAre(testing::StartsWith("src/ui/Forget.cpp:2: ChessRemoveFile of a kept list's file")));
    EXPECT_THAT(
        keptListsWrittenPastTheirListIn(cases[0].text),
        testing::ElementsAre(testing::HasSubstr("writeFile of a kept list's file by its name: change its "
                                                "entries by kept_list::load and store, and let one go by letGo")));
    EXPECT_THAT(keptListsWrittenPastTheirListIn(
                    "void forget() {\n    ChessRemoveFile(\"owed_\" + std::string(\"receipts.json\"));\n}"),
                testing::ElementsAre(testing::HasSubstr(
                    "ChessRemoveFile of a kept list's file by a name joined of pieces into owed_receipts.json: change "
                    "its entries by kept_list::load and store, and let one go by letGo")));
}

}  // namespace

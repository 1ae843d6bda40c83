#include <gmock/gmock.h>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>

#include "bake/Baker.h"
#include "support/Paths.h"

// What an author gets wrong, each on the whole sample: the bake stops, or warns, at the place of the mistake and says
// what is missing or what was meant. Each case is a test of its own, with its own process, and bakes on top of the
// sample that this program has baked once, so that it makes again only what it changes.

namespace {

namespace fs = bake::fs;
using nlohmann::json;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matches;

/// An entry of a folder as the folder's list gives it, with no look at the file itself.
struct Listed {
    std::string name;
    ino_t inode;
    enum Kind { kFolder, kFile, kOther } kind;
};

/// A folder held open by its descriptor, closed with the object.
class OpenFolder {
public:
    OpenFolder(int at, const fs::path& path) : descriptor_(::openat(at, path.c_str(), kFlags)) {
        if (descriptor_ < 0) throw std::runtime_error(fmt::format("cannot open the folder {}", path.string()));
    }
    ~OpenFolder() { ::close(descriptor_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int descriptor() const { return descriptor_; }

    /// Its entries, sorted by name.
    std::vector<Listed> entries() const {
        const int copy = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
        DIR* const list = copy < 0 ? nullptr : ::fdopendir(copy);
        if (!list) {
            if (copy >= 0) ::close(copy);
            throw std::runtime_error("cannot read a folder's list");
        }
        ::rewinddir(list);
        std::vector<Listed> entries;
        while (const dirent* entry = ::readdir(list)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat status = {};
                if (::fstatat(descriptor_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
                    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_LNK;
            }
            entries.push_back({std::string(name), entry->d_ino,
                               type == DT_DIR   ? Listed::kFolder
                               : type == DT_REG ? Listed::kFile
                                                : Listed::kOther});
        }
        ::closedir(list);
        std::ranges::sort(entries, {}, &Listed::name);
        return entries;
    }

private:
    static constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int descriptor_;
};

/// The entries of the folder `from` made in the folder `to` beside `mine`, the entries that `to` holds: see mirror.
void mirrorFolder(const OpenFolder& from, const fs::path& fromPath, const OpenFolder& to, const fs::path& toPath,
                  const std::vector<Listed>& mine, bool oneDisk) {
    const std::vector<Listed> theirs = from.entries();
    const auto make = [&](const Listed& entry) {
        if (entry.kind == Listed::kFolder) {
            if (::mkdirat(to.descriptor(), entry.name.c_str(), 0755) != 0)
                throw std::runtime_error(fmt::format("cannot make {}", (toPath / entry.name).string()));
            const OpenFolder below(to.descriptor(), entry.name);
            mirrorFolder(OpenFolder(from.descriptor(), entry.name), fromPath / entry.name, below, toPath / entry.name,
                         {}, oneDisk);
        } else if (!oneDisk ||
                   ::linkat(from.descriptor(), entry.name.c_str(), to.descriptor(), entry.name.c_str(), 0) != 0) {
            fs::copy_file(fromPath / entry.name, toPath / entry.name, fs::copy_options::overwrite_existing);
        }
    };
    const auto remove = [&](const Listed& entry) {
        if (entry.kind == Listed::kFolder)
            fs::remove_all(toPath / entry.name);
        else if (::unlinkat(to.descriptor(), entry.name.c_str(), 0) != 0)
            throw std::runtime_error(fmt::format("cannot remove {}", (toPath / entry.name).string()));
    };
    auto their = theirs.begin();
    auto my = mine.begin();
    while (their != theirs.end() || my != mine.end()) {
        if (their == theirs.end() || (my != mine.end() && my->name < their->name)) {
            remove(*my++);
        } else if (my == mine.end() || their->name < my->name) {
            make(*their++);
        } else {
            if (my->kind == Listed::kFolder && their->kind == Listed::kFolder) {
                const OpenFolder below(to.descriptor(), my->name);
                mirrorFolder(OpenFolder(from.descriptor(), their->name), fromPath / their->name, below,
                             toPath / my->name, below.entries(), oneDisk);
            } else if (!(oneDisk && my->kind == Listed::kFile && their->kind == Listed::kFile &&
                         my->inode == their->inode)) {
                remove(*my);
                make(*their);
            }
            ++their;
            ++my;
        }
    }
}

/// Brings `to` to hold the files of `from` and nothing else, each a hard link to its file there, or a copy where the
/// two lie on different disks. A file that is a link to its own already stays, as the lists of the two folders give
/// both the same inode, so that a folder made so before costs a read of the lists of its folders and no look at a file:
/// the bake replaces a file that it makes again rather than writing into it, so the linked files of `from` keep their
/// bytes, and a file that it made or replaced in `to` is no link to `from`'s and goes.
void mirror(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    const OpenFolder source(AT_FDCWD, from), target(AT_FDCWD, to);
    struct stat sourceStatus = {}, targetStatus = {};
    const bool oneDisk = ::fstat(source.descriptor(), &sourceStatus) == 0 &&
                         ::fstat(target.descriptor(), &targetStatus) == 0 && sourceStatus.st_dev == targetStatus.st_dev;
    mirrorFolder(source, from, target, to, target.entries(), oneDisk);
}

/// What a bake tells, with the folder of its sources left out, so that the bakes of two copies compare.
std::set<std::string> messagesOf(const bake::BakeResult& result, const fs::path& assets) {
    std::set<std::string> messages;
    for (const auto* told : {&result.errors, &result.warnings})
        for (std::string message : *told) {
            for (std::size_t at; (at = message.find(assets.string())) != std::string::npos;)
                message.erase(at, assets.string().size());
            messages.insert(std::move(message));
        }
    return messages;
}

/// A message with the numbers of its lines left out, as a case's changes move the lines after them.
std::string withoutLines(const std::string& message) {
    static const std::regex line(R"((\.[A-Za-z]+):\d+)");
    return std::regex_replace(message, line, "$1:#");
}

/// The sample with an author's sound chapter in it, by a patch of the plays' that bakes it: by default the chapter
/// that the docs walk him through. Empty when that patch no longer applies, as where the sample has taken the numbers
/// of its chapter. The tree is brought up to date in place, a changed file replaced whole, as cases of other processes
/// read it.
fs::path authoredSources(const std::string& patchName = "walkthrough.patch") {
    static std::map<std::string, fs::path> made;
    if (const auto found = made.find(patchName); found != made.end()) return found->second;
    const std::string name = "sample-with-" + fs::path(patchName).stem().string();
    const fs::path folder = support::sharedFolder(name, [&](const fs::path& folder) {
        const support::TempDir tree;
        fs::copy(support::sourceDir() / "assets", tree.path() / "assets", fs::copy_options::recursive);
        // The patch may change the campaign's steps too.
        fs::create_directories(tree.path() / "tests");
        fs::copy(support::sourceDir() / "tests/play", tree.path() / "tests/play", fs::copy_options::recursive);
        const fs::path patch = support::sourceDir() / "tests/play" / patchName;
        const std::string applies = folder / "applies";
        // A file that the patch makes may stand in the sample already, as an author's chapter of the same number:
        // laid over it, the patch would make a story of the two.
        for (const std::string& line : bake::split(bake::readFile(patch), '\n'))
            if (line.starts_with("+++ b/") && fs::exists(tree.path() / line.substr(6)) &&
                bake::readFile(patch).find(line + "\n@@ -0,0 ") != std::string::npos) {
                fs::remove(applies);
                return;
            }
        if (std::system(fmt::format("patch -s -f -p1 -d '{}' -i '{}' >/dev/null", tree.path().string(), patch.string())
                            .c_str()) != 0) {
            fs::remove(applies);
            return;
        }
        for (const auto& entry : fs::recursive_directory_iterator(tree.path() / "assets")) {
            const fs::path target = folder / "assets" / entry.path().lexically_relative(tree.path() / "assets");
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else if (!fs::exists(target) || bake::readFile(target) != bake::readFile(entry.path())) {
                fs::copy_file(entry.path(), target.string() + ".new", fs::copy_options::overwrite_existing);
                fs::rename(target.string() + ".new", target);
            }
        }
        bake::writeFile(applies, "");
    });
    return made[patchName] = fs::exists(folder / "applies") ? folder / "assets" : fs::path();
}

/// The sample as this program bakes it from `sources`, made again only when the sources or the program have changed,
/// and what that bake tells: the warnings of the sample's own content, such as an author's chapter, which are none of
/// a case's. The lock is held while the bake is made, not while a case links it: the cases link at once.
struct BakedSample {
    fs::path content;
    std::set<std::string> told;  ///< without the numbers of their lines
};

const BakedSample& bakedSample(const fs::path& sources = support::sourceDir() / "assets") {
    static std::map<fs::path, BakedSample> samples;
    if (const auto found = samples.find(sources); found != samples.end()) return found->second;
    const std::string name = sources == support::sourceDir() / "assets"
                                 ? "baked-sample"
                                 : "baked-" + sources.parent_path().filename().string();
    const fs::path folder = support::sharedFolder(name, [&](const fs::path& folder) {
        const fs::path told = folder / "told.txt";
        // The sample with an author's chapter laid over it is first the sample's own bake, linked, so that its bake
        // makes only what the chapter changes.
        if (sources != support::sourceDir() / "assets" && !fs::exists(folder / "content"))
            mirror(bakedSample().content, folder / "content");
        const bake::BakeResult result = bake::bakeAll(sources, folder / "content");
        if (!result.errors.empty())
            throw std::runtime_error(
                sources == support::sourceDir() / "assets"
                    ? fmt::format("the sample itself does not bake: {}", fmt::join(result.errors, "; "))
                    : fmt::format("the sample with the project's own test chapter of {} laid over it does not bake, "
                                  "though the sample alone may: {}; the project's test chapter no longer fits the "
                                  "sample, which is none of the author's mistakes",
                                  sources.parent_path().filename().string(), fmt::join(result.errors, "; ")));
        // A bake that finds the sample as it was makes nothing and tells nothing: what it told stands.
        if (fs::exists(told) && result.made.empty() && result.warnings.empty()) return;
        bake::writeFile(told, fmt::format("{}", fmt::join(messagesOf(result, sources), "\n")));
    });
    BakedSample baked{folder / "content"};
    for (const std::string& message : bake::split(bake::readFile(folder / "told.txt"), '\n'))
        if (!message.empty()) baked.told.insert(withoutLines(message));
    return samples.emplace(sources, std::move(baked)).first->second;
}

/// What a bake of a changed copy of the sample of `sources`, in `assets`, tells beyond what the sample as it stands
/// tells of its own content.
std::vector<std::string> toldBeyondTheSample(const bake::BakeResult& result, const fs::path& assets,
                                             const fs::path& sources = support::sourceDir() / "assets") {
    const std::set<std::string>& own = bakedSample(sources).told;
    std::vector<std::string> more;
    for (const std::string& message : messagesOf(result, assets))
        if (!own.contains(withoutLines(message))) more.push_back(message);
    return more;
}

/// The baked sample of `sources` as a folder of links for one case at a time to bake into. Linking the sample's some
/// thirty thousand files and two thousand folders anew, and removing them again, cost a case more than its own bake:
/// the folders are kept between the cases below the shared one, each taken by one case under its lock while the case
/// lives, and brought back to the sample as it is taken.
class BakedCopy {
public:
    explicit BakedCopy(const fs::path& sources = support::sourceDir() / "assets") {
        const fs::path content = bakedSample(sources).content;
        const fs::path below = content.parent_path().string() + "-copies";
        fs::create_directories(below);
        for (int number = 0; !descriptor_; ++number) {
            const fs::path lock = below / fmt::format("{}.lock", number);
            const int descriptor = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (descriptor < 0) throw std::runtime_error(fmt::format("cannot open {}", lock.string()));
            if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
                descriptor_ = descriptor;
                path_ = below / std::to_string(number);
            } else {
                ::close(descriptor);
            }
        }
        mirror(content, path_);
    }
    ~BakedCopy() { ::close(*descriptor_); }
    BakedCopy(const BakedCopy&) = delete;
    BakedCopy& operator=(const BakedCopy&) = delete;

    const fs::path& path() const { return path_; }

private:
    std::optional<int> descriptor_;
    fs::path path_;
};

/// A change to the sample: `find` (its first occurrence) becomes `put`, with `kEndOfTable` `put` is a row added after
/// a table's last, and with no `find` the file is new.
struct Edit {
    const char *file, *find;
    std::string put;
};

constexpr char kEndOfTable[] = "after the last row";

/// The sample with a case's changes, in a folder of its own: the files that the case leaves alone are links to the
/// sample's own, which it never writes.
///
/// Any text of a case may name what depends on the sample as it stands, so that the case holds whatever chapters,
/// generals and items an author adds: `{N}` and `{NN}` (in two digits) are the number of the case's own chapter, the
/// first scene from the one after the sample's last stage row on that has neither a story nor a battle, `{N2}` and
/// `{NN2}` the next such scene after it, for a case of two chapters, and `{ROW}` the
/// stage row that heads it (a row that a case adds after the table's last comes after rows of type 0 for the scenes
/// of the sample in between, which have none); `{at FILE:TEXT}` is the place of the first line
/// of the file named FILE that holds TEXT once the changes are made, as the bake tells it ("R_00.scene:9", and for a
/// table "dic_hero.json:2: row 1"), and `{line FILE:TEXT}` its number alone; `{rows TABLE}` is the number of rows of
/// json/TABLE.json; `{index FILE}` is the index of the chapter that the story FILE captions, `{index FILE +1}` the
/// one after it, which a change may name too, and `{index FILE as shipped}` the index that it captions in the sample
/// that the case changes.
class ChangedSample {
public:
    explicit ChangedSample(const fs::path& sources = support::sourceDir() / "assets") : sources_(sources) {
        for (const auto& entry : fs::recursive_directory_iterator(sources)) {
            const fs::path target = assets.path() / entry.path().lexically_relative(sources);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
        rows_ = static_cast<int>(json::parse(bake::readFile(table("dic_gk"))).size());
        const auto taken = [&](int scene) {
            return std::ranges::any_of(std::array{"R", "S"}, [&](const char* kind) {
                return fs::exists(assets.path() / fmt::format("sample/scenes/{}_{:02}.scene", kind, scene));
            });
        };
        int scene = rows_;
        while (taken(scene)) ++scene;
        row_ = scene + 1;
        for (next_ = scene + 1; taken(next_);) ++next_;
    }

    /// Makes the changes of a case, or says why they no longer fit the sample.
    std::string change(const std::vector<Edit>& edits) {
        for (const Edit& edit : edits)
            if (const std::string why = apply(edit); !why.empty()) misfitHere(why);
        return misfit;
    }

    /// A text of a case with what it names of the sample filled in; `misfit` is set where the sample lacks it.
    std::string fill(std::string text) {
        text = ownChapter(std::move(text));
        for (std::size_t open; (open = findPlaceholder(text)) != std::string::npos;) {
            const std::size_t close = closingBrace(text, open);
            if (close == std::string::npos) throw std::invalid_argument("a case's text leaves a { open: " + text);
            const std::string inner = text.substr(open + 1, close - open - 1);
            const std::size_t blank = inner.find(' ');
            std::string value;
            if (const std::string what = inner.substr(0, blank), argument = inner.substr(blank + 1); what == "rows")
                value = std::to_string(json::parse(bake::readFile(table(argument))).size());
            else if (what == "index")
                value = chapterIndex(argument);
            else
                value = placeOf(what, argument);
            text.replace(open, close - open + 1, value);
        }
        return text;
    }

    const support::TempDir assets, out;
    std::string misfit;

private:
    static std::string misfitMessage(const std::string& why) {
        return fmt::format(
            "this case of the test no longer fits the sample, not a mistake of the content: {}; give the case what it "
            "changes in the sample as it stands",
            why);
    }

    fs::path table(const std::string& name) const { return assets.path() / "sample/json" / (name + ".json"); }

    std::string ownChapter(std::string text) const {
        for (const auto& [name, value] :
             {std::pair{"{NN2}", fmt::format("{:02}", next_)}, std::pair{"{N2}", std::to_string(next_)},
              std::pair{"{NN}", fmt::format("{:02}", row_ - 1)}, std::pair{"{N}", std::to_string(row_ - 1)},
              std::pair{"{ROW}", std::to_string(row_)}})
            for (std::size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, std::string_view(name).size(), value);
        return text;
    }

    /// The rows that a row added after the last of the stages follows, so that it heads the case's own chapter.
    std::string stagesInBetween() const {
        std::string rows;
        for (int id = rows_ + 1; id < row_; ++id)
            rows += fmt::format(",\n{{\"gkid\": {}, \"gkname\": \"Scene {}\", \"type\": 0}}", id, id - 1);
        return rows;
    }

    static std::size_t findPlaceholder(const std::string& text) {
        std::size_t found = std::string::npos;
        for (const char* name : {"{at ", "{line ", "{rows ", "{index "}) found = std::min(found, text.find(name));
        return found;
    }

    /// The brace that closes the one at `open`; the text inside may hold braces of its own, in pairs.
    static std::size_t closingBrace(const std::string& text, std::size_t open) {
        int depth = 0;
        for (std::size_t i = open; i < text.size(); ++i)
            if (text[i] == '{')
                ++depth;
            else if (text[i] == '}' && --depth == 0)
                return i;
        return std::string::npos;
    }

    /// "R_03.scene" is the index of the chapter that R_03.scene captions, "R_03.scene +1" the one after it.
    std::string chapterIndex(const std::string& argument) {
        const std::string name = argument.substr(0, argument.find(' '));
        const int more = argument.ends_with(" +1") ? 1 : 0;
        const auto files = bake::filesUnder(argument.ends_with(" as shipped") ? sources_ : assets.path());
        const auto file = std::ranges::find_if(files, [&](const fs::path& path) { return path.filename() == name; });
        if (file == files.end()) return misfitHere(fmt::format("the sample has no {}", name));
        static const std::regex index(R"(chapter index=(\d+))");
        std::smatch found;
        const std::string text = bake::readFile(*file);
        if (!std::regex_search(text, found, index)) return misfitHere(fmt::format("{} captions no chapter", name));
        return std::to_string(std::stoi(found[1]) + more);
    }

    /// The texts of an edit with the chapter indexes that they name filled in, as the sample has them before it.
    std::string withIndexes(std::string text) {
        for (std::size_t open; (open = text.find("{index ")) != std::string::npos;) {
            const std::size_t close = text.find('}', open);
            text.replace(open, close - open + 1, chapterIndex(text.substr(open + 7, close - open - 7)));
        }
        return text;
    }

    std::string placeOf(const std::string& what, const std::string& argument) {
        const std::size_t colon = argument.find(':');
        const std::string name = argument.substr(0, colon), wanted = argument.substr(colon + 1);
        const auto files = bake::filesUnder(assets.path());
        const auto file = std::ranges::find_if(files, [&](const fs::path& path) { return path.filename() == name; });
        if (file == files.end()) return misfitHere(fmt::format("the sample has no {}", name));
        const std::string text = bake::readFile(*file);
        const std::size_t at = text.find(wanted);
        if (at == std::string::npos) return misfitHere(fmt::format("{} no longer holds \"{}\"", name, wanted));
        const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
        if (what == "line") return line;
        if (file->extension() != ".json") return name + ":" + line;
        return fmt::format("{}:{}: row {}", name, line, rowAt(text, at));
    }

    /// The row of a table, counted from 1, that holds the byte `at`.
    static int rowAt(const std::string& text, std::size_t at) {
        int depth = 0, row = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < at; ++i) {
            const char c = text[i];
            if (quoted) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    quoted = false;
            } else if (c == '"') {
                quoted = true;
            } else if (c == '[' || c == '{') {
                if (++depth == 2) ++row;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return row;
    }

    std::string misfitHere(const std::string& why) {
        if (misfit.empty()) misfit = misfitMessage(why);
        return "";
    }

    std::string apply(const Edit& edit) {
        const std::string file = ownChapter(edit.file), put = withIndexes(ownChapter(edit.put));
        const fs::path path = assets.path() / file;
        if (!edit.find) {
            if (fs::exists(path)) return fmt::format("the sample has {} already", file);
            bake::writeFile(path, put);
            return "";
        }
        if (!fs::exists(path)) return fmt::format("the sample has no {}", file);
        std::string text = bake::readFile(path);
        if (edit.find == kEndOfTable) {
            const std::size_t last = text.rfind('}');
            if (last == std::string::npos) return fmt::format("{} has no rows", file);
            text.insert(last + 1, (path.filename() == "dic_gk.json" ? stagesInBetween() : "") + ",\n" + put);
        } else {
            const std::string find = ownChapter(edit.find);
            const std::size_t at = text.find(find);
            if (at == std::string::npos) return fmt::format("{} no longer holds \"{}\"", file, find);
            text.replace(at, find.size(), put);
        }
        // The link gives way to a file of the case's own: the sample's file keeps its text.
        bake::writeFile(path, text);
        return "";
    }

    fs::path sources_;
    int rows_ = 0, row_ = 0, next_ = 0;
};

struct Mistake {
    const char* name;  ///< the case's name among the tests
    std::vector<Edit> edits;
    const char *place, *reason;
    bool warns = false;  ///< the bake goes on, with this one warning
};

/// A map of ten rows, open but for its walls.
constexpr char kOpenField[] =
    "TTnn...+++++...nnTT\nTn...,,.....,,...nT\nn..T.,,..::....T..n\n.c......::::.....F.\n===================\n"
    "........::::.......\nn..T.,,..::..,,T..n\nTn...,,......,,..nT\nTTnn...+++++...nnTT\nTTTnn...,,,...nnTTT\n";

const Edit kWatchtowerRow = {"sample/json/dic_gk.json", kEndOfTable,
                             R"({"gkid": {ROW}, "gkname": "Watchtower", "type": 1, "buyid": "1,3", "hid": 16})"};

/// The victory at Cinder Keep, or in the Greywood, leads on to the case's own story.
const Edit kAfterCinderKeep = {"sample/scenes/S_02.scene", "list \"After the victory\"\n",
                               "list \"After the victory\"\n    scene story:{N}\n"};
const Edit kAfterTheGreywood = {"sample/scenes/S_01.scene", "list \"After the victory\"\n",
                                "list \"After the victory\"\n    scene story:{N}\n"};

/// The case's own story, a passage: Aren Holt and Maeli come to a camp, where `stage` goes on, and Aren walks free in
/// the camp's list, whose `walkTests` follow the walk. `caption` heads the passage.
Edit campPassage(std::string_view walkTests, std::string_view stage = "", std::string_view caption = "") {
    return {"sample/scenes/R_{NN}.scene", nullptr,
            fmt::format("list\n{}    clear-flags\n    background floor=42\n    appear aren-holt 60 66 facing=up\n"
                        "    appear maeli 43 57\n{}\nlist \"The camp\"\n    if flags off=1 {{\n        set-flag 1\n"
                        "        free-walk aren-holt\n    }}\n{}",
                        caption, stage, walkTests)};
}

/// The sample's const.json sets D_SCENE_END, for every variant: a story's end ends its list.
const Edit kSceneEndSwitch = {"sample/json/const.json", "[{\n", "[{\n \"D_SCENE_END\": 1,\n"};

/// A passage whose only way out stands after an end.
const Edit kAWayOutPastAnEnd = campPassage(R"(    if clicked maeli {
        say maeli "Enough for tonight."
        end
        free-walk none
        scene story:3
    }
)");

const Mistake kMistakes[] = {
    // Roads that lead nowhere.
    {"AStoryThatIsMissing",
     {{"sample/scenes/S_00.scene", "list \"After the victory\"\n", "list \"After the victory\"\n    scene story:29\n"}},
     "{at S_00.scene:scene story:29}",
     "there is no story of scene 29: scenes/R_29.scene is missing"},
    // After the victory a battle's scene line sets the scene too, whose story the game opens next.
    {"AStoryAfterTheVictoryNamedAsABattleThatIsMissing",
     {{"sample/scenes/S_00.scene", "list \"After the victory\"\n",
       "list \"After the victory\"\n    scene battle:29\n"}},
     "{at S_00.scene:scene battle:29}",
     "there is no story of scene 29: scenes/R_29.scene is missing; after the victory the game goes on to the story of "
     "the scene that a scene line names, battle:N as story:N"},
    {"ABattleThatIsMissing",
     {kWatchtowerRow, {"sample/scenes/R_{NN}.scene", nullptr, "list \"The road\"\n    place-name \"Below\"\n"}},
     "{at R_{NN}.scene:place-name}",
     "there is no battle of scene {N}: scenes/S_{NN}.scene is missing"},
    // Every way of the story ends so, whichever way its test goes: no test is named as the one that leads there.
    {"ABattleThatIsMissingOnEveryWay",
     {kWatchtowerRow,
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list \"The road\"\n    if flags on=300 {\n        say aren-holt \"Freed.\"\n    } else {\n"
       "        say aren-holt \"Paid.\"\n    }\n"}},
     "R_{NN}.scene:6",
     "this story goes on to its battle when it ends, but there is no battle of scene {N}"},
    {"ABattleWithoutItsStory",
     {kWatchtowerRow, {"sample/scenes/S_{NN}.scene", nullptr, "list \"Opening\"\n    background map=1\n"}},
     "{at S_{NN}.scene:list \"Opening\"}",
     "this battle of the story has no story: scenes/R_{NN}.scene is missing"},
    // Scenes that the game would never read.
    {"ASceneNumberOfOneDigit",
     {{"sample/scenes/R_7.scene", nullptr, "list \"The road\"\n    say aren-holt \"Up.\"\n"}},
     "{at R_7.scene:list}",
     "the game reads the story of scene 7 from R_07.scene, and never from R_7.scene: rename the file"},
    {"AStoryWithoutACommand",
     {kWatchtowerRow, {"sample/scenes/R_{NN}.scene", nullptr, "# The watchtower, to be written.\n"}},
     "{at R_{NN}.scene:# The watchtower}",
     "this story holds no command, and the game would go from the scene before straight into its battle"},
    // Fields that the game does not read, and ids that name no row.
    {"AMisspeltField",
     {{"sample/json/dic_hero.json", "\"jobid\": 1,", "\"jobd\": 1,"}},
     "{at dic_hero.json:\"jobd\"}",
     "the game reads no field \"jobd\" of dic_hero; did you mean \"jobid\"?"},
    {"AMisspeltPictureField",
     {{"sample/json/dic_item.json", "\"image_id\": 1,", "\"imag_id\": 1,"}},
     "{at dic_item.json:\"imag_id\"}",
     "did you mean \"image_id\"?"},
    {"AMisspeltShopField",
     {{"sample/json/dic_gk.json", "\"buyid\"", "\"buy_id\""}},
     "{at dic_gk.json:\"buy_id\"}",
     "did you mean \"buyid\"?"},
    // A number written as text, text as a number or a list, which the game reads as 0 or as nothing, and a row
    // without the id by which the game finds it, or under the key of another, whose place it takes.
    {"ANumberWrittenAsText",
     {{"sample/json/dic_hero.json", "\"atk\": 82,", "\"atk\": \"82\","}},
     "{at dic_hero.json:\"atk\": \"82\"}, \"atk\"",
     "\"82\" is text, where the game reads a whole number, and it would read 0: write a number without quotes"},
    {"TextWrittenAsANumber",
     {{"sample/json/dic_hero.json", "\"seid\": \"16\"", "\"seid\": 16"}},
     "{at dic_hero.json:\"seid\": 16}, \"seid\"",
     "16 is not text, where the game reads text, and it would read nothing: write \"16\""},
    {"ANameWrittenAsAList",
     {{"sample/json/dic_hero.json", "\"name\": \"Aren Holt\"", "\"name\": [\"Aren Holt\"]"}},
     "{at dic_hero.json:[\"Aren Holt\"]}, \"name\"",
     "[\"Aren Holt\"] is not text, where the game reads text, and it would read nothing"},
    {"AGeneralWithoutHisId",
     {{"sample/json/dic_hero.json", "{\"hid\": 1, ", "{"}},
     "{at dic_hero.json:Aren Holt}, \"hid\"",
     "it is missing, and the game finds the row by \"hid\": without it the row reads as another's"},
    {"ALevelRangeThatTheGameWouldSkip",
     {{"sample/json/dic_level_exp.json", "{\"start_level\": 11,", "{\"start_level\": \"11\","}},
     "{at dic_level_exp.json:\"11\"}, \"level_exp\"",
     "its entry 2, \"start_level\": \"11\" is text, where the game reads a whole number"},
    {"ARowThatIsNotARow",
     {{"sample/json/tips.json", "{\"content\": \"Riders beat footmen, footmen beat archers, archers beat riders.\"}",
       "\"Riders beat footmen.\""}},
     "tips.json:2: row 1",
     "\"Riders beat footmen.\" is not a row of fields, and the game would read it as a row of zeros"},
    {"AStageRowOutOfPlace",
     {{"sample/json/dic_gk.json", "{\"gkid\": 1, ", "{\"gkid\": 2, "}},
     "{at dic_gk.json:Tarn Ford}, \"gkid\"",
     "is 2, where row 1 needs \"gkid\": 1; the game finds the rows of dic_gk by their place, so its ids follow one "
     "another from 1"},
    {"ARowUnderTheKeyOfAnother",
     {{"sample/json/tower_random_seid.json", "{\"id\": 3,", "{\"id\": 1,"}},
     "{at tower_random_seid.json:\"war_id\": 103}",
     "this row has the id 1 of row 1, and the game keeps tower_random_seid rows by it: it would read only this one"},
    {"AShopOfAnItemThatIsMissing",
     {{"sample/json/dic_gk.json", "\"buyid\": \"1,3,", "\"buyid\": \"1,250,"}},
     "{at dic_gk.json:\"1,250,}, \"buyid\"",
     "dic_item has no good_id 250"},
    {"AShopOfAConsumableThatIsMissing",
     {{"sample/json/dic_gk.json", "\"buyid\": \"500,501,502\"", "\"buyid\": \"500,690\""}},
     "{at dic_gk.json:\"500,690\"}, \"buyid\"",
     "690 names consumable 191 from the first (good_id 21), but dic_item has {rows dic_item} rows"},
    // Numbers that the game would not keep as written, and a field written twice, of which it takes the last.
    {"APriceTooHigh",
     {{"sample/json/dic_item.json", "\"price\": 5,", "\"price\": 70000,"}},
     "{at dic_item.json:70000}, \"price\"",
     "an item's price is 0 to 65535, as dic_item keeps it, and this one is 70000"},
    {"APriceBelowNothing",
     {{"sample/json/dic_item.json", "\"price\": 5,", "\"price\": -9,"}},
     "{at dic_item.json:-9}, \"price\"",
     "an item's price is 0 to 65535, as dic_item keeps it, and this one is -9"},
    {"AFractionWhereTheGameReadsAWholeNumber",
     {{"sample/json/dic_item.json", "\"power\": 14,", "\"power\": 22.5,"}},
     "{at dic_item.json:22.5}, \"power\"",
     "the game reads a whole number here, and would cut 22.5 to 22"},
    {"AFieldWrittenTwice",
     {{"sample/json/dic_item.json", "\"price\": 5,", "\"price\": 9,\n \"price\": 0,"}},
     "{at dic_item.json:\"price\": 0,}, \"price\"",
     "this row has \"price\" already on line {line dic_item.json:\"price\": 9,}, and the game would take only the "
     "last"},
    {"AnItemWithoutAPriceInAShop",
     {{"sample/json/dic_item.json", "\"price\": 5, ", ""}},
     "{at dic_gk.json:\"buyid\"}, \"buyid\"",
     "Iron Sword (good_id 1) has no \"price\" in dic_item, and the shop would give it away",
     true},
    {"AnEffectShortOfItsValues",
     {{"sample/json/dic_seid.json", "\"type\": 7, \"special_effe\": \"8\"", "\"type\": 480, \"special_effe\": \"8\""}},
     "{at dic_seid.json:\"type\": 480}, \"special_effe\"",
     "an effect of type 480 reads 10 values, and this one has 1"},
    {"AWeaponThatIsMissing",
     {{"sample/json/dic_hero.json", "\"weapon_id\": 0", "\"weapon_id\": 400"}},
     "{at dic_hero.json:\"weapon_id\": 400}, \"weapon_id\"",
     "dic_item.good_id has no 400"},
    {"AWeaponWornAsACoat",
     {{"sample/json/dic_hero.json", "\"coat_id\": 0", "\"coat_id\": 3"}},
     "{at dic_hero.json:\"coat_id\": 3}, \"coat_id\"",
     "Ash Spear (good_id 3) goes in the weapon's place, not the coat's"},
    {"AMisspeltGeneral",
     {{"sample/scenes/R_00.scene", "army brisa-vane", "army brisa-vain"}},
     "{at R_00.scene:brisa-vain}",
     "dic_hero.hid has no \"brisa-vain\"; did you mean \"brisa-vane\"?"},
    {"ATroopWithoutItsWalk",
     {{"sample/scenes/R_00.scene", "    army maeli join\n", "    army maeli join\n    battle-image maeli 405\n"},
      {"sample/art/units.art",
       "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry cloth=$white\n",
       "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry "
       "cloth=$white\nimg/UnitS/405_1_atk.bmp : unit-atk atk cavalry\nimg/UnitS/405_1_spc.bmp : unit-spc spc "
       "cavalry\n"}},
     "{at R_00.scene:battle-image maeli 405}",
     "there is no file \"img/UnitS/405_1_mov.bmp\""},
    // A troop of his own without the picture of its attack, which the game would draw as another while it shoots.
    {"ATroopWithoutItsAttack",
     {{"sample/scenes/R_00.scene", "    army maeli join\n", "    army maeli join\n    battle-image maeli 405\n"},
      {"sample/art/units.art",
       "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry cloth=$white\n",
       "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry "
       "cloth=$white\nimg/UnitS/405_1_mov.bmp : unit-mov mov cavalry\nimg/UnitS/405_1_spc.bmp : unit-spc spc "
       "cavalry\n"}},
     "{at R_00.scene:battle-image maeli 405}",
     "there is no file \"img/UnitS/405_1_atk.bmp\""},
    // Win rectangles that hold no cell of the map.
    {"ARectangleWrittenBackwards",
     {{"sample/scenes/S_02.scene", "inside ours 6 1 16 5", "inside ours 16 5 6 1"}},
     "{at S_02.scene:inside ours 16 5 6 1}",
     "the rectangle from 16 5 to 6 1 is written backwards, and holds no cell: write its top-left corner first, 6 1 "
     "16 5"},
    {"ARectangleOffTheMap",
     {{"sample/scenes/S_02.scene", "inside ours 6 1 16 5", "inside ours 40 1 46 5"}},
     "{at S_02.scene:inside ours 40 1 46 5}",
     "the rectangle from 40 1 to 46 5 lies outside map"},
    // A cell where nobody may stand, and values that the game has no use for.
    {"AUnitInTheRiver",
     {{"sample/scenes/S_00.scene", "unit raider1 13 5", "unit raider1 10 0"}},
     "{at S_00.scene:unit raider1 10 0}",
     "the cell 10 0 of map 1 is river, which dic_jobWalk bars to every class",
     true},
    {"APlaceInTheRiver",
     {{"sample/scenes/S_00.scene", "place 1 5 4", "place 1 11 7"}},
     "{at S_00.scene:place 1 11 7}",
     "is river",
     true},
    {"AFireOffTheMap",
     {{"sample/scenes/S_00.scene", "    open-battle\n", "    open-battle\n    fire 40 2\n"}},
     "{at S_00.scene:fire 40 2}",
     "the cell 40 2 lies outside map 1, which has columns 0 to"},
    {"ARevivalOffTheMap",
     {{"sample/scenes/S_00.scene", "    open-battle\n", "    open-battle\n    revive general=raider1 3 30\n"}},
     "{at S_00.scene:revive general=raider1}",
     "the cell 3 30 lies outside map 1"},
    {"AGeneralOnBothSides",
     {{"sample/scenes/S_00.scene", "unit raider1 13 5", "unit brisa-vane 13 5"}},
     "{at S_00.scene:unit brisa-vane 13 5}",
     "this general is in the player's army by this battle ({at R_00.scene:army brisa-vane} has him join), and cannot "
     "stand among the "
     "enemies too"},
    {"AUnitLevelTooHigh",
     {{"sample/scenes/S_00.scene", "facing=left ai=wait level=1", "facing=left ai=wait level=200"}},
     "{at S_00.scene:level=200}",
     "a unit's level is levels above the battle's level (below it when negative), at most 50, and the game would "
     "read 200 as -150"},
    {"AFriendTwice",
     {{"sample/scenes/S_00.scene", "unit raider2 14 3", "unit militia1 14 3"}},
     "{at S_00.scene:unit militia1 14 3}",
     "this general stands among the friends of this battle already ({at S_00.scene:unit militia1})"},
    {"ADuelOfAGeneralWhoIsNotThere",
     {{"sample/scenes/S_01.scene", "duel brisa-vane captain-verrick", "duel brisa-vane lord-malgrave"}},
     "{at S_01.scene:duel brisa-vane lord-malgrave}",
     "lord-malgrave is not in this battle: no table of it places him and no scene has him join the army"},
    {"AHiddenUnitThatNeverComesOn",
     {{"sample/scenes/S_00.scene", "    reveal raider3\n", "    reveal raider2\n"}},
     "{at S_00.scene:unit raider3}",
     "raider3 stands hidden, and no reveal of this battle names him, so he would never come on",
     true},
    {"AFlagThatIsNeverSet",
     {{"sample/scenes/S_01.scene", "flags on=3 off=4", "flags on=30 off=4"}},
     "{at S_01.scene:flags on=30 off=4}",
     "this test needs flag 30, which no scene sets with set-flag 30, so it never passes",
     true},
    {"AMisspeltSpeaker",
     {{"sample/scenes/R_00.scene", "talk \"&Reeve Ondry\"", "talk \"&Reeve\""}},
     "{at R_00.scene:talk \"&Reeve\"}",
     "no general is called \"Reeve\"; did you mean \"Reeve Ondry\"?"},
    {"AClimateThatIsMissing",
     {{"sample/scenes/S_00.scene", "ownLeader=aren-holt", "ownLeader=aren-holt climate=7"}},
     "{at S_00.scene:climate=7}",
     "there is no climate 7: the game knows 0 to 4"},
    {"AWeatherStepThatIsMissing",
     {{"sample/scenes/S_00.scene", "    open-battle\n", "    open-battle\n    weather 9\n"}},
     "{at S_00.scene:weather 9}",
     "there is no weather step 9: the game knows 0 to 5"},
    {"ACaseBeyondTheChoice",
     {{"sample/scenes/R_00.scene", "    purse value=200\n",
       "    purse value=200\n    choice \"Left\"\n           \"Right\"\n    case 3 {\n        info \"No.\"\n    "
       "}\n"}},
     "{at R_00.scene:case 3}",
     "the choice before has lines 1 to 2, and no line 3"},
    {"AMapWithoutItsNumber",
     {{"sample/maps/7_zz.map", nullptr, "...\n"}},
     "7_zz.map",
     "a battle map's name begins with its number and a dash, as 5-watchtower.map"},
    {"AMapNumberOfTwoDigits",
     {{"sample/maps/05-zz.map", nullptr, "...\n"}},
     "05-zz.map",
     "background map=5 finds this map as img/HM/5 and terrainMap_5.json, and \"05-zz.map\" would make img/HM/05 and "
     "terrainMap_05.json, which no battle reads: rename the file 5-zz.map"},
    {"AMapOfAnotherEnding",
     {{"sample/maps/7-zz.txt", nullptr, "...\n"}},
     "7-zz.txt",
     "the bake reads a battle map only from a file whose name ends in .map, and passes this one over: rename it "
     "7-zz.map"},
    {"ATabInAMapRow",
     {{"sample/maps/1-tarn-ford.map", "\nTT.H.", "\nTT\t.H."}},
     "{at 1-tarn-ford.map:TT\t.H.}",
     "a tab stands at column 2 of this row, where a map has one letter of legend.txt for each cell"},
    // One where the row's last cell belongs, which the bake once dropped before it measured the row short.
    {"ATabAtTheEndOfAMapRow",
     {{"sample/maps/1-tarn-ford.map", "\n..+++.....ff..,,..T.\n", "\n..+++.....ff..,,..T\t\n"}},
     "{at 1-tarn-ford.map:..+++.....ff..,,..T\t}",
     "a tab stands at column 19 of this row, where a map has one letter of legend.txt for each cell"},
    {"TwoMapsOfOneNumber", {{"sample/maps/1-zz.map", nullptr, "...\n"}}, "1-zz.map", "1-tarn-ford.map is map 1 too"},
    {"AFigureOfOneNumber",
     {{"sample/art/people.art", "img/Pmapobj/{1,2}.bmp img/Pmapobj/{1,2}.png", "img/Pmapobj/1.bmp img/Pmapobj/1.png"}},
     "{at people.art:img/Pmapobj/1.bmp}",
     "reads ni, which a range of the outputs gives, as img/Pmapobj/{1,2}.bmp for a figure's front and back, and "
     "img/Pmapobj/1.bmp names one picture and no range"},
    // A new general's figure written after the set line of the big map's one-frame avatar.
    {"AFigureOfOneFrame",
     {{"sample/art/people.art", "sheet player/heping.plist\n",
       "img/Pmapobj/{935,936}.bmp img/Pmapobj/{935,936}.png : walker view={ni ? 'up' : 'down'} adept\nsheet "
       "player/heping.plist\n"}},
     "{at people.art:img/Pmapobj/{935,936}.bmp}",
     "img/Pmapobj/935.bmp is a general's figure on the story's stage, which the game cuts into 20 rows of poses, "
     "and this line gives it 1 frame: give it frames=20"},
    {"AnExpressionLeftOpen",
     {{"shared/art/zz.art", nullptr, "ui/zz.png : button 86x38 fill={pick(1,}\n"}},
     "{at zz.art:ui/zz.png}",
     "cannot make sense of {pick(1,}: at the end, expected a value"},
    // What the game takes, but not as the author meant.
    {"AChapterThatNoRoadReaches",
     {{"sample/scenes/R_{NN}.scene", nullptr, "list\n    chapter index=1 \"The Watchtower\"\n    ending\n"}},
     "{at R_{NN}.scene:chapter index=1}",
     "no story or battle leads to \"The Watchtower\", the story of scene {N}: end a battle's list after the "
     "victory with scene story:{N}",
     true},
    // A chapter put in by a passage without a battle, with the index of the chapter after it left unchanged.
    {"AChapterIndexPastAStoryWithoutABattle",
     {kAfterCinderKeep,
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list\n    chapter index={index R_03.scene} \"The Crossing\"\n    say aren-holt \"Across the ash.\"\n    scene "
       "story:3\n"}},
     "{at R_03.scene:chapter index=}",
     "Cinder Keep, The Crossing: give it index={index R_03.scene +1} in place of index={index R_03.scene}",
     true},
    {"TwoChaptersCaptionedAlike",
     {{"sample/scenes/R_01.scene", "\"The Greywood\"\n", "\"Tarn Ford\"\n"}},
     "{at R_01.scene:\"Tarn Ford\"}",
     "\"Tarn Ford\" captions chapter 1 at {at R_00.scene:chapter index=0} already, and the player would see two "
     "chapters of one name",
     true},
    // Roads that go round.
    {"ARoadBackToAScenePassed",
     {{"sample/scenes/S_02.scene", "list \"After the victory\"\n", "list \"After the victory\"\n    scene story:2\n"}},
     "{at S_02.scene:scene story:2}",
     "this leads back to the story of scene 2, which the road from the first scene has passed already, and nothing "
     "on the way round leads elsewhere",
     true},
    {"ARoadBackToItself",
     {{"sample/scenes/R_01.scene", "        menu no\n", "        menu no\n        scene story:1\n"}},
     "{at R_01.scene:scene story:1}",
     "this leads back to the story of scene 1 itself",
     true},
    // A march that always leaves for the next story, so that the battle between is never fought.
    {"AMarchThatAlwaysLeaves",
     {{"sample/scenes/R_01.scene", "        menu no\n", "        menu no\n        scene story:2\n"}},
     "{at R_01.scene:scene story:2}",
     "this leaves the story straight from the block of battle-chosen at {at R_01.scene:if battle-chosen}, so that "
     "every march ends here and the battle of scene 1 (scenes/S_01.scene) is never fought",
     true},
    // A side road from the Greywood's march for whoever freed Dunmarr, back to the Greywood's story: flag 300 stays
    // set,
    // so the march takes it again each time round, though the road of the bounty reaches the ending.
    {"ARoadThatAFlagSendsRound",
     {{"sample/scenes/R_01.scene", "        menu no\n        say aren-holt \"Into the trees.",
       "        menu no\n        if flags on=300 {\n            scene story:{N}\n        }\n        say aren-holt "
       "\"Into "
       "the trees."},
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list\n    say dunmarr \"Back to the prisoners' camp, captain.\"\n    scene story:1\n"}},
     "{at R_{NN}.scene:scene story:1}",
     "this leads back to the story of scene 1 with flag 300 set, and nothing on the way round changes that, so the "
     "test at {at R_01.scene:if flags on=300} sends the road this way again whenever it comes round",
     true},
    // The same from Cinder Keep's march, which ends the camp's free walk: the game goes on from the march's block, so
    // the side road is taken there whenever flag 300 stands set.
    {"ARoadThatAFlagSendsRoundFromAWalk",
     {{"sample/scenes/R_02.scene", "        free-walk none\n        menu no\n",
       "        free-walk none\n        menu no\n        if flags on=300 {\n            scene story:{N}\n        "
       "}\n"},
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list\n    say dunmarr \"Back through the reeds.\"\n    scene story:2\n"}},
     "{at R_{NN}.scene:scene story:2}",
     "this leads back to the story of scene 2 with flag 300 set, and nothing on the way round changes that, so the "
     "test at {at R_02.scene:if flags on=300} sends the road this way again whenever it comes round",
     true},
    // From the first story's march straight to the case's passage, whose menu leads nowhere: the game would stand
    // there, March greyed, and only Load would lead out.
    {"ARoadThatStops",
     {{"sample/scenes/R_00.scene", "        say aren-holt \"To the bridge!\"\n",
       "        say aren-holt \"To the bridge!\"\n        scene story:{N}\n"},
      {"sample/scenes/R_{NN}.scene", nullptr, "list\n    say aren-holt \"And now?\"\n    menu\n"}},
     "{at R_{NN}.scene:menu}",
     "no tap of the player's leads on from this menu to a scene story:N or an ending, and scene {N} has no battle"},
    // A passage after Cinder Keep whose camp walk a click ends, with nothing after it that leads on: the line is said,
    // and the hub stands.
    {"APassagesWalkEndedWithNoWayOn",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Rest now. The road can wait."
        free-walk none
    }
)")},
     "{at R_{NN}.scene:free-walk aren-holt}",
     "no tap of the player's leads out of this free walk to a scene story:N or an ending, and scene {N} has no "
     "battle: the free-walk none at {at R_{NN}.scene:free-walk none} ends the walk"},
    {"APassagesWalkWithNoClickThatLeadsOut",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Rest now. The road can wait."
    }
)")},
     "{at R_{NN}.scene:free-walk aren-holt}",
     "no tap of the player's leads out of this free walk to a scene story:N or an ending, and scene {N} has no "
     "battle: the walk would go on for ever"},
    // A walk whose click leads out, ended and led on as the docs say, and a bare end after it in the walk's list: the
    // end moves the walk on as it begins, the click is never heard, and the list after it leads nowhere. The stop
    // names that end, not the free-walk none that the click has already.
    {"APassagesWayOutBeforeABareEndOfItsList",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Enough for tonight."
        free-walk none
        scene story:3
    }
    end

list "Onward"
    say aren-holt "We rest."
)")},
     "{at R_{NN}.scene:free-walk aren-holt}",
     "no tap of the player's leads out of this free walk to a scene story:N or an ending, and scene {N} has no "
     "battle: the end at {at R_{NN}.scene:    end}, outside every block of the walk's list, moves the walk on to the "
     "next list as the walk begins, before any tap comes, so no click of that list is heard"},
    // A walk whose only way out stands after an end, where D_SCENE_END is set: the end ends the list there, and the
    // walk runs again at every tap. The sample's own const.json, or one variant's, sets it.
    {"APassagesWayOutPastAnEndUnderTheSwitch",
     {kSceneEndSwitch, kAfterCinderKeep, kAWayOutPastAnEnd},
     "{at R_{NN}.scene:free-walk aren-holt}",
     "no tap of the player's leads out of this free walk to a scene story:N or an ending, and scene {N} has no "
     "battle: the walk would go on for ever"},
    // The stop names the variant in which it stands: the others play the way out.
    {"APassagesWayOutPastAnEndUnderTheSwitchOfOneVariant",
     {{"sample/variants/modern.json", "  \"OLD_UI\": 0,\n", "  \"OLD_UI\": 0,\n  \"D_SCENE_END\": 1,\n"},
      kAfterCinderKeep,
      kAWayOutPastAnEnd},
     "{at R_{NN}.scene:free-walk aren-holt}",
     "the walk would go on for ever beside a menu whose March leads nowhere, and only Load would lead out; under the "
     "if clicked that is to lead on, end the walk with free-walk none and lead on with scene story:N, or end the game "
     "with ending: so it stands only in the variants whose const.json sets D_SCENE_END, where a story's end ends its "
     "list: "},
    // Its way out behind a chance that never passes.
    {"APassageOutOnlyPastAChanceOfNone",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "If the wind turns."
        if chance 0 {
            free-walk none
            scene story:3
        }
    }
)")},
     "{at R_{NN}.scene:if chance 0}",
     "this chance passes 0 times in 100, which is never, so what its block does is lost",
     true},
    // Its way out behind a count among the gear of a herb, which the game holds as a count and never as gear.
    {"APassageOutOnlyPastAGearCountOfAConsumable",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        if items 21 of=gear {
            free-walk none
            scene story:3
        }
    }
)")},
     "{at R_{NN}.scene:if items 21}",
     "this counts item 21 (Healing Herb) among the gear, but dic_item gives it a type that the game holds as a count",
     true},
    // The other way round: a sword counted among the consumables, which the game holds as pieces in the bag.
    {"APassageOutOnlyPastAConsumableCountOfGear",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        if items 1 of=consumable {
            free-walk none
            scene story:3
        }
    }
)")},
     "{at R_{NN}.scene:if items 1}",
     "this counts item 1 (Iron Sword) among the consumables, but dic_item gives it a type that the game holds as "
     "pieces of gear in the bag",
     true},
    // A chapter whose only road in stands past an end of the list that leads to it, under the switch: the end ends
    // the list there, and the line after it never runs.
    {"AChapterLedToOnlyPastAnEndUnderTheSwitch",
     {kSceneEndSwitch,
      {"sample/scenes/R_00.scene", "        say aren-holt \"To the bridge!\"\n    }\n",
       "        say aren-holt \"To the bridge!\"\n    }\n    end\n    scene story:{N}\n"},
      {"sample/scenes/R_{NN}.scene", nullptr, "list\n    chapter index=1 \"The Watchtower\"\n    ending\n"}},
     "{at R_{NN}.scene:chapter index=1}",
     "no story or battle leads to \"The Watchtower\", the story of scene {N}",
     true},
    // A passage whose only way out is the march from its walk, whose sortie no line gives a seat: March does nothing.
    {"APassageOutOnlyByAMarchWithoutSeats",
     {kAfterCinderKeep, campPassage(R"(    if battle-chosen {
        free-walk none
        menu no
        scene story:3
    }
)")},
     "{at R_{NN}.scene:if battle-chosen}",
     "the march from here is the only way out of this passage, as scene {N} has no battle, and nothing in this story "
     "gives the sortie its seats"},
    // The same whose seats a list after the walk's sets, which the walk's taps never come to before the march.
    {"APassageOutOnlyByAMarchWhoseSeatsComeAfterTheWalk",
     {kAfterCinderKeep, campPassage(R"(    if battle-chosen {
        free-walk none
        menu no
        scene story:3
    }

list "Later"
    sortie-limit most=4 forced=aren-holt
)")},
     "{at R_{NN}.scene:if battle-chosen}",
     "the march from here is the only way out of this passage, as scene {N} has no battle, and the sortie's seats are "
     "set only at {at R_{NN}.scene:sortie-limit}, which runs only once the player has marched"},
    // Its way out behind a count that no line makes, or one that counts by nothing.
    {"APassageOutOnlyPastAVariableThatNothingCounts",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Three more nights."
        if var-is 710 3 is=at-least {
            free-walk none
            scene story:3
        }
    }
)")},
     "{at R_{NN}.scene:if var-is 710}",
     "this tests variable 710, which no line of a scene counts: it holds 0 in every game, which this test never "
     "passes",
     true},
    {"APassageOutOnlyPastAVariableCountedByNothing",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Three more nights."
        var 710 op=add
        if var-is 710 3 is=at-least {
            free-walk none
            scene story:3
        }
    }
)")},
     "{at R_{NN}.scene:if var-is 710}",
     "this tests variable 710, which only the var at {at R_{NN}.scene:var 710} counts, by nothing, as it gives no "
     "value",
     true},
    // Its way out behind the scene that the challenges keep, which the game writes only away from the story's road.
    {"APassageOutOnlyPastTheSceneThatTheChallengesKeep",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Back from the trials?"
        if var-is 4001 4 {
            free-walk none
            scene story:3
        }
    }
)")},
     "{at R_{NN}.scene:if var-is 4001}",
     "this tests variable 4001, which the game writes only while the player is away in the challenges' hall, a "
     "challenge or a decisive battle",
     true},
    // Its way out on a click on a general whom the story has taken off the stage.
    {"APassageOutOnlyByAClickOnAGeneralWhoLeft",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        free-walk none
        scene story:3
    }
)",
                                    R"(    say maeli "I ride ahead."
    disappear maeli
)")},
     "{at R_{NN}.scene:if clicked maeli}",
     "this tests a click on maeli, whom the disappear at {at R_{NN}.scene:disappear maeli} takes off the stage, and "
     "no line puts back after it",
     true},
    // Stage rows of a kind that the road to their scene cannot play: the game gives a scene the menu of its row.
    {"AChapterOnAChallengesRow",
     {{"sample/json/dic_gk.json", kEndOfTable,
       R"({"gkid": {ROW}, "gkname": "Watchtower", "type": 2, "buyid": "1,3", "hid": 16})"},
      kAfterCinderKeep,
      {"sample/scenes/R_{NN}.scene", nullptr, "list\n    chapter index=3 \"The Watchtower\"\n    ending\n"}},
     "{at dic_gk.json:\"gkid\": {ROW}}, \"type\"",
     "this row heads scene {N}, which the road from the first scene reaches, and its kind, type 2, is a "
     "challenge's: the game would give the scene a menu without March or Save"},
    {"AChapterOnALockedChallengesRow",
     {{"sample/json/dic_gk.json", "\"gkname\": \"Cinder Keep\", \"type\": 1",
       "\"gkname\": \"Cinder Keep\", \"type\": 3"}},
     "{at dic_gk.json:\"Cinder Keep\"}, \"type\"",
     "which the road from the first scene reaches, and its kind, type 3, is a locked challenge's"},
    {"AChapterOnASpecialStagesRow",
     {{"sample/json/dic_gk.json", "\"gkname\": \"Tarn Ford\", \"type\": 1", "\"gkname\": \"Tarn Ford\", \"type\": 5"}},
     "{at dic_gk.json:\"Tarn Ford\"}, \"type\"",
     "this row heads scene 0, which the road from the first scene reaches, and its kind, type 5, is a special "
     "stage's"},
    {"AChallengeOnAChaptersRow",
     {{"sample/json/dic_gk.json", "\"gkname\": \"Trial of Embers\", \"type\": 2",
       "\"gkname\": \"Trial of Embers\", \"type\": 1"}},
     "{at dic_gk.json:\"Trial of Embers\"}, \"type\"",
     "which the challenges' road from scene 4 (CHALLENGE_GQ_START of const.json) reaches, and its kind, type 1, is a "
     "chapter's: the game would give the scene the menu of a chapter"},
    // The Trials' challenges, which the service hands out from its tables.
    // The battle rewards, which the service pays from the first row of the battle's kind and id, or without an id.
    {"ARewardThatIsMissing",
     {{"sample/json/battle_rewards.json", "{\"gid\": 23, \"num\": 1}", "{\"gid\": 230, \"num\": 1}"}},
     "{at battle_rewards.json:\"gid\": 230}, \"goods\", entry 1",
     "json/dic_goldMall.json has no gold_id 230, and the reward would show a good with no name"},
    // An item's good_id where a gold id belongs: the reward shows the item by name, and the service never pays it.
    {"ARewardOfAnItemsId",
     {{"sample/json/battle_rewards.json", "{\"gid\": 23, \"num\": 1}", "{\"gid\": 5, \"num\": 1}"}},
     "{at battle_rewards.json:\"gid\": 5}, \"goods\", entry 1",
     "json/dic_goldMall.json has no gold_id 5, which is the good_id of Short Bow in dic_item: the reward would show "
     "Short Bow by name, and it would never arrive"},
    {"ARewardRowKeyedByItsScene",
     {{"sample/json/battle_rewards.json", "{\"kind\": \"stage\", \"goods\"",
       "{\"kind\": \"stage\", \"id\": 5, \"goods\": [{\"gid\": 28, \"num\": 1}]},\n{\"kind\": \"stage\", \"goods\""}},
     "{at battle_rewards.json:\"id\": 5}, \"id\"",
     "stage 5 (Proving Grounds) heads scene 4, which has no battle (scenes/S_04.scene), so no victory would pay this "
     "row; a stage's row is keyed by its gkid, its scene's number + 1: the battle of scene 5 is stage 6 (Trial of "
     "Embers)"},
    {"ARewardRowKeyedByAStageThatIsMissing",
     {{"sample/json/battle_rewards.json", "{\"kind\": \"stage\", \"goods\"",
       "{\"kind\": \"stage\", \"id\": 0, \"goods\": [{\"gid\": 28, \"num\": 1}]},\n{\"kind\": \"stage\", \"goods\""}},
     "{at battle_rewards.json:\"id\": 0}, \"id\"",
     "json/dic_gk.json has no gkid 0, so no victory would pay this row; a stage's row is keyed by its gkid, its "
     "scene's number + 1: the battle of scene 0 is stage 1 (Tarn Ford)"},
    {"ARewardIdWrittenAsText",
     {{"sample/json/battle_rewards.json", "\"id\": 2,", "\"id\": \"2\","}},
     "{at battle_rewards.json:\"id\": \"2\"}, \"id\"",
     "text is no number: write 2 without quotes"},
    {"ARewardOfNone",
     {{"sample/json/battle_rewards.json", "{\"gid\": 27, \"num\": 1}", "{\"gid\": 27, \"num\": 0}"}},
     "{at battle_rewards.json:\"num\": 0}, \"goods\", entry 2",
     "\"num\": 0 pays nothing, and the reward would show the good with 0"},
    {"ARewardRowTwice",
     {{"sample/json/battle_rewards.json", "{\"kind\": \"stage\", \"goods\"",
       "{\"kind\": \"stage\", \"id\": 2, \"goods\": [{\"gid\": 36, \"num\": 1}]},\n{\"kind\": \"stage\", \"goods\""}},
     "{at battle_rewards.json:\"gid\": 36}, \"id\"",
     "pays stage 2 already, and the service pays only the first row that fits, so that this one would never be paid"},
    {"ARewardRowAfterTheRowOfEveryStage",
     {{"sample/json/battle_rewards.json", kEndOfTable,
       "{\"kind\": \"stage\", \"id\": 6, \"goods\": [{\"gid\": 28, \"num\": 1}]}"}},
     "{at battle_rewards.json:\"id\": 6}, \"id\"",
     "has no id and pays every stage battle, and the service pays the first row that fits, so that this one would "
     "never be paid"},
    {"ARewardOfAKindThatNoBattleAsksFor",
     {{"sample/json/battle_rewards.json", "{\"kind\": \"tower\"", "{\"kind\": \"towers\""}},
     "{at battle_rewards.json:\"towers\"}, \"kind\"",
     "and \"towers\" is none of them, so that no battle would pay this row"},
    // The recharge activities, whose tiers and gifts the service pays whole and the activity centre shows seven of.
    {"ARechargeTierOfMoreGoodsThanShow",
     {{"sample/json/pay_activities.json", "{\"id\": 11, \"num\": 1}]}",
       "{\"id\": 11, \"num\": 1}, {\"id\": 21, \"num\": 1}]}"}},
     "{at pay_activities.json:\"tiers\"}, \"tiers\", entry 3",
     "gives 8 goods, and the activity centre shows 7 a row: the service would put the rest in the bag unseen"},
    {"ADailyGiftOfMoreGoodsThanShow",
     {{"sample/json/day_pay_activities.json", "{\"id\": 23, \"num\": 2}]}",
       "{\"id\": 23, \"num\": 2}, {\"id\": 21, \"num\": 1}, {\"id\": 22, \"num\": 1}, {\"id\": 27, \"num\": 1}, "
       "{\"id\": 28, \"num\": 1}, {\"id\": 11, \"num\": 1}, {\"id\": 100001, \"num\": 1}, {\"id\": 200001, \"num\": "
       "1}]}"}},
     "{at day_pay_activities.json:\"daysGifts\"}, \"daysGifts\", entry 1",
     "gives 8 goods, and the activity centre shows 7 a row"},
    {"AChallengeOfAStorysStage",
     {{"sample/json/challenge_stages.json", "{\"gkid\": 7, \"gpid\": 1,", "{\"gkid\": 2, \"gpid\": 1,"}},
     "{at challenge_stages.json:\"gkid\": 2}, \"gkid\"",
     "stage 2 is of type 1 in json/dic_gk.json, not a challenge's (2), and the game gives a scene the menu of its "
     "row's kind: the Trials would start the battle of scene 1 from the menu of a chapter"},
    {"AChallengeInAGroupThatIsMissing",
     {{"sample/json/challenge_stages.json", "{\"gkid\": 8, \"gpid\": 3,", "{\"gkid\": 8, \"gpid\": 9,"}},
     "{at challenge_stages.json:\"gpid\": 9}, \"gpid\"",
     "json/challenge_groups.json has no gpid 9, and the Trials show a challenge only in its group"},
    {"AFixedGeneralWrittenAsText",
     {{"sample/json/challenge_stages.json", "\"fix_hid\": [1],", "\"fix_hid\": \"1\","}},
     "{at challenge_stages.json:\"fix_hid\": \"1\"}, \"fix_hid\"",
     "the game reads fix_hid as a list of generals' hids, as [1, 4], and \"1\" as no list at all, so that the "
     "challenge would fix nobody: write [1]"},
    {"AFixedGeneralThatIsMissing",
     {{"sample/json/challenge_stages.json", "\"fix_hid\": [1],", "\"fix_hid\": [1, 900],"}},
     "{at challenge_stages.json:\"fix_hid\": [1, 900]}, \"fix_hid\"",
     "dic_hero has no hid 900"},
    {"AFixedGeneralWhoHasLeft",
     {{"sample/json/challenge_stages.json", "\"fix_hid\": [1],", "\"fix_hid\": [6],"},
      {"sample/scenes/R_02.scene", "    army sefa-reed join extra=2\n",
       "    army sefa-reed join extra=2\n    army dunmarr leave\n"}},
     "{at challenge_stages.json:\"fix_hid\": [6]}, \"fix_hid\"",
     "Dunmarr (hid 6) is fixed here, and {at R_02.scene:army dunmarr leave} lets him go from the army: once he has "
     "left, the challenge fixes nobody in his place",
     true},
    {"AFixedGeneralWhoJoinsLater",
     {{"sample/json/challenge_stages.json", "\"fix_hid\": [1],", "\"fix_hid\": [4],"}},
     "{at challenge_stages.json:\"fix_hid\": [4]}, \"fix_hid\"",
     "Ilvane (hid 4) is fixed here, and joins the army only at {at R_01.scene:army ilvane join}, while the Trials "
     "offer the challenge from the first story's menu on",
     true},
    // Content that the game takes and then cannot get out of.
    {"AStoryThatEndsWithoutEnding",
     {kAfterCinderKeep, {"sample/scenes/R_{NN}.scene", nullptr, "list\n    say aren-holt \"And now?\"\n"}},
     "{at R_{NN}.scene:say aren-holt \"And now?\"}",
     "this story goes on to its battle when it ends, but there is no battle of scene {N}: scenes/S_{NN}.scene is "
     "missing, and the game would tell the player that a game file is missing or damaged"},
    // A march whose block lacks menu no runs out of the story's lists with the menu offered, and the game shows the
    // menu again at every March: with a walk and without.
    {"AMarchThatKeepsTheMenu",
     {{"sample/scenes/R_01.scene", "        menu no\n        say aren-holt \"Into the trees.",
       "        say aren-holt \"Into the trees."}},
     "{at R_01.scene:if battle-chosen}",
     "the march that this lets through runs to the end of the story's lists with the menu still offered, so the "
     "game goes back to the menu and never begins the battle"},
    {"AMarchDuringAWalkThatKeepsTheMenu",
     {{"sample/scenes/R_02.scene", "        free-walk none\n        menu no\n", "        free-walk none\n"}},
     "{at R_02.scene:if battle-chosen}",
     "the march that this lets through runs to the end of the story's lists"},
    // A story that leaves in one case of a choice alone, and goes on to a battle that it lacks in the other.
    {"AStoryThatLeavesInOneCaseAlone",
     {kAfterCinderKeep,
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list\n    choice face=aren-holt \"On to the keep.\" \"Rest a while.\"\n    case 1 {\n        scene "
       "story:3\n    }\n    case 2 {\n        say aren-holt \"We rest.\"\n    }\n    say aren-holt \"Then on.\"\n"}},
     "{at R_{NN}.scene:Then on}",
     "this story goes on to its battle when it ends, as it does where the test at {at R_{NN}.scene:case 2} passes, "
     "but there is no battle of scene {N}: scenes/S_{NN}.scene is missing"},
    {"AFreeWalkLeftOnAtTheMarch",
     {{"sample/scenes/R_02.scene", "        free-walk none\n        menu no\n", "        menu no\n"}},
     "{at R_02.scene:menu no}",
     "the free walk begun at {at R_02.scene:free-walk aren-holt} is still on when the sortie that withdraws the menu "
     "here ends its list",
     true},
    {"AFreeWalkWithoutSeats",
     {{"sample/scenes/R_02.scene", "        sortie-limit most=7 forced=aren-holt\n", ""}},
     "{at R_02.scene:free-walk aren-holt}",
     "nothing in this story gives the sortie its seats, so March in the menu that this free walk brings up would "
     "open with no seat"},
    // A free walk that ends the story's first list, with the seats in the next, which the walk never lets run.
    {"SeatsOnlyAfterAFreeWalksList",
     {{"sample/scenes/R_00.scene", "list \"The menu\"\n    sortie-limit most=4 forced=aren-holt\n    menu\n",
       "    free-walk aren-holt\n\nlist \"The menu\"\n    sortie-limit most=4 forced=aren-holt\n    menu\n"},
      {"sample/scenes/R_00.scene", "        menu no\n        say aren-holt \"To the bridge!\"",
       "        free-walk none\n        menu no\n        say aren-holt \"To the bridge!\""}},
     "{at R_00.scene:free-walk aren-holt}",
     "the sortie's seats are set only at {at R_00.scene:sortie-limit}, in a list after this free walk's, and the walk "
     "runs its own list again at every tap"},
    // A free walk begun at the end of a list that talks and asks: every tap replays the caption, the talk and the
    // choice.
    {"AFreeWalkThatReplaysItsList",
     {{"sample/scenes/R_00.scene", "\nlist \"The menu\"\n",
       "    sortie-limit most=4 forced=aren-holt\n    free-walk aren-holt\n\nlist \"The menu\"\n"},
      {"sample/scenes/R_00.scene", "        menu no\n        say aren-holt \"To the bridge!\"",
       "        free-walk none\n        menu no\n        say aren-holt \"To the bridge!\""}},
     "{at R_00.scene:free-walk aren-holt}",
     "this free walk runs its list again from the top at every tap, and chapter at {at R_00.scene:chapter index=} "
     "stands outside every block there, so it shows again at each tap, and the choice is answered anew",
     true},
    {"SeatsOnlyInABlock",
     {{"sample/scenes/R_00.scene", "    sortie-limit most=4 forced=aren-holt\n",
       "    if flags on=300 {\n        sortie-limit most=4 forced=aren-holt\n    }\n"}},
     "{at R_00.scene:    menu\n}",
     "the sortie's seats are set only at {at R_00.scene:sortie-limit}, in a block or a list that may not have run",
     true},
    // A seat that no place line puts on a cell: its general stands where his last battle left him. The seats are the
    // battle's own, or the sortie's where it offers more.
    {"ASeatWithoutAPlace",
     {{"sample/scenes/R_00.scene", "sortie-limit most=4 forced=aren-holt", "sortie-limit most=5 forced=aren-holt"},
      {"sample/scenes/S_00.scene", "own-force most=4 forced=aren-holt", "own-force most=5 forced=aren-holt"}},
     "{at S_00.scene:own-force}",
     "this gives the battle's side 5 seats, and S_00.scene has no place line for place 4 (counting from 0), so the "
     "general in it would stand on the field wherever his last battle left him",
     true},
    {"ASortieSeatWithoutAPlace",
     {{"sample/scenes/R_00.scene", "sortie-limit most=4 forced=aren-holt", "sortie-limit most=6 forced=aren-holt"}},
     "{at R_00.scene:sortie-limit}",
     "this gives the battle's side 6 seats, and S_00.scene has no place line for place 4, 5 (counting from 0)",
     true},
    {"ABattleThatNothingEndsWon",
     {{"sample/scenes/S_00.scene", "section \"Won\"\n    victory\n    bonus money=300 item1=steel-sword\n    end\n",
       ""}},
     "{at S_00.scene:list \"Events\"}",
     "no section of this battle can end it won"},
    {"ABattleThatNothingLoses",
     {{"sample/scenes/S_00.scene", "section \"Lost\"\n    defeat\n    lose\n    end\n", ""}},
     "{at S_00.scene:list \"Events\"}",
     "no section of this battle loses it or ends it at its defeat, so it goes on past its last round (rounds=15)",
     true},
    {"ALeaderWalledIn",
     {{"sample/maps/1-tarn-ford.map", "..+++.....ff..,,..T.\n.......T..~~..,,.c..\n==========BB=====...\n",
       "..+++.....ff..,,.AT.\n.......T..~~..,,AcA.\n==========BB=====A..\n"}},
     "{at S_00.scene:unit grask 17 4}",
     "grask, the enemy leader whose fall wins this battle, stands at 17 4 of map 1, where no unit of the player's side "
     "can walk up to him",
     true},
    {"AStorysFlagThatTheBattleClears",
     {{"sample/scenes/R_00.scene", "    army maeli join\n", "    army maeli join\n    set-flag 20\n"},
      {"sample/scenes/S_00.scene", "    flags off=1\n", "    flags off=1 on=20\n"}},
     "{at S_00.scene:flags off=1 on=20}",
     "this tests flag 20, which only a story sets ({at R_00.scene:set-flag 20}), and the battle command clears flags 0 "
     "to 255",
     true},
    // And one that a story tests after the battle.
    {"AStorysFlagPastABattle",
     {{"sample/scenes/R_00.scene", "    army maeli join\n", "    army maeli join\n    set-flag 20\n"},
      {"sample/scenes/R_01.scene", "    army ilvane join extra=1\n",
       "    army ilvane join extra=1\n    if flags on=20 {\n        say ilvane \"So the reeve kept his word.\"\n    "
       "}\n"}},
     "{at R_01.scene:if flags on=20}",
     "this tests flag 20, which is set only on the far side of a battle from here ({at R_00.scene:set-flag 20}), and "
     "the battle command clears flags 0 to 255",
     true},
    {"ABattlesFlagThatTheNextBattleClears",
     {{"sample/scenes/S_00.scene", "list \"After the victory\"\n", "list \"After the victory\"\n    set-flag 20\n"},
      {"sample/scenes/S_01.scene", "flags on=3 off=4", "flags on=3,20 off=4"}},
     "{at S_01.scene:flags on=3,20 off=4}",
     "this tests flag 20, which only another battle sets ({at S_00.scene:set-flag 20}), and this battle's battle "
     "command clears flags 0 to 255 as it begins",
     true},
    // A round limit that the battle has passed as a section sets it, taking off rounds or setting them anew.
    {"ARoundLimitBelowItsSectionsRound",
     {{"sample/scenes/S_01.scene", "    round 4 is=at-least\n    set-flag 2\n",
       "    round 4 is=at-least\n    set-flag 2\n    round-limit 2\n"}},
     "{at S_01.scene:round-limit 2}",
     "this sets the battle's round limit to 2 in a section that runs from round 4 on, when the battle is past that "
     "limit already",
     true},
    {"ARoundLimitTakenBelowItsSectionsRound",
     {{"sample/scenes/S_01.scene", "    round 2 is=at-least\n    set-flag 1\n",
       "    round 2 is=above\n    set-flag 1\n    round-limit 16 op=subtract\n"}},
     "{at S_01.scene:round-limit 16 op=subtract}",
     "this sets the battle's round limit to 2 in a section that runs from round 3 on",
     true},
    // A count from what the variable holds, 0 in a new game, with no var that sets it first: as far past the bound.
    {"ACountingLoopWithoutItsStart",
     {{"sample/scenes/R_01.scene", "\nlist \"The menu\"\n",
       "    label again\n    var 710 1 op=add\n    if var-is 710 50000 is=below {\n        goto again\n    }\n\n"
       "list \"The menu\"\n"}},
     "{at R_01.scene:goto again}",
     "as variable 710 counts by 1 from 0, which it holds in a new game where nothing before the loop in its list sets "
     "it",
     true},
    // A passage off the main road, a side road of the Greywood's march for whoever freed Dunmarr, on to Cinder Keep,
    // captioned as the Greywood is.
    {"APassageCaptionedWithTheIndexOfAnotherChapter",
     {{"sample/scenes/R_01.scene", "        menu no\n        say aren-holt \"Into the trees.",
       "        menu no\n        if flags on=300 {\n            scene story:{N}\n        }\n        say aren-holt "
       "\"Into the trees."},
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list\n    chapter index={index R_01.scene} \"The Reed Camp\"\n    say dunmarr \"This way, captain.\"\n"
       "    scene story:2\n"}},
     "{at R_{NN}.scene:chapter index=}",
     "\"The Reed Camp\" is captioned chapter {index R_01.scene +1}, as \"The Greywood\" is at "
     "{at R_01.scene:chapter index=}, and a road of the story passes both",
     true},
    // The same on the main road: the Greywood's victory leads to a passage whose walk a click leads on to Cinder Keep,
    // and the passage takes Cinder Keep's index, which is right where it stands: the passage's caption is told of.
    {"APassageOnTheRoadCaptionedWithTheNextChaptersIndex",
     {kAfterTheGreywood, campPassage(R"(    if clicked maeli {
        say maeli "The keep is near."
        free-walk none
        scene story:2
    }
)",
                                     "", R"(    chapter index={index R_02.scene} "The Reed Camp"
)")},
     "{at R_{NN}.scene:chapter index=}",
     "\"The Reed Camp\" is captioned chapter {index R_02.scene +1}, as \"Cinder Keep\" is at "
     "{at R_02.scene:chapter index=}, and a road of the story passes both",
     true},
    // Past such a passage, uncaptioned, the road goes on by its tap, and a chapter after it is counted as one of the
    // road's: Cinder Keep, captioned with the index after its own, is told of at its caption.
    {"AChapterCaptionedWrongPastAPassageLeftByATap",
     {kAfterTheGreywood,
      {"sample/scenes/R_02.scene",
       "    chapter index=", "    chapter index={index R_02.scene +1} \"Cinder Keep\"  # was index="},
      campPassage(R"(    if clicked maeli {
        say maeli "The keep is near."
        free-walk none
        scene story:2
    }
)")},
     "{at R_02.scene:chapter index=}",
     // Which chapters stand on the road before it is left out: an author's chapter beside the sample's is among them,
     // and the right index is the one that the sample gives Cinder Keep, whatever chapter an author put before it.
     "give it index={index R_02.scene as shipped} in place of index={index R_02.scene}",
     true},
    {"AClickOnAGeneralOffTheStage",
     {{"sample/scenes/R_02.scene", "    if clicked ilvane {\n", "    if clicked corwen {\n"}},
     "{at R_02.scene:if clicked corwen}",
     "this tests a click on corwen, whom no line of this story puts on its stage",
     true},
    // In the list before the menu, which the game ends at the loop and goes on from: in the list that marches, no
    // march would get past it.
    {"AGotoThatNeverWaits",
     {{"sample/scenes/R_01.scene", "\nlist \"The menu\"\n",
       "    label again\n    var 700 1 op=add\n    goto again\n\nlist \"The menu\"\n"}},
     "{at R_01.scene:goto again}",
     "this goto goes back to label \"again\" on line {line R_01.scene:label again} with nothing on the way that waits",
     true},
    // Through commands that change money or a pose, which are done within the tick as a variable's are.
    {"AGotoThroughThePurseThatNeverWaits",
     {{"sample/scenes/R_01.scene", "\nlist \"The menu\"\n",
       "    label again\n    purse 5\n    turn aren-holt facing=up\n    goto again\n\nlist \"The menu\"\n"}},
     "{at R_01.scene:goto again}",
     "this goto goes back to label \"again\" on line {line R_01.scene:label again} with nothing on the way that waits",
     true},
    // On the march, where the game stops the list before its menu no.
    {"AGotoThatNeverWaitsOnTheMarch",
     {{"sample/scenes/R_01.scene", "    if battle-chosen {\n",
       "    if battle-chosen {\n        label again\n        purse 5\n        goto again\n"}},
     "{at R_01.scene:goto again}",
     "this goto loops back with nothing on the way that waits, and the game stops its list here on the march"},
    // In a passage, which then goes on to a battle that it does not have.
    {"AGotoThatNeverWaitsInAPassage",
     {{"sample/scenes/R_00.scene", "        say aren-holt \"To the bridge!\"\n",
       "        say aren-holt \"To the bridge!\"\n        scene story:{N}\n"},
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list \"A passage\"\n    say aren-holt \"Onward.\"\n    label again\n    turn aren-holt facing=up\n"
       "    goto again\n    scene story:1\n"}},
     "{at R_{NN}.scene:goto again}",
     "this goto loops back with nothing on the way that waits, so the game stops its list here and the story goes on "
     "to its battle, but there is no battle of scene {N}"},
    // A walk begun alone in a list, as the warning of a walk that shows again advises, with its talks in the next:
    // the taps run the walk's list again, and never come to them.
    {"AWalksClicksInAListAfterItsOwn",
     {{"sample/scenes/R_02.scene", "        free-walk aren-holt\n    }\n",
       "        free-walk aren-holt\n    }\n\nlist \"The talks\"\n"}},
     "{at R_02.scene:if clicked sefa-reed}",
     "no tap reaches this test of a click, nor the others of its list: the free walk begun at "
     "{at R_02.scene:free-walk aren-holt} runs its own list again at every tap",
     true},
    // A walk's list that ends with an end outside every block, and a list after it that leads on: the end moves the
    // walk on as it begins, and the clicks of its list are never heard.
    {"AWalksClicksBeforeABareEndOfItsList",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        say maeli "Enough for tonight."
        free-walk none
    }
    end

list "Onward"
    scene story:3
)")},
     "{at R_{NN}.scene:if clicked maeli}",
     "no tap reaches this test of a click, nor the others of its list: the end at {at R_{NN}.scene:    end}, outside "
     "every block, moves the free walk on to the next list",
     true},
    // A second walk in a later list, where the first walk never ends: only the march comes to it, where no walk begins.
    {"ASecondWalkBehindOneThatNeverEnds",
     {{"sample/scenes/R_02.scene", "        say aren-holt \"One more light. Quietly, now.\"\n    }\n",
       "        say aren-holt \"One more light. Quietly, now.\"\n    }\n\nlist \"Before dawn\"\n    free-walk "
       "brisa-vane\n"}},
     "{at R_02.scene:free-walk brisa-vane}",
     "this free walk never begins: the free walk begun at {at R_02.scene:free-walk aren-holt} runs its own list again "
     "at every tap and nothing there ends it"},
    {"AClickBeforeTheMenu",
     {{"sample/scenes/R_01.scene", "\nlist \"The menu\"\n",
       "    if clicked corwen {\n        say corwen \"Too early to talk.\"\n    }\n\nlist \"The menu\"\n"}},
     "{at R_01.scene:if clicked corwen}",
     "no tap reaches this test of a click, nor the others of its list: the game tests a click only in the list that "
     "a tap runs",
     true},
    {"AChoiceWithoutACase",
     {{"sample/scenes/R_01.scene", "\nlist \"The menu\"\n",
       "    choice \"Rest here.\" \"Push on.\"\n\nlist \"The menu\"\n"}},
     "{at R_01.scene:Rest here}",
     "no line of this choice has a case, and whichever the player picks would do nothing",
     true},
    // A battle that names a map whose file was saved under another number.
    {"AMapSavedUnderAnotherNumber",
     {{"sample/scenes/S_05.scene", "background map=4", "background map=0"}},
     "{at S_05.scene:background map=0}",
     "there is no file \"img/HM/0.jpg\": maps/ holds no map 0, and 1-tarn-ford.map beside it is map 1"},
    // Between two maps as near, the one that no battle shows, as the docs' watchtower saved as map 6 beside map 4 is.
    {"AMapSavedUnderTheNumberAfterIt",
     {{"sample/scenes/S_05.scene", "background map=4", "background map=11"},
      {"sample/scenes/S_06.scene", "background map=4", "background map=10"},
      {"sample/maps/10-ridge.map", nullptr, kOpenField},
      {"sample/maps/12-watchtower.map", nullptr, kOpenField}},
     "{at S_05.scene:background map=11}",
     "there is no file \"img/HM/11.jpg\": maps/ holds no map 11, and 12-watchtower.map beside it is map 12"},
    // A switch misspelt in a variant that others extend is told where it stands, and a feature's switch as a
    // constant's is.
    {"AMisspeltSwitchOfAVariantThatOthersExtend",
     {{"sample/variants/modern.json", "\"NEW_GAME_SAVE\": 1", "\"NEW_GAME_SAV\": 1"}},
     "variants/modern.json: ",
     "const.json has no key NEW_GAME_SAV: the game reads none of that name"},
    // A switch of another kind than the game reads it as, which it would pass over.
    {"AConstantWrittenAsText",
     {{"sample/variants/modern.json", "\"NEW_GAME_SAVE\": 1", "\"NEW_GAME_SAVE\": \"1\""}},
     "variants/modern.json: ",
     "const.json NEW_GAME_SAVE holds \"1\", and the game reads the key only as a whole number, as 1"},
    {"AFeatureSwitchWrittenAsANumber",
     {{"sample/variants/modern.json", "\"EncryptResource\": true", "\"EncryptResource\": 1"}},
     "variants/modern.json: ",
     "function.txt EncryptResource holds 1, and the game reads the key only as true or false, without quotes"},
    {"AHallSwitchWrittenAsText",
     {{"sample/variants/hall.json", "\"EnableGameHallMode\": true", "\"EnableGameHallMode\": \"yes\""}},
     "variants/hall.json: ",
     "configure.txt EnableGameHallMode holds \"yes\", and the game reads the key only as true or false"},
    {"AMisspeltFeatureSwitch",
     {{"sample/variants/oldest.json", "\"OldTitleScreen\": true", "\"OldTitleScren\": true"}},
     "variants/oldest.json: ",
     "function.txt has no key OldTitleScren: the game reads none of that name (the keys are those of "
     "src/data/FunctionConstKeys.h)"},
    {"ARevealOfAGeneralWhoIsNotInTheBattle",
     {{"sample/scenes/S_00.scene", "    reveal raider3\n", "    reveal raider3\n    reveal ash-rider1\n"}},
     "{at S_00.scene:reveal ash-rider1}",
     "this reveals ash-rider1, who is no unit of this battle's friends or enemies, so it brings nobody on; the hidden "
     "units are raider3",
     true},
    {"AnEventThatFiresForever",
     {{"sample/scenes/S_00.scene", "    flags off=1\n", "    flags on=300\n"}},
     "{at S_00.scene:section \"A late raider\"}",
     "this section of the events shows \"reveal\" ({at S_00.scene:reveal raider3}) whenever its trigger passes, and "
     "nothing in it "
     "stops the trigger passing again",
     true},
    {"APlaceNameTooLong",
     {{"sample/scenes/R_00.scene", "\"The reeve's hall\"", "\"The great hall of the reeve of Tarn\""}},
     "{at R_00.scene:The great hall}",
     "the game keeps the first 29 bytes of a place's name for the saves and the menu",
     true},
    {"AChoiceTooLong",
     {{"sample/scenes/R_00.scene", "\"Coin for the road.\"",
       "\"Coin for the road, a horse, a cart, and a mule to draw the cart.\""}},
     "{at R_00.scene:a mule to draw the cart}",
     "the row of a choice has room for 285",
     true},
    {"ATalkLineTooLong",
     {{"sample/scenes/S_01.scene", "\"You always did open high.\"",
       "\"You always did open high, and you always did leave your left side bare.\""}},
     "{at S_01.scene:leave your left side bare}",
     "the talk box (ty_RenWuDuiHua_1.xml) has room for 277 beside a face on its right",
     true},
    {"AChapterCaptionTooLong",
     {{"sample/scenes/R_00.scene", "\"Tarn Ford\"", "\"The Ford of Tarn, where the River Runs Wide and Cold\""}},
     "{at R_00.scene:The Ford of Tarn, where}",
     "the chapter's caption has room for 900",
     true},
    {"TooManyVictoryConditions",
     {{"sample/scenes/S_00.scene", "show-win-text \"Victory: defeat Grask.\"",
       "show-win-text \"Victory: defeat Grask.\" \"Or hold the bridge.\" \"Or take the mill.\" \"Or burn the "
       "boats.\" \"Or find the reeve.\" \"Or free the ford.\" \"Or wait for the rain.\""}},
     "{at S_00.scene:show-win-text}",
     "the victory conditions take 8 lines of the banner (battle/ty_ShengLiTiaoJian.xml), which has room for",
     true},
    {"ATextThatIsNotUTF8",
     {{"sample/scenes/R_00.scene", "\"Tarn Ford\"", "\"Tarn F\xE9rd\""}},
     "{at R_00.scene:Tarn F\xE9rd}",
     "the byte 0xE9 is not UTF-8, and the game would show it as"},
    // Texts measured as the game draws them: beside a face on the right of the box, in the font's own glyphs, and a
    // stage's name on the plate that heads its battle.
    {"ATalkLineThatRunsOntoTheFace",
     {{"sample/scenes/S_00.scene", "\"One bridge, four fools. Take it!\"",
       "\"Your blade is quick, but it's your words I fear.\""}},
     "{at S_00.scene:Your blade is quick}",
     "is 284 points wide in 14-point type, and the talk box (ty_RenWuDuiHua_1.xml) has room for 277 beside a face on "
     "its right",
     true},
    {"CurlyQuotesAsWideAsTheFontDrawsThem",
     {{"sample/scenes/S_00.scene", "\"One bridge, four fools. Take it!\"",
       "\"It\u2019s late, it\u2019s cold, and it\u2019s far to the ford.\""}},
     "{at S_00.scene:late, it}",
     "is 282 points wide in 14-point type, and the talk box (ty_RenWuDuiHua_1.xml) has room for 277",
     true},
    {"AStageNamePastItsPlate",
     {{"sample/json/dic_gk.json", "\"gkname\": \"Tarn Ford\"",
       "\"gkname\": \"The Ford of Tarn, Where the Raiders Wait\""}},
     "{at dic_gk.json:The Ford of Tarn}, \"gkname\"",
     "with the round counter after it (15/15) the battle's title reaches",
     true},
    // Tests and choices that do not do what they read as.
    {"AnElseAfterAQuestion",
     {{"sample/scenes/R_04.scene", "            scene story:5\n        }\n",
       "            scene story:5\n        } else {\n            say ash-adept \"Another time.\"\n        }\n"}},
     "{at R_04.scene:else}",
     "else cannot follow ask, which leaves no outcome behind"},
    {"AChoiceWithoutALine",
     {{"sample/scenes/R_00.scene", "choice face=aren-holt \"Herbs for the wounded.\" \"Coin for the road.\"",
       "choice face=aren-holt"}},
     "{at R_00.scene:choice face=aren-holt}",
     "this choice has no line to choose"},
    {"AChoiceLineWithoutItsCase",
     {{"sample/scenes/R_00.scene", "\"Coin for the road.\"", "\"Coin for the road.\" \"Nothing.\""}},
     "{at R_00.scene:choice face=aren-holt}",
     "line 3 of this choice, \"Nothing.\", has no case, and choosing it would do nothing",
     true},
    {"MoreForcedThanSeats",
     {{"sample/scenes/R_00.scene", "sortie-limit most=4 forced=aren-holt",
       "sortie-limit most=1 forced=aren-holt,brisa-vane"}},
     "{at R_00.scene:sortie-limit}",
     "2 generals are forced, and most=1 leaves fewer seats than that"},
    {"MoreForcedThanTheSideHolds",
     {{"sample/scenes/S_00.scene", "own-force most=4 forced=aren-holt", "own-force most=0 forced=aren-holt"}},
     "{at S_00.scene:own-force}",
     "1 general is forced, and most=0 leaves fewer seats"},
    {"AChapterWithoutAMenu",
     {{"sample/scenes/R_00.scene",
       "list \"The menu\"\n    sortie-limit most=4 forced=aren-holt\n    menu\n\nlist \"Marching out\"\n    if "
       "battle-chosen {\n        menu no\n        say aren-holt \"To the bridge!\"\n    }\n",
       ""}},
     "{at R_00.scene:list \"The story\"}",
     "this story shows no menu, so the game would go from its last list straight into the battle of scene 0, "
     "without the shop, the saves or the sortie",
     true},
    {"AMarchWithoutBattleChosen",
     {{"sample/scenes/R_00.scene",
       "    if battle-chosen {\n        menu no\n        say aren-holt \"To the bridge!\"\n    }\n",
       "    menu no\n    say aren-holt \"To the bridge!\"\n"}},
     "{at R_00.scene:    menu\n}",
     "nothing in this story tests battle-chosen, so the list after this menu runs at the player's first tap and the "
     "story ends with it: the game would go straight into the battle of scene 0, without the shop or the sortie",
     true},
    // Rows that the scenes would reach by a name that another row has, and numbers beyond what the game takes.
    {"ANameThatTwoItemsShare",
     {{"sample/json/dic_item.json", "\"name\": \"Silk Robe\"", "\"name\": \"Linen Robe\""}},
     "{at dic_item.json:\"name\": \"Linen Robe\", \"image_id\": 16}, \"name\"",
     "row 15 (good_id 15) is called \"Linen Robe\" too, and the scenes, which name it linen-robe, would reach only "
     "that one"},
    {"ANameThatTwoGeneralsShare",
     {{"sample/json/dic_hero.json", "\"name\": \"Brisa Vane\"", "\"name\": \"Aren Holt\""}},
     "{at dic_hero.json:\"hid\": 2}, \"name\"",
     "row 1 (hid 1) is called \"Aren Holt\" too"},
    {"AGeneralOfLevelNought",
     {{"sample/json/dic_hero.json", "\"level\": 3,", "\"level\": 0,"}},
     "{at dic_hero.json:\"level\": 0}, \"level\"",
     "a general's level is 1 to 50 (MAX_ACTOR_LEVEL of const.json), and this one is 0"},
    {"AnAbilityBeyondWhatTheGameKeeps",
     {{"sample/json/dic_hero.json", "\"atk\": 82,", "\"atk\": 70000,"}},
     "{at dic_hero.json:70000}, \"atk\"",
     "a general's ability is 0 to 65535, as dic_hero keeps it, and this one is 70000"},
    // The same ranges where a scene's command gives a level or an ability.
    {"ALevelUpPastTheHighest",
     {{"sample/scenes/R_02.scene", "    level-up aren-holt 2\n", "    level-up sefa-reed 200\n"}},
     "{at R_02.scene:level-up sefa-reed 200}",
     "a general's level is 1 to 50 (MAX_ACTOR_LEVEL of const.json), and sefa-reed, who starts at level 4 (dic_hero), "
     "would be at 204 after 200 levels up, where the game stops at 50"},
    {"ALevelSetPastTheHighest",
     {{"sample/scenes/R_02.scene", "    level-up aren-holt 2\n", "    ability aren-holt level 60\n"}},
     "{at R_02.scene:ability aren-holt level 60}",
     "a general's level is 1 to 50 (MAX_ACTOR_LEVEL of const.json), and this sets the level of aren-holt to 60"},
    {"ALevelSetToNought",
     {{"sample/scenes/R_02.scene", "    level-up aren-holt 2\n", "    ability aren-holt what=level value=0 op=set\n"}},
     "{at R_02.scene:ability aren-holt what=level}",
     "a general's level is 1 to 50 (MAX_ACTOR_LEVEL of const.json), and this sets the level of aren-holt to 0"},
    {"AnAbilitySetBeyondWhatTheTablesKeep",
     {{"sample/scenes/R_02.scene", "    level-up aren-holt 2\n", "    ability aren-holt base-power 70000\n"}},
     "{at R_02.scene:ability aren-holt base-power 70000}",
     "a general's ability is 0 to 65535, as dic_hero keeps it, and this sets the base-power of aren-holt to 70000"},
    // And an item's level, where a command gives it, keeps to the level_max of the item's row.
    {"AnItemGivenPastItsHighestLevel",
     {{"sample/scenes/R_02.scene", "give dawnbrand general=aren-holt level=2",
       "give dawnbrand general=aren-holt level=12"}},
     "{at R_02.scene:give dawnbrand general=aren-holt level=12}",
     "an item's level is 1 to the level_max of its row in dic_item, 9 for dawnbrand, or 0 for the level that suits the "
     "general, and level=12 gives dawnbrand that level"},
    {"AWeaponEquippedPastItsHighestLevel",
     {{"sample/scenes/R_02.scene", "    level-up aren-holt 2\n",
       "    equip aren-holt weapon=iron-sword weaponLevel=4\n"}},
     "{at R_02.scene:equip aren-holt weapon=iron-sword}",
     "3 for iron-sword, or 0 for the level that suits the general, and weaponLevel=4 gives iron-sword that level"},
    {"ACoatOfABattlesUnitPastItsHighestLevel",
     {{"sample/scenes/S_00.scene", "    open-battle\n",
       "    equip-unit raider1 coat=scale-mail coatLevel=5\n    open-battle\n"}},
     "{at S_00.scene:equip-unit raider1 coat=scale-mail}",
     "3 for scale-mail, or 0 for the level that suits the general, and coatLevel=5 gives scale-mail that level"},
    {"AnItemWithAnEmptyName",
     {{"sample/json/dic_item.json", "\"name\": \"Elixir\"", "\"name\": \"\""}},
     "{at R_02.scene:give elixir}",
     "dic_item.good_id has no \"elixir\"; the row of good_id 22 in dic_item has an empty \"name\", and no scene can "
     "name it"},
    // Units that the game would set out over one another.
    {"AUnitTwice",
     {{"sample/scenes/S_00.scene", "unit raider2 14 3", "unit raider1 14 3"}},
     "{at S_00.scene:unit raider1 14 3}",
     "raider1 stands among the enemies of this battle already ({at S_00.scene:unit raider1 13 5})"},
    {"TwoUnitsOnOneCell",
     {{"sample/scenes/S_00.scene", "unit raider2 14 3", "unit raider2 13 5"}},
     "{at S_00.scene:unit raider2 13 5}",
     "the cell 13 5 holds a unit already ({at S_00.scene:unit raider1 13 5})"},
    {"AUnitOnAPlace",
     {{"sample/scenes/S_00.scene", "unit militia1 8 5", "unit militia1 6 5"}},
     "{at S_00.scene:unit militia1 6 5}",
     "the cell 6 5 holds a unit already ({at S_00.scene:place 0 6 5})"},
    {"ATalkLineTooLongInABattle",
     {{"sample/scenes/S_00.scene", "\"One bridge, four fools. Take it!\"",
       "\"One bridge, four fools, and not one of them a swimmer!\""}},
     "{at S_00.scene:not one of them a swimmer}",
     "the talk box (ty_RenWuDuiHua_1.xml) has room for 277 beside a face on its right",
     true},
};

// A case is named by its name alone in the list of tests and in its failure.
void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

class SampleMistake : public testing::TestWithParam<Mistake> {};

/// Bakes the sample of `sources` with the case's changes, and judges what the bake tells of them.
void judge(const Mistake& mistake, const fs::path& sources) {
    ChangedSample sample(sources);
    if (const std::string misfit = sample.change(mistake.edits); !misfit.empty()) FAIL() << misfit;
    const std::string place = sample.fill(mistake.place), reason = sample.fill(mistake.reason);
    if (!sample.misfit.empty()) FAIL() << sample.misfit;
    SCOPED_TRACE(place + ": " + reason);
    const BakedCopy baked(sources);

    const bake::BakeResult result = bake::bakeAll(sample.assets.path(), baked.path());
    const auto matches = AllOf(HasSubstr(place), HasSubstr(reason));
    const auto& told = mistake.warns ? result.warnings : result.errors;
    if (std::ranges::none_of(told, [&](const std::string& message) { return Matches(matches)(message); }))
        FAIL() << "this case of the project's own tests makes a mistake in a copy of the sample and expects the "
                  "bake to tell it ("
               << place << ": " << reason << "), and the bake tells: "
               << fmt::format("{}", fmt::join(messagesOf(result, sample.assets.path()), "; "))
               << "; the sample itself is judged by Sample.BakesWithoutAWarning: where that passes, it is the "
                  "project's case that no longer fits the sample's own chapters on the road that it changes, not a "
                  "mistake of the sample";
    // A case judges its own mistake: what the sample's own content tells beside it, an author's chapter that warns,
    // is the sample's, and its own test says so.
    std::vector<std::string> more = toldBeyondTheSample(result, sample.assets.path(), sources);
    std::erase_if(more, [&](const std::string& message) { return Matches(matches)(message); });
    EXPECT_THAT(more, IsEmpty()) << "beside the mistake that this case of the project's tests makes, the bake tells "
                                    "what it tells neither of the case's mistake nor of the sample alone: the case "
                                    "is to be told at its own place only, whatever chapters the sample holds";
    EXPECT_EQ(std::ranges::count_if(told, [&](const std::string& message) { return Matches(matches)(message); }), 1);
    if (mistake.warns) {
        EXPECT_THAT(result.errors, IsEmpty());
    }
}

/// Bakes the sample with `edits`, which must bake with no refusal and no warning but those that the sample as it stands
/// tells of its own content, such as an author's chapter that keeps a warning that the docs allow.
void bakesSilent(const std::vector<Edit>& edits, const fs::path& sources = support::sourceDir() / "assets") {
    ChangedSample sample(sources);
    if (const std::string misfit = sample.change(edits); !misfit.empty()) FAIL() << misfit;
    const BakedCopy baked(sources);
    const bake::BakeResult result = bake::bakeAll(sample.assets.path(), baked.path());
    EXPECT_THAT(result.errors, IsEmpty());
    EXPECT_THAT(toldBeyondTheSample(result, sample.assets.path(), sources), IsEmpty())
        << "beyond what the sample as it stands tells of its own content";
}

/// The same on the shipped sample, and beside an author's chapter that keeps a warning that the docs allow, a loop that
/// never waits, which the game stops and goes on from: that warning is the sample's own, not the shape's.
void bakesSilentBesideAWarningOfTheSamples(const std::vector<Edit>& edits) {
    bakesSilent(edits);
    const fs::path warned = authoredSources("endless-loop.patch");
    if (warned.empty())
        GTEST_SKIP() << "endless-loop.patch no longer applies to the sample: give the patch what the sample holds";
    SCOPED_TRACE("beside endless-loop.patch");
    bakesSilent(edits, warned);
}

TEST_P(SampleMistake, IsToldAtItsPlaceWithWhatItLacks) {
    judge(GetParam(), support::sourceDir() / "assets");
}

// Each case judges its own mistake whatever else the sample holds: beside an author's sound chapter, the docs' own,
// which moves the chapters, numbers and roads after it, the case is told as it is on the shipped sample.
TEST_P(SampleMistake, IsToldSoBesideAnAuthorsChapter) {
    if (authoredSources().empty())
        GTEST_SKIP() << "the project's test chapter walkthrough.patch takes numbers that the sample's own chapters "
                        "have, or no longer applies to it, so this case is not judged beside it; that is none of "
                        "the sample's mistakes (for the project: give its chapter the next free numbers, as "
                        "docs/content.md says)";
    judge(GetParam(), authoredSources());
}

/// The cases of roads and chapters judged beside an author's passages after Tarn Ford, which take the scenes 9 to 11
/// that docs/content.md gives an author's first chapters: a hub of passages that leads to a side passage and back, and
/// on to the Greywood.
std::vector<Mistake> casesBesideTheTarnFordPassages() {
    std::vector<Mistake> cases;
    for (const Mistake& mistake : kMistakes)
        for (const std::string_view name :
             {"AChapterIndexPastAStoryWithoutABattle", "AChapterCaptionedWrongPastAPassageLeftByATap",
              "ARoadBackToAScenePassed", "ARoadBackToItself", "APassageOutOnlyByAMarchWithoutSeats",
              "APassageOutOnlyByAMarchWhoseSeatsComeAfterTheWalk"})
            if (mistake.name == name) cases.push_back(mistake);
    return cases;
}

class SampleMistakeBesideTheTarnFordPassages : public SampleMistake {};

// A case's words and its one place hold beside an author's hub of passages after Tarn Ford, whose ways back are
// sound: the road through it goes on to the chapters after, and its ways round lead out.
TEST_P(SampleMistakeBesideTheTarnFordPassages, IsToldSoBesideThem) {
    const fs::path sources = authoredSources("tarn-ford-passages.patch");
    if (sources.empty())
        GTEST_SKIP() << "the project's test passages tarn-ford-passages.patch take numbers that the sample's own "
                        "chapters have, or no longer apply to it, so this case is not judged beside them; that is "
                        "none of the sample's mistakes (for the project: give them the next free numbers, as "
                        "docs/content.md says)";
    judge(GetParam(), sources);
}

// The case of a chapter captioned wrong past a passage is told so beside an author's chapter on the road before that
// chapter, a passage captioned as a chapter of its own between the Greywood and Cinder Keep, which moves the index
// that Cinder Keep must take.
TEST(SampleMistakeBesideAChapterBeforeCinderKeep, AChapterCaptionedWrongPastAPassageLeftByATap) {
    const fs::path sources = authoredSources("reed-camp.patch");
    if (sources.empty())
        GTEST_SKIP() << "the project's test chapter reed-camp.patch takes numbers that the sample's own chapters "
                        "have, or no longer applies to it, so this case is not judged beside it; that is none of "
                        "the sample's mistakes (for the project: give its chapter the next free numbers, as "
                        "docs/content.md says)";
    const auto row = std::ranges::find_if(kMistakes, [](const Mistake& mistake) {
        return std::string_view(mistake.name) == "AChapterCaptionedWrongPastAPassageLeftByATap";
    });
    ASSERT_NE(row, std::end(kMistakes));
    judge(*row, sources);
}

// Where no variant sets D_SCENE_END, as in the sample, a story's end is passed over as the game passes it: the walk
// of the case under the switch leads out by the way after its end, and bakes silent.
TEST(SampleMistakeWithoutTheSwitch, AWayOutPastAnEndLeadsOut) {
    const auto row = std::ranges::find_if(kMistakes, [](const Mistake& mistake) {
        return std::string_view(mistake.name) == "APassagesWayOutPastAnEndUnderTheSwitch";
    });
    ASSERT_NE(row, std::end(kMistakes));
    bakesSilentBesideAWarningOfTheSamples({row->edits.begin() + 1, row->edits.end()});
}

// Under the switch an end ends its list only where it runs: the lines after the block that holds it run on every other
// way, and a passage that leads on from there bakes silent, beside one that leads out by the list after the end.
TEST(SampleUnderTheSwitch, ARoadPastTheBlockOfAnEndLeadsOn) {
    const std::vector<Edit> edits = {
        kSceneEndSwitch,
        kAfterCinderKeep,
        {"sample/scenes/R_{NN}.scene", nullptr,
         "list\n    clear-flags\n    background floor=42\n    appear aren-holt 60 66 facing=up\n\n"
         "list \"The crossroads\"\n    if ask {\n        end\n    }\n    scene story:3\n\n"
         "list \"The long way\"\n    ending\n"}};
    bakesSilentBesideAWarningOfTheSamples(edits);
}

/// Shapes of an author's that the game plays through and the bake must take silently.
struct SoundShape {
    const char* name;
    std::vector<Edit> edits;
};

void PrintTo(const SoundShape& shape, std::ostream* out) {
    *out << shape.name;
}

const SoundShape kSoundShapes[] = {
    // The seats that the story before gave stand as it leads on by its scene line, and the passage's march takes them.
    {"APassagesMarchOnTheSeatsThatTheStoryBeforeGave",
     {kAfterCinderKeep,
      {"sample/scenes/R_{NN}.scene", nullptr,
       "list\n    clear-flags\n    background floor=42\n    appear aren-holt 60 66 facing=up\n"
       "    sortie-limit most=4 forced=aren-holt\n    say aren-holt \"On to the reeds.\"\n    scene story:{N2}\n"},
      {"sample/scenes/R_{NN2}.scene", nullptr,
       "list\n    clear-flags\n    background floor=42\n    appear aren-holt 60 66 facing=up\n"
       "list \"The camp\"\n    if flags off=1 {\n        set-flag 1\n        free-walk aren-holt\n    }\n"
       "    if battle-chosen {\n        free-walk none\n        menu no\n        scene story:3\n    }\n"}}},
    // A click on a general whom the story took off the stage, put back by a block below that an earlier tap runs.
    {"AClickOnAGeneralWhomABlockBelowPutsBack",
     {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        free-walk none
        scene story:3
    }
    if clicked aren-holt {
        appear maeli 43 57
    }
)",
                                    "    disappear maeli\n")}},
    // A way out behind counts that can pass: the herb among the consumables, and a sword among the gear.
    {"APassageOutPastCountsOfItemsWhereTheyAreHeld", {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        if items 21 of=consumable {
            free-walk none
            scene story:3
        }
        if items 1 of=gear {
            free-walk none
            scene story:3
        }
    }
)")}},
    // The sample's once-only idiom in a walk's click, whose end moves the walk on to a second walk that leads on: a
    // flag that only this passage sets is clear when the player first comes to it.
    {"AWalksOnceOnlyClickThatEndsBeforeASecondWalkThatLeadsOn", {kAfterCinderKeep, campPassage(R"(    if clicked maeli {
        if flags off=381 {
            set-flag 381
            say maeli "Deep."
            end
        }
    }

list "The second camp"
    if flags off=2 {
        set-flag 2
        free-walk aren-holt
    }
    if clicked maeli {
        free-walk none
        scene story:3
    }
)")}},
    // The scene that the challenges keep, tested where the game may have set it: in the hall's story, and in the
    // story of a decisive battle.
    {"TheHallsStoryTestsTheSceneThatTheChallengesKeep",
     {{"sample/scenes/R_04.scene", "list \"The keeper\"\n",
       "list \"The keeper\"\n    if var-is 4001 4 {\n        note \"Back from a trial\"\n    }\n"}}},
    {"ADecisiveBattlesStoryTestsTheSceneThatTheChallengesKeep",
     {{"sample/scenes/R_08.scene", "    clear-stage\n",
       "    clear-stage\n    if var-is 4001 0 is=above {\n        note \"Come from a chapter\"\n    }\n"}}},
};

class SampleSoundShape : public testing::TestWithParam<SoundShape> {};

TEST_P(SampleSoundShape, BakesSilent) {
    bakesSilent(GetParam().edits);
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleSoundShape, testing::ValuesIn(kSoundShapes),
                         [](const testing::TestParamInfo<SoundShape>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sample, SampleMistake, testing::ValuesIn(kMistakes),
                         [](const testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Sample, SampleMistakeBesideTheTarnFordPassages,
                         testing::ValuesIn(casesBesideTheTarnFordPassages()),
                         [](const testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

}  // namespace

// Each string and each picture of the shipped assets is defined once, so that none depends on the order of the files.
TEST(Sample, BakesWithoutAWarning) {
    const support::TempDir out;
    const bake::BakeResult result = bake::bakeAll(support::sourceDir() / "assets", out.path());
    EXPECT_THAT(result.errors, IsEmpty()) << "the sample's own content does not bake: mend it at the place named";
    EXPECT_THAT(result.warnings, IsEmpty())
        << "the sample's own content warns, each at its file and line (the bake goes on, and the cases of the "
           "mistakes judge theirs beside these): the sample ships without a warning, so mend the content there";
}

// The chapters that the docs walk an author through, baked on the sample as the plays bake them: whoever follows the
// docs gets neither a refusal nor a warning, whatever the bake comes to check.
TEST(Sample, BakesTheDocsChaptersWithoutAWarning) {
    const fs::path plays = support::sourceDir() / "tests/play";
    for (const std::vector<std::string>& patches :
         {std::vector<std::string>{"walkthrough.patch"}, {"walkthrough.patch", "ashfall-pass.patch"}}) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(patches, " ")));
        const support::TempDir tree;
        fs::copy(support::sourceDir() / "assets", tree.path() / "assets", fs::copy_options::recursive);
        fs::create_directories(tree.path() / "tests");
        fs::copy(plays, tree.path() / "tests/play", fs::copy_options::recursive);
        for (const std::string& patch : patches) {
            const auto run = [&](const char* options) {
                return std::system(fmt::format("patch -s -f -p1 {} -d '{}' -i '{}' >/dev/null", options,
                                               tree.path().string(), (plays / patch).string())
                                       .c_str());
            };
            // A sample that has taken the numbers of the patch's chapter, as one with the walk-through's chapter in
            // it, bakes that chapter with the rest; the plays of the patch say what to renumber.
            if (run("--dry-run") != 0)
                GTEST_SKIP() << patch
                             << " no longer applies to the sample: where the sample has taken the numbers of "
                                "its chapter (its scene, stage row or map), give the patch the next free ones "
                                "(docs/content.md)";
            ASSERT_EQ(run(""), 0) << patch;
        }
        const BakedCopy out;
        const bake::BakeResult result = bake::bakeAll(tree.path() / "assets", out.path());
        EXPECT_THAT(result.errors, IsEmpty()) << "the docs' chapters no longer bake: mend the docs and their patches";
        EXPECT_THAT(result.warnings, IsEmpty())
            << "the docs' chapters bake with a warning: an author who follows the docs would be told of a mistake";
    }
}

// A stage is found by its place in the table, as the battle's value and the challenges read it, so a row that stands
// where another id belongs would give its neighbours' rules to every screen that asks for them.
TEST(Sample, RefusesAStageRowOutOfPlace) {
    ChangedSample sample;
    ASSERT_EQ(sample.change({{"sample/json/dic_gk.json", R"({"gkid": 5,)",
                              R"({"gkid": 10, "gkname": "Watchtower", "type": 1, "buyid": "1,3", "hid": 16},)"
                              "\n"
                              R"({"gkid": 5,)"}}),
              "");
    const std::string place = sample.fill(R"({at dic_gk.json:"gkid": 10}, "gkid")");
    ASSERT_EQ(sample.misfit, "");

    const bake::BakeResult result = bake::bakeAll(sample.assets.path(), sample.out.path());
    EXPECT_THAT(result.errors,
                ElementsAre(AllOf(HasSubstr(place), HasSubstr("is 10"), HasSubstr("needs \"gkid\": 5"))));
}

// Every list of numbers in the tables, whether a check of the bake reads it or only the game, stops the bake at its row
// and field when an entry of it is empty: the game would read "2,4,,6" with the entries after the gap out of place.
TEST(Sample, StopsAtAnEmptyEntryOfEveryListOfItsTables) {
    const auto isList = [](const std::string& text) {
        return text.find(',') != std::string::npos && text.find_first_not_of("0123456789-, ") == std::string::npos;
    };
    std::set<std::string> walked;
    for (const char* folder : {"json", "jsonMap"})
        for (const fs::path& file : bake::filesUnder(support::sourceDir() / "assets/sample" / folder, ".json")) {
            const json rows = json::parse(bake::readFile(file), nullptr, false);
            if (!rows.is_array()) continue;
            const std::string table = file.filename().string(), name = fmt::format("sample/{}/{}", folder, table);
            for (const json& row : rows) {
                if (!row.is_object()) continue;
                for (const auto& [field, value] : row.items()) {
                    if (!value.is_string() || !isList(value.get<std::string>())) continue;
                    if (!walked.insert(table + " " + field).second) continue;
                    const std::string text = value.get<std::string>(), first = text.substr(0, text.find(',') + 1);
                    const std::string find = fmt::format("\"{}\": \"{}\"", field, text),
                                      put = fmt::format("\"{}\": \"{},{}\"", field, first, text.substr(first.size()));
                    ChangedSample sample;
                    ASSERT_EQ(sample.change({{name.c_str(), find.c_str(), put.c_str()}}), "");
                    const std::string place = sample.fill(fmt::format("{{at {}:{}}}, \"{}\"", table, put, field));
                    ASSERT_EQ(sample.misfit, "");

                    const bake::BakeResult result = bake::bakeAll(sample.assets.path(), sample.out.path());
                    EXPECT_THAT(result.errors, ElementsAre(AllOf(HasSubstr(place), HasSubstr("entry 2 of the list"))))
                        << put;
                }
            }
        }
    EXPECT_THAT(walked, testing::IsSupersetOf({"dic_gk.json buyid", "dic_seid.json special_effe"}));
}

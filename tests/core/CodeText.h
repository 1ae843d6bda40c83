#pragma once

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the project's checks of the code share: the code of a source without its comments and texts, and the sources
// themselves.

namespace code_text {

inline bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The standard traits of a regular expression, but for the characters of a word: the standard ones look the class up
/// by its name, and the locale's facet up by its type, at every place where a search tries a word's boundary (`\b`),
/// which was most of the time of the checks that read the whole tree. These read the class once, for every character,
/// as the standard ones would have told it.
class CodeTraits : public std::regex_traits<char> {
public:
    CodeTraits() { readWords(); }
    locale_type imbue(locale_type locale) {
        locale_type before = std::regex_traits<char>::imbue(locale);
        readWords();
        return before;
    }
    template <class Iterator>
    char_class_type lookup_classname(Iterator first, Iterator last, bool icase = false) const {
        if (!icase && last - first == 1 && *first == 'w') return word_;
        return std::regex_traits<char>::lookup_classname(first, last, icase);
    }
    bool isctype(char c, char_class_type of) const {
        if (of == word_) return words_[static_cast<unsigned char>(c)];
        return std::regex_traits<char>::isctype(c, of);
    }

private:
    void readWords() {
        static constexpr char kWord[] = "w";
        word_ = std::regex_traits<char>::lookup_classname(kWord, kWord + 1);
        for (size_t c = 0; c < words_.size(); ++c)
            words_[c] = std::regex_traits<char>::isctype(static_cast<char>(c), word_);
    }
    char_class_type word_;
    std::array<bool, 256> words_{};
};

/// The regular expressions that the checks read the code with, and the walk over their matches in a text.
using Regex = std::basic_regex<char, CodeTraits>;
using RegexIterator = std::regex_iterator<std::string::const_iterator, char, CodeTraits>;

/// The text with its comments, strings and characters blanked out, line for line and column for column, so that only
/// code is read and a place in it is the same place in the text.
std::string codeOf(std::string text);
/// The same with its strings kept, so that a path written as a text is read where it stands.
std::string codeWithTextsOf(std::string text);

/// How much a character opens (1) or closes (-1) of the brackets that a statement nests.
inline int nesting(char c) {
    return (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
}

/// Where the bracket that opens at `open` closes.
size_t closing(const std::string& code, size_t open);

/// The arguments of the call whose bracket opens at `open`, over as many lines as they take.
std::vector<std::string> argumentsAt(const std::string& code, size_t open);
/// The same, split where `code` splits them, each read column for column from `withTexts`: the same code with the
/// texts that `code` leaves blank.
std::vector<std::string> argumentsAt(const std::string& code, size_t open, const std::string& withTexts);

/// Each call in the code of a function of one of the names, as `\b(name|other)\s*\(` finds them, one after another:
/// where its name starts and where its bracket opens.
std::vector<std::pair<size_t, size_t>> callsNamed(const std::string& code,
                                                  const std::set<std::string, std::less<>>& names);

/// Whether the text holds the word whole, not as a part of a longer name.
bool holdsWord(std::string_view text, std::string_view word);
/// The class or namespace that a name is qualified by, as `lanterns` of `lanterns::grant(...)` or `View` of
/// `View::give`, where `before` is the place of the last character ahead of the name (npos for none); empty where the
/// name stands alone.
std::string qualifierAt(const std::string& code, size_t before);

/// The line of a place in a text, from 1.
size_t lineOf(const std::string& text, size_t at);

/// A function that the code defines, with where its body opens and closes, and where its parameters' bracket opens.
struct Function {
    std::string name;
    size_t open, close, parameters;
};

/// The functions that the code defines, by their own names without their classes; a lambda is none.
std::vector<Function> functionsIn(const std::string& code);

/// The innermost of the functions that holds the place; null outside all of them.
const Function* functionAt(const std::vector<Function>& functions, size_t at);

/// Whether the place stands in a lambda or a function that reads a reply, one whose parameters take a
/// `ServiceReply`, a `FormReply` or a reply of the cloud's, opened after `from`.
bool inAReplysReader(const std::string& code, size_t at, size_t from = 0);
/// Where the body of that lambda or function opens, the innermost that holds the place; npos outside every one.
size_t replysReaderAt(const std::string& code, size_t at, size_t from = 0);

/// A door by which goods reach the bag: where it is called, or taken to be called later, and its name.
struct GoodsDoor {
    size_t at;
    std::string name;
    /// Whether it is one of the bag's own doors (`setConsumeGoodNum`, `addGood`, ...), which the game's own rules
    /// open too: such a door is a grant where a reply is read, and never where it takes goods away.
    bool count;
};

/// The doors of the bag that the code opens: the grants (`KQDa::getGoodsToBackpack`, the battle's own), the goods'
/// effect in the bag (`GenerateGoodsEffect`, by whatever class it is named), the bag's own check-in
/// (`checkinGoodsToBag`), the older store's grant (`store::grant`) and the bag's own doors, every member of `History`
/// that puts goods in it (`setConsumeGoodNum`, `getItem`, `addGood`, `addGoodInFront`, and a piece pushed into
/// `history->goods` itself), each called, held in a pointer or a callback (`&KQDa::getGoodsToBackpack`) or called
/// through `std::invoke`. The counts themselves are private to `History`, so there is no other door to read. A count
/// that takes goods away, as `setConsumeGoodNum(id, -1, 0)`, is none.
std::vector<GoodsDoor> goodsDoorsIn(const std::string& code);

/// The names that the readers of replies in the code keep what they read in for later, as a frame that grants it:
/// one that a reader writes (`owedId_ = js::getInt(reply.json, "id")`, `owed_.push_back(...)`) or hands the reply to
/// (`owed_.read(reply)`). A name that the reader declares is its own, and the game's records, which the doors of the
/// bag are members of, are none.
std::set<std::string> keptFromReplies(const std::string& code);

/// The names that a stretch of code writes, as `wanted_ = true` or `queue_.push_back(id)`; a name that it declares
/// there, or a member of another object, is none.
std::set<std::string> namesWrittenIn(const std::string& code);

/// A source of the checkout, by its path from a folder of it.
struct Source {
    std::string relative;
    std::string text;
};

/// The whole text of a file, read at once; empty where it cannot be read.
std::string textOf(const std::filesystem::path& path);

/// Every `.cpp` and `.h` below a folder of the checkout, as "src".
std::vector<Source> sourcesIn(const std::filesystem::path& folder);

/// A function that a source defines, as the graph of calls knows it.
struct Defined {
    const Source* source;
    std::string name;
    /// The class that its definition names (`View` of `void View::give(...)`), or none.
    std::string owner;
    /// The named namespaces that hold it, innermost last, as "service::lanterns".
    std::string space;
    /// In a namespace without a name or `static`: no other file calls it.
    bool internal;
    /// Where its parameters' bracket opens, and its body opens and closes, in its source's code.
    size_t parameters, open, close;
    /// A lambda that its source binds to a name (`const auto sell = [&](const char* path) { ... };`), which only its
    /// own source calls.
    bool lambda = false;
};

/// The functions of some sources and the calls between them, read once and shared by the checks that follow what a
/// piece of code runs. A call by a name runs the function of that name of its own file; where the file defines none,
/// every one that another file defines and lets other files call, of the namespace that the call names where it names
/// one (`lanterns::grant`): a name that two features define each for itself is neither's, and one that another file
/// defines for every file is followed there, not dropped.
class CallGraph {
public:
    /// With `lambdas`, the graph also holds the lambdas that each source binds to a name, which only a caller that asks
    /// for them is handed.
    explicit CallGraph(const std::vector<Source>& sources, bool lambdas = false);

    const std::vector<Source>& sources() const { return *sources_; }
    const std::vector<Defined>& functions() const { return functions_; }
    /// Adds a body that the code calls by a name though it defines no function of it, as a lambda kept under a
    /// member's name (`onClaim_ = [this] { ... }`), before the graph is read.
    void add(Defined function);
    /// The code of a source of the graph, as `codeOf` reads it, and as `codeWithTextsOf` does.
    const std::string& codeOf(const Source& source) const;
    const std::string& withTextsOf(const Source& source) const;
    /// The functions that a call of `name`, qualified as `qualifier` (empty, or "lanterns" of `lanterns::grant`), made
    /// in `from` runs. With `folder`, only those of the folder of `from` are followed beyond its file; with `lambdas`,
    /// the lambdas of `from` of that name too.
    std::vector<const Defined*> callees(const std::string& name, const std::string& qualifier, const Source& from,
                                        bool folder = false, bool lambdas = false) const;
    /// The innermost function of the source that holds the place, with `lambdas` a lambda bound to a name among them;
    /// null outside all of them.
    const Defined* functionAt(const Source& source, size_t at, bool lambdas = false) const;

private:
    std::vector<Defined> functions_;
    std::multimap<std::string, size_t, std::less<>> byName_;
    std::vector<std::string> codes_;
    /// Read as a caller first asks for them.
    mutable std::vector<std::string> withTexts_;
    mutable std::vector<bool> withTextsRead_;
    const std::vector<Source>* sources_;
};

}  // namespace code_text

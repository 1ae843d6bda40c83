#pragma once

#include <cctype>
#include <filesystem>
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

/// Whether the text holds the word whole, not as a part of a longer name.
bool holdsWord(std::string_view text, std::string_view word);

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

/// Every `.cpp` and `.h` below a folder of the checkout, as "src".
std::vector<Source> sourcesIn(const std::filesystem::path& folder);

}  // namespace code_text

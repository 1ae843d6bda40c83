/*
 * Scene text becomes statements in one pass over its lines. Each line either starts a statement or
 * adds words and texts to the last one, and a scan that eats the line from the left sorts its
 * pieces into braces, words and quoted texts. The lookups at the end work on the finished words.
 */
#include "Statements.h"

#include <fmt/format.h>

#include <algorithm>

#include "Layouts.h"

namespace bake {
namespace {

/// Takes the text that `rest` begins with off it.
std::string takeQuoted(std::string_view& rest, const std::string& place) {
    std::string text;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"') {
            rest.remove_prefix(i + 1);
            return text;
        }
        if (rest[i] == '\0') throw BakeError(place, "a text cannot hold a zero byte");
        const bool escaped = rest[i] == '\\' && i + 1 < rest.size();
        if (escaped) ++i;
        // Only \n turns into a line break; after any other backslash the character stands for
        // itself, so \" does not close the text.
        text += escaped && rest[i] == 'n' ? '\n' : rest[i];
    }
    throw BakeError(place, "the text has no closing quote");
}

/// True when the line ends with a backslash.
bool readLine(std::string_view rest, Statement& statement, const std::string& place) {
    constexpr std::string_view kBlanks = " \t";
    bool continues = false;
    while (true) {
        rest.remove_prefix(std::min(rest.find_first_not_of(kBlanks), rest.size()));
        if (rest.empty() || rest[0] == '#') return continues;
        // The flag outlives the line, so a quoted line below "{" throws as well, while a comment
        // after it is fine.
        if (statement.opensBlock) throw BakeError(place, "nothing may follow \"{\" on its line");
        if (rest[0] == '"') {
            const std::string line = takeQuoted(rest, place);
            statement.text = statement.text ? *statement.text + "\n" + line : line;
            continue;
        }
        const std::string_view word = rest.substr(0, rest.find_first_of(kBlanks));
        rest.remove_prefix(word.size());
        // A later word clears this again; a text or comment after the backslash does not.
        continues = word == "\\";
        if (word == "{")
            statement.opensBlock = true;
        else if (word == "}" && statement.words.empty() && !statement.closesBlock)
            statement.closesBlock = true;
        else if (!continues)
            statement.words.emplace_back(word);
    }
}

}  // namespace

std::vector<Statement> readStatements(std::string_view source, const std::string& file) {
    std::vector<Statement> statements;
    bool continues = false;
    int number = 0;
    for (const std::string& raw : split(source, '\n')) {
        const std::string place = fmt::format("{}:{}", file, ++number);
        const std::string line = trimmed(raw);
        // Skipped before `continues` can change, so a statement may carry on past blank lines and
        // comments.
        if (line.empty() || line[0] == '#') continue;
        if (statements.empty() || (!continues && line[0] != '"')) statements.push_back({place});
        continues = readLine(line, statements.back(), place);
    }
    return statements;
}

std::string commandOf(const Statement& statement) {
    if (statement.words.empty()) return "";
    // The brace of "} else" is not among the words, so this gives "else"; a lone "if" gives "if".
    return statement.words[0] == "if" && statement.words.size() > 1 ? statement.words[1] : statement.words[0];
}

bool isTest(const std::string& command) {
    const auto& layouts = commandLayouts();
    const auto layout = std::ranges::find(layouts, command, &CommandLayout::name);
    return layout != layouts.end() && layout->isTest;
}

}  // namespace bake

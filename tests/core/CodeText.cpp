#include "CodeText.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "support/Paths.h"

namespace code_text {

std::string codeOf(std::string text) {
    const auto blank = [&text](size_t from, size_t to) {
        for (size_t i = from; i < to && i < text.size(); ++i)
            if (text[i] != '\n') text[i] = ' ';
    };
    for (size_t at = 0; at < text.size();) {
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

size_t closing(const std::string& code, size_t open) {
    for (int depth = 0; open < code.size(); ++open) {
        depth += nesting(code[open]);
        if (depth == 0) return open;
    }
    return code.size();
}

std::vector<std::string> argumentsAt(const std::string& code, size_t open) {
    std::vector<std::string> arguments(1);
    const size_t close = closing(code, open);
    int depth = 0;
    for (size_t at = open + 1; at < close; ++at) {
        const char c = code[at];
        depth += nesting(c);
        if (c == ',' && depth == 0)
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    for (std::string& argument : arguments) {
        const size_t first = argument.find_first_not_of(" \t\n");
        argument =
            first == std::string::npos ? "" : argument.substr(first, argument.find_last_not_of(" \t\n") + 1 - first);
    }
    return arguments;
}

std::vector<Function> functionsIn(const std::string& code) {
    // Parameters may hold one level of brackets of their own, as a callback's type does.
    static const std::regex defined(R"(\b(\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(const\s*)?(override\s*)?\{)");
    static const std::set<std::string, std::less<>> keywords = {"if", "for", "while", "switch", "catch", "return"};
    std::vector<Function> found;
    for (std::sregex_iterator match(code.begin(), code.end(), defined), end; match != end; ++match) {
        if (keywords.contains((*match)[1].str())) continue;
        const size_t open = match->position() + match->length() - 1;
        found.push_back({(*match)[1], open, closing(code, open)});
    }
    return found;
}

const Function* functionAt(const std::vector<Function>& functions, size_t at) {
    const Function* within = nullptr;
    for (const Function& function : functions)
        if (function.open < at && at < function.close && (!within || function.open > within->open)) within = &function;
    return within;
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

std::vector<Source> sourcesIn(const std::filesystem::path& folder) {
    const std::filesystem::path root = support::sourceDir() / folder;
    std::vector<Source> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        sources.push_back({std::filesystem::relative(entry.path(), root).generic_string(),
                           {std::istreambuf_iterator<char>(file), {}}});
    }
    std::ranges::sort(sources, {}, &Source::relative);
    return sources;
}

}  // namespace code_text

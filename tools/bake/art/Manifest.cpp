/*
 * Turns a manifest into a flat list of recipes, one for each value of the ranges in its outputs.
 * readManifest joins continued lines and feeds them in order to one Reader, whose defaults,
 * defined groups and current sheet carry over from line to line, so a setting reaches only the
 * lines below it. A recipe line is split into layers, checked for range variables and then
 * multiplied by its ranges. Mistakes come up as std::invalid_argument and leave as BakeError with
 * the place of their line.
 */
#include "Manifest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <span>

namespace bake {
namespace {

/// Lines that end in a backslash go on in the next one.
std::vector<SourceLine> joinedLines(const fs::path& file) {
    std::vector<SourceLine> lines;
    for (auto& line : readLines(file)) {
        if (lines.empty() || !lines.back().text.ends_with('\\')) {
            lines.push_back(std::move(line));
        } else {
            // The space in place of the backslash keeps the last word of one line apart from the
            // first of the next. The joined line keeps the place of its first part.
            lines.back().text.back() = ' ';
            lines.back().text += line.text;
        }
    }
    return lines;
}

/// "3..5,9" is 3, 4, 5 and 9; "00..02" keeps its zeros.
std::vector<std::string> rangeValues(const std::string& range) {
    std::vector<std::string> values;
    for (const auto& part : split(range, ',')) {
        const auto dots = part.find("..");
        if (dots == std::string::npos) {
            values.push_back(part);
            continue;
        }
        const int last = int(toNumber(part.substr(dots + 2)));
        // The width is the count of characters before the dots: "08..10" gives 08, 09 and 10, and
        // "9..11" gives 9, 10 and 11. A range that runs backwards gives no values, and so no
        // recipes.
        for (int n = int(toNumber(part.substr(0, dots))); n <= last; ++n)
            values.push_back(fmt::format("{:0{}}", n, dots));
    }
    return values;
}

class Reader {
public:
    void read(const SourceLine& line) {
        const auto all = words(line.text);
        // An empty line has no first word to skip, hence the min. The conditions below test `rest`
        // before they touch all[0] for the same reason.
        const std::span rest = std::span(all).subspan(std::min<std::size_t>(1, all.size()));
        if (rest.size() == 1 && all[0] == "sheet") {
            sheet_ = rest[0];
        } else if (line.text == "end") {
            sheet_.clear();
        } else if (!rest.empty() && all[0] == "set") {
            for (const auto& word : rest) addParameter(defaults_, word);
        } else if (rest.size() > 1 && all[0] == "define") {
            // Defining a name again adds to its group instead of replacing it, just as a further
            // `set` adds to the defaults.
            for (const auto& word : rest.subspan(1)) addParameter(groups_[rest[0]], word);
        } else {
            readRecipe(line.place, all);
        }
    }

    std::vector<Recipe> recipes;

private:
    // Appends without looking for duplicates. Where the list goes through Scope::setAll, the later
    // of two equal names wins. A size such as "64x48" becomes w=64 and h=48.
    void addParameter(Parameters& parameters, const std::string& word) {
        if (const auto equals = word.find('='); equals != std::string::npos) {
            parameters.emplace_back(word.substr(0, equals), word.substr(equals + 1));
        } else if (std::isdigit(static_cast<unsigned char>(word[0])) && split(word, 'x').size() == 2) {
            parameters.emplace_back("w", split(word, 'x')[0]);
            parameters.emplace_back("h", split(word, 'x')[1]);
        } else if (groups_.contains(word)) {
            // The copy is needed because `parameters` may be this very group, when a define names
            // itself, and a vector cannot insert a range of its own elements.
            const Parameters group = groups_[word];
            parameters.insert(parameters.end(), group.begin(), group.end());
        } else {
            throw std::invalid_argument("'" + word + "' is no key=value, size or defined name");
        }
    }

    void readRecipe(const std::string& place, const std::vector<std::string>& all) {
        const auto colon = std::ranges::find(all, ":");
        // Wants an output before the ':' and a name after it. A '+' at the end is refused because
        // the loop below takes the word after each '+' without a check.
        if (colon == all.begin() || all.end() - colon < 2 || all.back() == "+")
            throw std::invalid_argument("expected 'OUTPUT : name key=value...'");
        Recipe recipe{place, {all.begin(), colon}, {}, sheet_};
        for (auto word = colon; word != all.end(); ++word) {
            // Only the first layer starts from the defaults; those after a '+' start empty. The
            // line's own parameters follow the defaults.
            if (word == colon || *word == "+")
                recipe.layers.push_back({*++word, recipe.layers.empty() ? defaults_ : Parameters()});
            else
                addParameter(recipe.layers.back().parameters, *word);
        }
        // This must come before the ranges are replaced, as it counts the '{' in the first output.
        // It gets the words of the line alone, without the defaults.
        requireItsRanges(recipe.outputs[0], {colon + 1, all.end()});
        addEachOfRange(recipe, "n");
    }

    /// The values that a recipe's own line writes may read a range's `n` or `ni` (or a second one's `m`, `mi`); its
    /// first output then needs that range: a general's figure written as one number, img/Pmapobj/1.bmp, leaves `ni`
    /// without a value. A default of the file may read them where the symbol never asks for it.
    static void requireItsRanges(const std::string& output, const std::vector<std::string>& words) {
        static const std::regex quoted("'[^']*'"), expression(R"(\{[^}]*\})"), counter(R"(\b(ni|n|mi|m)\b)");
        const auto ranges = std::ranges::count(output, '{');
        std::set<std::string> given;
        // A name that the line sets itself, as in n=3, needs no range.
        for (const std::string& word : words) given.insert(word.substr(0, word.find('=')));
        for (const std::string& word : words) {
            const auto equals = word.find('=');
            if (equals == std::string::npos) continue;
            // Quoted text is removed first, so the letter in {'n'} does not count as reading the
            // variable.
            const std::string bare = std::regex_replace(word.substr(equals + 1), quoted, "");
            for (auto part = std::sregex_iterator(bare.begin(), bare.end(), expression); part != std::sregex_iterator();
                 ++part) {
                const std::string text = part->str();
                std::smatch found;
                if (!std::regex_search(text, found, counter) || given.contains(found[1])) continue;
                const bool second = found[1].str().starts_with('m');
                if (ranges > (second ? 1 : 0)) continue;
                throw std::invalid_argument(fmt::format(
                    "{} reads {}, which a range of the outputs gives, as img/Pmapobj/{{1,2}}.bmp for a figure's "
                    "front and back, and {} names {}: write the range",
                    word, found[1].str(), output, second ? "no second range" : "one picture and no range"));
            }
        }
    }

    /// The first range of the outputs runs as `n` (its position as `ni`), a second one as `m` and `mi`.
    void addEachOfRange(const Recipe& recipe, const std::string& variable) {
        const std::string& first = recipe.outputs[0];
        const auto open = first.find('{'), close = first.find('}');
        // The recursion ends here, once no range is left in the first output.
        // "a{1,2}_{00..01}.png" thus gives four recipes, the first with n=1, ni=0, m=00 and mi=0.
        if (open == std::string::npos) return recipes.push_back(recipe);
        if (close == std::string::npos || close < open) throw std::invalid_argument("a '{' is not closed");
        const std::string range = first.substr(open, close - open + 1);
        int position = 0;
        for (const auto& value : rangeValues(range.substr(1, range.size() - 2))) {
            Recipe one = recipe;
            // Another output follows the range only if it spells it exactly as the first one does.
            for (auto& output : one.outputs)
                if (const auto at = output.find(range); at != std::string::npos)
                    output.replace(at, range.size(), value);
            auto& parameters = one.layers[0].parameters;
            // The variables go in front so that, set in order, they have values before the
            // defaults and parameters that read them. Only the first layer receives them.
            parameters.insert(parameters.begin(), {{variable, value}, {variable + "i", std::to_string(position++)}});
            addEachOfRange(one, "m");
        }
    }

    Parameters defaults_;
    std::map<std::string, Parameters> groups_;
    std::string sheet_;
};

}  // namespace

// This text goes into the fingerprints of jobs, so a change to its layout changes them all. It
// leaves out the place, so moving a line within its manifest does not alter its text.
std::string Recipe::text() const {
    std::string all;
    for (const auto& output : outputs) all.append(output).append("\n");
    for (const Layer& layer : layers) {
        all.append("+ ").append(layer.name).append("\n");
        for (const auto& [name, value] : layer.parameters) all.append(name).append("=").append(value).append("\n");
    }
    return all;
}

Job Recipe::job(const Tree& tree) const {
    Job job{place, {}, Fingerprint().add(text()), {}};
    for (const auto& output : outputs) job.outputs.push_back(tree.output(output));
    return job;
}

std::vector<Recipe> readManifest(const fs::path& file) {
    Reader reader;
    for (const auto& line : joinedLines(file)) {
        try {
            reader.read(line);
        } catch (const std::invalid_argument& error) {
            throw BakeError(line.place, error.what());
        }
    }
    return std::move(reader.recipes);
}

}  // namespace bake

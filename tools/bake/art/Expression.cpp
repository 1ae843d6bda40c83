/*
 * Evaluates the expressions in templates and manifests while it reads them, without building a
 * tree first. Scope::expand cuts a text into plain stretches and expressions and hands each
 * expression to a Parser, which looks names up through the scope and its outer scopes and returns
 * a Value. Scopes store text only, so a number is rounded when it is stored and turned back into a
 * number when an expression calculates with it. A Parser lives for one expression and borrows the
 * scope, which must outlast it.
 */
#include "Expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

#include "../Source.h"

namespace bake {
namespace {

// Rounds to three decimals and writes no needless zeros: 1.0/3 gives "0.333" and 2.0 gives "2".
// Adding 0.0 turns a negative zero into a plain one, so -0.0001 gives "0" and not "-0". Infinity
// and NaN throw, as does a number too long for the buffer.
std::string numberText(double value) {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, std::round(value * 1000) / 1000 + 0.0, std::chars_format::fixed);
    if (end.ec != std::errc() || !std::isfinite(value)) throw std::invalid_argument("a number is out of range");
    return {text, end.ptr};
}

// A number or a text, converted only when the other kind is asked for. A number keeps its full
// precision between operators and is rounded only by text().
struct Value {
    Value(double number) : amount(number), isNumber(true) {}
    Value(std::string text) : words(std::move(text)) {}

    double number() const { return isNumber ? amount : toNumber(words); }
    std::string text() const { return isNumber ? numberText(amount) : words; }
    // A name's value arrives as text even when it was set as a number, so "0" has to count as
    // false here too. Only these exact spellings do: the text "0.0" is true.
    bool truth() const { return isNumber ? amount != 0 : !words.empty() && words != "0" && words != "none"; }

    std::string words;
    double amount = 0;
    bool isNumber = false;
};

// Reads the six digits after the '#' and ignores what follows, so the alpha of an #rrggbbaa colour
// is dropped.
std::array<double, 3> channels(const std::string& colour) {
    unsigned rgb = 0;
    const char* const digits = colour.data() + 1;
    if (colour.size() < 7 || colour[0] != '#' || std::from_chars(digits, digits + 6, rgb, 16).ptr != digits + 6)
        throw std::invalid_argument("'" + colour + "' is not a colour of the form #rrggbb");
    return {double(rgb >> 16), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)};
}

std::string hexByte(double value) {
    const long byte = std::clamp(std::lround(value), 0L, 255L);
    return {"0123456789abcdef"[byte / 16], "0123456789abcdef"[byte % 16]};
}

// A share of 0 gives `from` and 1 gives `to`; beyond that range hexByte clamps each channel. Black
// and white at 0.5 give 127.5, which rounds to 128, hence "#808080". The result has no alpha.
std::string mix(const std::string& from, const std::string& to, double share) {
    const auto a = channels(from), b = channels(to);
    std::string colour = "#";
    for (std::size_t i = 0; i < a.size(); ++i) colour += hexByte(std::lerp(a[i], b[i], share));
    return colour;
}

/// The same arguments always give the same number from 0 up to 1.
double scatter(const std::vector<Value>& arguments) {
    std::uint32_t state = 0x2545F491;
    for (const Value& argument : arguments) {
        // Arguments count in steps of a sixteenth: 0.01 and 0 both become 0 and scatter alike.
        // Their order matters, as each one stirs the state left by those before it.
        state = (state ^ std::uint32_t(std::llround(argument.number() * 16))) * 0x9E3779B1;
        state = (state ^ state >> 15) * 0x85EBCA6B;
        state ^= state >> 13;
    }
    return state / 4294967296.0;
}

Value call(const std::string& name, const std::vector<Value>& arguments) {
    const auto at = [&](std::size_t i) -> const Value& {
        if (i >= arguments.size()) throw std::invalid_argument(name + "() needs more arguments");
        return arguments[i];
    };
    constexpr double kDegree = std::numbers::pi / 180;
    if (name == "rand") return scatter(arguments);
    if (name == "dark") return mix(at(0).text(), "#140a08", at(1).number());
    if (name == "light") return mix(at(0).text(), "#fffbea", at(1).number());
    if (name == "mix") return mix(at(0).text(), at(1).text(), at(2).number());
    // Keeps "#rrggbb" and replaces any alpha after it: alpha(#ff0000, 0.5) gives "#ff000080".
    if (name == "alpha") return at(0).text().substr(0, 7) + hexByte(at(1).number() * 255);
    if (name == "sin") return std::sin(at(0).number() * kDegree);
    if (name == "cos") return std::cos(at(0).number() * kDegree);
    if (name == "abs") return std::abs(at(0).number());
    if (name == "floor") return std::floor(at(0).number());
    if (name == "min") return std::min(at(0).number(), at(1).number());
    if (name == "max") return std::max(at(0).number(), at(1).number());
    if (name == "pick") {
        // Throws unless there is at least one choice after the index; without one, the remainder
        // below would divide by zero. The index drops its fraction and sign and wraps: pick(4,
        // 'a', 'b', 'c') takes 4 % 3 = 1, the 'b'.
        at(1);
        return at(1 + std::size_t(std::abs(at(0).number())) % (arguments.size() - 1));
    }
    throw std::invalid_argument("there is no function " + name + "()");
}

bool isNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Each rule from choice() down to operand() reads one level of precedence and calls the next
// tighter one for its operands. The parser copies the text because it needs a '\0' at the end,
// which a string_view does not promise; text_ is declared before at_ since at_ is initialised from
// it.
class Parser {
public:
    Parser(std::string_view text, const Scope& scope) : text_(text), at_(text_.c_str()), scope_(scope) {}

    Value whole() {
        Value value = choice();
        if (peek() != '\0') fail("an operator, or the end");
        return value;
    }

private:
    /// Names the token where the expression goes wrong, and what the rule being read wanted there.
    [[noreturn]] void fail(std::string_view expected) {
        const std::string_view rest = std::string_view(at_).substr(0, std::string_view(at_).find(' '));
        const std::string token = peek() == '\0' ? "the end" : fmt::format("'{}'", rest.substr(0, 12));
        throw std::invalid_argument(
            fmt::format("cannot make sense of {{{}}}: at {}, expected {}", text_, token, expected));
    }

    char peek() {
        while (*at_ == ' ') ++at_;
        return *at_;
    }

    // Moves on only when the whole token matches, apart from spaces skipped before it. The word
    // operators are asked for with their trailing space, so a longer word that begins with "or" is
    // not taken for one.
    bool take(const char* token) {
        if (peek() != *token) return false;
        const char* end = at_;
        for (; *token != '\0'; ++token, ++end)
            if (*end != *token) return false;
        at_ = end;
        return true;
    }

    // Both branches are evaluated whatever the condition says, so an unknown name in the branch
    // not taken still throws.
    Value choice() {
        Value condition = either();
        if (!take("?")) return condition;
        Value yes = choice();
        if (!take(":")) fail("the ':' of 'a ? b : c'");
        Value no = choice();
        return condition.truth() ? yes : no;
    }

    Value either() {
        // In the loop below, as in both(), the right operand stands first so that it is always
        // read; the other way round, || could skip the call and leave its text unparsed.
        Value value = both();
        while (take("or ")) value = double(both().truth() || value.truth());
        return value;
    }

    Value both() {
        Value value = comparison();
        while (take("and ")) value = double(comparison().truth() && value.truth());
        return value;
    }

    Value comparison() {
        Value value = sum();
        // Equality compares texts, so 1/3 == 0.333 holds after rounding, while '01' == 1 does not.
        // The two-character signs are tried before '>' and '<', which would otherwise leave the
        // '=' behind.
        if (take("==")) return double(value.text() == sum().text());
        if (take("!=")) return double(value.text() != sum().text());
        if (take(">=")) return double(value.number() >= sum().number());
        if (take("<=")) return double(value.number() <= sum().number());
        if (take(">")) return double(value.number() > sum().number());
        if (take("<")) return double(value.number() < sum().number());
        return value;
    }

    Value sum() {
        Value value = product();
        for (char sign = peek(); sign == '+' || sign == '-'; sign = peek()) {
            ++at_;
            value = value.number() + (sign == '+' ? 1 : -1) * product().number();
        }
        return value;
    }

    Value product() {
        Value value = operand();
        for (char sign = peek(); sign == '*' || sign == '/' || sign == '%'; sign = peek()) {
            ++at_;
            const double left = value.number(), right = operand().number();
            // fmod keeps the sign of the left side: -1 % 3 is -1, not 2.
            value = sign == '*' ? left * right : sign == '/' ? left / right : std::fmod(left, right);
        }
        return value;
    }

    Value operand() {
        if (take("-")) return -operand().number();
        if (take("!")) return double(!operand().truth());
        if (take("(")) {
            Value value = choice();
            if (!take(")")) fail("the ')' that closes '('");
            return value;
        }
        // The failed take() calls above have already skipped the spaces, so this points at the
        // token itself.
        const char* const start = at_;
        if (take("'")) {
            for (; *at_ != '\''; ++at_)
                if (*at_ == '\0') fail("the ' that closes a 'text'");
            return std::string(start + 1, at_++);
        }
        const bool isColour = take("#");
        while (isNamePart(*at_) || *at_ == '.') ++at_;
        const std::string word(start, at_);
        if (word.empty()) fail("a value: a number, 'text', #colour, name or function(...)");
        if (isColour) return word;
        if (std::isdigit(static_cast<unsigned char>(*start)) || *start == '.') return toNumber(word);
        if (take("(")) return call(word, arguments());
        if (const std::string* value = scope_.find(word)) return *value;
        throw std::invalid_argument("'" + word + "' has no value");
    }

    std::vector<Value> arguments() {
        std::vector<Value> values;
        do values.push_back(choice());
        while (take(","));
        if (!take(")")) fail("the ',' or ')' of 'function(a, b)'");
        return values;
    }

    const std::string text_;
    const char* at_;
    const Scope& scope_;
};

}  // namespace

void Scope::setNumber(const std::string& name, double value) {
    set(name, numberText(value));
}

// Each value is expanded in this same scope, so it can read those set before it: w=10 followed by
// h={w*2} gives h "20".
void Scope::setAll(const Parameters& parameters) {
    for (const auto& [name, text] : parameters) set(name, expand(text));
}

const std::string* Scope::find(const std::string& name) const {
    for (const Scope* scope = this; scope; scope = scope->outer_) {
        const auto found = scope->values_.find(name);
        if (found == scope->values_.end()) continue;
        // Only the scope that holds the value notes the reading; an inner scope with the same name
        // hides it from the watch.
        if (name == scope->watched_) scope->watchedRead_ = true;
        return &found->second;
    }
    return nullptr;
}

// One name is watched at a time, and each call forgets the previous name and its result.
bool Scope::watch(const std::string& name) {
    watchedRead_ = false;
    watched_ = values_.contains(name) ? name : std::string();
    return !watched_.empty();
}

double Scope::number(const std::string& name, double fallback) const {
    const std::string* value = find(name);
    return value ? toNumber(*value) : fallback;
}

std::string Scope::expand(std::string_view text) const {
    std::string result;
    // `text` shrinks from the front as its parts are handled. With n=2 and w=5, "a{n+1}b$w" gives
    // "a3b5". A brace runs to the first '}', even one inside quotes, and a '$' without a name
    // after it stays as it is.
    for (auto at = text.find_first_of("{$"); at != text.npos; at = text.find_first_of("{$")) {
        result += text.substr(0, at);
        const bool braced = text[at] == '{';
        text.remove_prefix(at + 1);
        const auto end =
            braced ? text.find('}') : std::size_t(std::ranges::find_if_not(text, isNamePart) - text.begin());
        if (end == text.npos) throw std::invalid_argument("a '{' is not closed");
        result += end == 0 && !braced ? "$" : Parser(text.substr(0, end), *this).whole().text();
        text.remove_prefix(end + braced);
    }
    return result += text;
}

bool Scope::test(std::string_view expression) const {
    return Parser(expression, *this).whole().truth();
}

}  // namespace bake

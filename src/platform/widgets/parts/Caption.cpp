/*
 * Turns bracket markup into plain text plus colour spans, and paints the text in coloured pieces.
 * `setMarkup` fills `spans_` with byte offsets into the plain string, which the label lays out as
 * usual. `draw` leaves text of a single span to the base label; otherwise it has `cutPieces` make
 * one small label for each stretch of a span on a line, and keeps these until text, style or shape
 * changes.
 */
#include "platform/widgets/parts/Caption.h"

#include <algorithm>
#include <charconv>

#include "platform/widgets/Widget.h"

namespace widgets {
namespace {

using namespace engine;

constexpr std::pair<std::string_view, uint32_t> kNamedColors[] = {
    {"ink", 0x3a2214},   {"cream", 0xfff6dc}, {"gold", 0xf2cd72},   {"red", 0xcf3b2c},
    {"green", 0x55a545}, {"blue", 0x3a72c8},  {"grey", 0x8a8378},   {"white", 0xffffff},
    {"black", 0x000000}, {"jade", 0x2f8467},  {"lacquer", 0x8f2a1e}};
// These marks vanish but the text between them stays; an unknown one such as "[3]" is shown as
// written.
constexpr std::string_view kDroppedMarks[] = {"b", "i", "u", "size", "font", "url", "align"};

}  // namespace

std::optional<Color4B> parseColor(std::string_view text) {
    for (const auto& [name, rgb] : kNamedColors) {
        if (name == text) return Color3B::fromHex(rgb);
    }
    const bool hasAlpha = text.size() == sizeof("#rrggbbaa") - 1;
    if (!text.starts_with('#') || (!hasAlpha && text.size() != sizeof("#rrggbb") - 1)) return {};
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // Stopping short of the end means a character that is no hex digit, as in "#12g456". Eight
    // digits at most always fit the 32 bits.
    if (std::from_chars(text.data() + 1, end, value, 16).ptr != end) return {};
    return hasAlpha ? Color4B(Color3B::fromHex(value >> 8), static_cast<uint8_t>(value)) : Color3B::fromHex(value);
}

void Caption::setMarkup(std::string_view markup) {
    std::string plain;
    // A stack of open colours. The bottom entry stands for the label's own colour and is never
    // popped, so a stray "[/color]" does no harm.
    std::vector<std::optional<Color3B>> inks{std::nullopt};
    spans_ = {{0, {}}};
    while (!markup.empty()) {
        const size_t close = markup.starts_with('[') ? markup.find(']') : markup.npos;
        std::string_view mark = close == markup.npos ? "" : markup.substr(1, close - 1);
        const bool ends = mark.starts_with('/');
        const std::string_view name = mark.substr(ends, mark.find('=') - ends);
        if (name == "color") {
            const auto ink = parseColor(mark.substr(mark.find('=') + 1));
            // An unreadable colour repeats the current one, so that its closing mark still has an
            // entry to pop.
            if (!ends) inks.push_back(ink ? std::optional(ink->rgb()) : inks.back());
            if (ends && inks.size() > 1) inks.pop_back();
            spans_.push_back({plain.size(), inks.back()});
        } else if (std::ranges::find(kDroppedMarks, name) == std::end(kDroppedMarks)) {
            // Taking one character at a time lets a mark right behind a loose bracket count:
            // "[[color=red]" shows "[" and then turns red.
            plain += markup.front();
            markup.remove_prefix(1);
            continue;
        }
        markup.remove_prefix(close + 1);
    }
    // Forces a new cut even when style and shape stay the same.
    pieces_.clear();
    setString(std::move(plain));
}

void Caption::cutPieces() {
    pieces_.clear();
    TextStyle style = getStyle();
    // The size that the layout settled on, which may differ from the style's own.
    style.size = layout().fontSize;
    const std::string& text = getString();
    size_t begin = 0;
    for (size_t number = 0; number < layout().lines.size(); ++number) {
        const std::string& line = layout().lines[number].text;
        // Skips what wrapping left out between lines, such as a space, so that offsets still match
        // the spans.
        if (const size_t found = text.find(line, begin); found != text.npos) begin = found;
        const size_t end = std::min(begin + line.size(), text.size());
        for (size_t i = 0; i < spans_.size(); ++i) {
            // The overlap of span and line. "Pay [color=red]30[/color] gold" has spans at 0, 4 and
            // 6, which cut one line into 0-4, 4-6 and 6-11.
            const size_t from = std::max(spans_[i].begin, begin);
            const size_t to = i + 1 < spans_.size() ? std::min(spans_[i + 1].begin, end) : end;
            if (from >= to) continue;
            const TextLayout before = TextLayout::of(text.substr(begin, from - begin), style);
            Label* piece = Label::create(text.substr(from, to - from));
            piece->setStyle(style);
            if (spans_[i].ink) piece->setTextColor(*spans_[i].ink);
            piece->setAnchorPoint(anchor::kBottomLeft);
            piece->setPosition(lineOrigin(number) + Vec2(before.lines.empty() ? 0 : before.lines[0].width, 0));
            pieces_.emplace_back(piece);
        }
        begin = end;
    }
}

void Caption::draw(Renderer& renderer, const Transform& toWorld) {
    const auto* owner = dynamic_cast<const Widget*>(getParent());
    setShaderProgram(owner && owner->isGrayedInTree() ? ShaderProgram::grayscale() : nullptr);
    if (spans_.size() < 2) return Label::draw(renderer, toWorld);

    const Rect shape(lineOrigin(0), getContentSize());
    if (pieces_.empty() || cutStyle_ != getStyle() || cutFor_ != shape) cutPieces();
    cutStyle_ = getStyle();
    cutFor_ = shape;
    const Color4B tint = getDisplayedColor();
    for (const auto& piece : pieces_) {
        // The pieces are not children of the label, so tint, opacity and shader are handed on at
        // each draw.
        piece->setColor(tint.rgb());
        piece->setOpacity(tint.a);
        piece->setShaderProgram(getShaderProgram());
        piece->visit(renderer, toWorld);
    }
}

}  // namespace widgets

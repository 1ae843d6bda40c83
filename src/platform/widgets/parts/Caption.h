#pragma once

#include <optional>

#include "platform/engine/text/Label.h"

namespace widgets {

/// The label inside a widget: it greys with its owner and can colour stretches of its text.
class Caption : public engine::Label {
public:
    /// Takes "[color=#RRGGBB]...[/color]"; the label's string is the text without the markup.
    void setMarkup(std::string_view markup);
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

private:
    struct Span {
        size_t begin;
        std::optional<engine::Color3B> ink;
    };

    void cutPieces();

    std::vector<Span> spans_;
    std::vector<engine::Ref<engine::Label>> pieces_;
    engine::TextStyle cutStyle_;
    engine::Rect cutFor_;
};

/// "#rrggbb", "#rrggbbaa" or a colour of the theme.
std::optional<engine::Color4B> parseColor(std::string_view text);

}  // namespace widgets

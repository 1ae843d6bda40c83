/*
 * Draws the answers of a choice box as text labels on the chess layer instead of in the frame
 * buffer. Labels are created as rows appear and are then reused by later paints.
 */
#include "graphics/controls/ChoiceBoxCC.h"

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "graphics/ChessViewTool.h"

// The labels are children of the chess layer, not of this box, so they would stay on screen if
// they were not taken off here.
ChoiceBoxCC::~ChoiceBoxCC() {
    for (const auto& label : labels) label->removeFromParent();
}

void ChoiceBoxCC::paintAnswers(DBufferGraphics* /*graphics*/, int shownRows) {
    while (std::ssize(labels) < shownRows) {
        auto* label = engine::Label::createWithTTF("", "hyqtsj.TTF", static_cast<float>(textHeight()));
        label->setTextColor(engine::color::kBlack);
        label->setAnchorPoint({0, 0});
        ChessApplication::getInstance()->getChessLayer()->addChild(label);
        labels.emplace_back(label);
    }

    // The layer's y grows upward, so the lowest label holds the last answer.
    const ChessViewTool* view = ChessViewTool::getInstance();
    const int pitch = view->isPAD() ? view->getScreenHeight() / 400 * (gap + 29) : gap + textHeight();
    const int bottom = rect.y + gap + (view->isPAD() ? 11 : 22);
    for (int i = 0; i < shownRows; ++i) {
        // Filled from the bottom up: with 3 rows shown, labels[0] takes choices[2]. A new row
        // shifts these pairs, so text and position are set again on every paint.
        labels[i]->setString(choices[shownRows - 1 - i]);
        labels[i]->setPosition(static_cast<float>(rect.x + 197), static_cast<float>(bottom + pitch * i));
    }
}

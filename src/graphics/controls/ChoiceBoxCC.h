#pragma once

#include <vector>

#include "graphics/controls/ChoiceBox.h"
#include "platform/engine/text/Label.h"

/// A choice box whose answers are outline-font labels over the frame buffer.
class ChoiceBoxCC : public ChoiceBox {
public:
    using ChoiceBox::ChoiceBox;
    ~ChoiceBoxCC() override;

private:
    int textHeight() const override { return 18; }
    void paintAnswers(DBufferGraphics* graphics, int shownRows) override;

    std::vector<engine::Ref<engine::Label>> labels;
};

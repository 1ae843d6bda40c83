#include "ui/common/EmptyListNote.h"

#include "app/Localization.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widget.h"

namespace {

constexpr const char* kNoteName = "emptyListNote";
constexpr float kNotePoints = 14;
/// Above the rows, which a list may keep as placeholders.
constexpr int kNoteOrder = 1;
/// The share of the list's width that the note may fill before it wraps.
constexpr float kNoteWidthShare = 0.8f;
// The theme's note inks: a brown on the cream grounds, a pale gold on the dark ones.
constexpr engine::Color4B kInkOnLight{122, 92, 58, 255};
constexpr engine::Color4B kInkOnDark{205, 183, 142, 255};

}  // namespace

void sayWhenEmpty(widgets::Widget* list, bool empty, ListGround ground, const std::string& key) {
    if (!list) return;
    auto* note = list->getChildByName<engine::Label>(kNoteName);
    if (!empty) {
        if (note) note->setVisible(false);
        return;
    }
    if (!note) {
        note = engine::Label::createWithTTF("", "", kNotePoints, {}, engine::TextHAlignment::Center,
                                            engine::TextVAlignment::Center);
        list->addChild(note, kNoteOrder, kNoteName);
    }
    // The note keeps the size of the screen's texts, however far the list's own design is scaled down.
    const float scale = list->convertToWorldSpace({1, 0}).distance(list->convertToWorldSpace({}));
    note->setFontSize(scale > 0 ? kNotePoints / scale : kNotePoints);
    note->setString(LL(key));
    note->setTextColor(ground == ListGround::Dark ? kInkOnDark : kInkOnLight);
    note->setMaxLineWidth(list->getContentSize().width * kNoteWidthShare);
    note->setPosition(list->getContentSize().center());
    note->setVisible(true);
}

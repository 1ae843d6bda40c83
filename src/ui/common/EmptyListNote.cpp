#include "ui/common/EmptyListNote.h"

#include "app/Localization.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widget.h"

namespace {

constexpr const char* kNoteName = "emptyListNote";
constexpr float kNotePoints = 14;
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
        list->addChild(note, 0, kNoteName);
    }
    note->setString(LL(key));
    note->setTextColor(ground == ListGround::Dark ? kInkOnDark : kInkOnLight);
    note->setMaxLineWidth(list->getContentSize().width * kNoteWidthShare);
    note->setPosition(list->getContentSize().center());
    note->setVisible(true);
}

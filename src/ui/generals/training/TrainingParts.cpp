#include "ui/generals/training/TrainingParts.h"

#include "platform/ui/Ui.h"

namespace training {
namespace {

enum DropDownPage { kClosed, kOpen };

}  // namespace

void toggleDropDown(ui::Component* panel, ui::Component* button) {
    ui::Controller* shown = button->getController("ctrl_selectType");
    if (!shown) return;
    const int page = shown->getSelectedIndex();
    if (page != kClosed && page != kOpen) return;
    const int next = page == kClosed ? kOpen : kClosed;
    button->setPage("ctrl_selectType", next);
    panel->setPage("c1", next);
}

void closeDropDown(ui::Component* panel, ui::Component* button) {
    button->setPage("ctrl_selectType", kClosed);
    panel->setPage("c1", kClosed);
}

}  // namespace training

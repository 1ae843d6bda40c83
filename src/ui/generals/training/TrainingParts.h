#pragma once

namespace widgets {
class Widget;
}
namespace ui {
class Component;
using Object = widgets::Widget;
}  // namespace ui

/// What the class-change and the skins tabs of the training screen share.
namespace training {

/// The drop-down of a tab's filter: the tab's "c1" and its button's "ctrl_selectType" open and close together.
void toggleDropDown(ui::Component* panel, ui::Component* button);
void closeDropDown(ui::Component* panel, ui::Component* button);

}  // namespace training

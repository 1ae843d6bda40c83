#pragma once

#include <functional>
#include <optional>

#include <json/value.h>

namespace widgets {
class PageView;
class Widget;
}  // namespace widgets

/// The exchange popup of a credits exchange ("ty_HuoDong_jifen_erji.csb"), which the activity screen and the mall view
/// both show: the credits an exchange takes, held against needed and red when short, and the goods it gives, five to a
/// page; a count of exchanges; confirm and cancel.
namespace credits {

/// What a screen puts into its popup.
struct PopupLook {
    /// A page of the given size whose cells stand side by side: the screen's own `generateLayout`.
    std::function<widgets::Widget*(int width, int height)> newPage;
    /// What a touch on a goods cell opens, by the goods' id.
    std::function<void(int goodsId)> showGoods;
};

/// Shows the popup with the goods that `consume` takes and `production` gives, and binds its page buttons. Pages left
/// from an opening that was not closed stay in front.
void fillPopup(widgets::Widget* popup, const Json::Value& consume, const Json::Value& production,
               const PopupLook& look);
/// Empties both pages and hides the popup.
void closePopup(widgets::Widget* popup);
/// Turns the pages one page on (`step` 1) or back (-1), when there is one.
void turnPage(widgets::PageView* pages, int step);

/// The count of an open exchange popup: 1 to `most` through its plus and minus, and "Button_1" sets it to `most`.
/// Without a `most` the count has no upper bound and the popup has no such button.
struct Count {
    int* times = nullptr;  ///< The screen's own member, which the confirm sends.
    std::optional<int> most;
    std::function<void()> confirm;
    /// The plus and minus handlers, where a screen has its own; else `stepCount`.
    std::function<void()> plus, minus;
};

/// Binds the close, cancel, count and confirm buttons of a filled popup and shows a count of 1.
void bindCount(widgets::Widget* popup, Count count);
/// Moves the count one up (`step` 1) or down (-1) within its bounds and shows it.
void stepCount(widgets::Widget* popup, int& times, int step, std::optional<int> most);
void showCount(widgets::Widget* popup, int times);

}  // namespace credits

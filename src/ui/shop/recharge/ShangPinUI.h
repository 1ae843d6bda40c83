#pragma once

#include <functional>

namespace ui {
class Component;
class Controller;
class List;
class Loader;
}  // namespace ui
namespace widgets {
class Widget;
}
class HistoryGood;
struct NewPayGift;

/// The goods card (shang pin) of a tab: the panel "view_wuPinGouMai" that shows the chosen goods and their buttons.
/// Every pointer is null until `load`, and any of them may stay null when the package lacks it.
struct ShangPinUI {
    ui::Component* root = nullptr;
    ui::Component* viewShuXing = nullptr;
    ui::Component* viewZhuangBeiZiLiao = nullptr;
    ui::Component* viewZhuangBeiBuDui = nullptr;
    ui::Loader* loadTuPian = nullptr;
    widgets::Widget* textShangPinMing = nullptr;
    widgets::Widget* textDengJi = nullptr;
    widgets::Widget* textN1 = nullptr;
    widgets::Widget* textN2 = nullptr;
    widgets::Widget* textN4 = nullptr;
    widgets::Widget* textMiaoShuShuXing = nullptr;
    widgets::Widget* textMiaoShuZiLiao = nullptr;
    widgets::Widget* textMiaoShuBuDui = nullptr;
    widgets::Widget* textJiaGe = nullptr;
    widgets::Widget* textRestTime = nullptr;
    ui::List* listBtns = nullptr;
    widgets::Widget* btnGouMai = nullptr;
    widgets::Widget* btnLingQu = nullptr;
    widgets::Widget* btnYiLingQu = nullptr;
    widgets::Widget* btnN22 = nullptr;
    widgets::Widget* btnGiftDetail = nullptr;
    ui::Controller* ctrlInfoType = nullptr;
    ui::Controller* ctrlDengJi = nullptr;
    ui::Controller* ctrlBtnType = nullptr;
    ui::Controller* ctrlGiftDetail = nullptr;

    /// Binds the card of a tab view, and hides it.
    void load(ui::Component* tabView);
    void hide() const;
    void show() const;

    /// A gift pack that the service offers: its description and, with the package's button, its contents.
    void fillPayGift(const NewPayGift& offer) const;
    /// An item: its level, value, description, special effect and troops. `labelAlways` names the value even when it
    /// is empty.
    void fillItem(HistoryGood& good, bool labelAlways) const;
};

/// The card that a tab's grid of goods has chosen, and the goods card that shows it. The mystery bag and the limited
/// gifts keep one each.
struct CardChoice {
    ui::Component*& cell;
    int& row;
    int& column;
    /// Set when the tab's goods were fetched again: the choice is forgotten at the next card drawn.
    bool& needReset;
    ShangPinUI& panel;

    /// Marks the card at `row` and `column` of `size` goods as it is drawn: the chosen one, or the first when the
    /// choice lies past the goods. True when it is the chosen one, whose details the tab then shows.
    bool mark(ui::Component* card, int cardRow, int cardColumn, int size) const;
    /// A tap on the card at `cardRow` and `cardColumn`: it becomes the chosen one.
    void choose(ui::Component* card, int cardRow, int cardColumn) const;
};

/// How many rows a tab's grid shows for its goods: at least a screenful, the rest of them blank.
int cardRowsFor(int goods);

/// Draws one row of a tab's grid of `size` goods: hides the cards past the goods, marks the chosen card and shows its
/// goods with `showDetails(index)`, lets `draw` fill each card, and makes a tap choose the card and show its goods.
/// `draw` tells whether the card's goods wait to be collected, which a red dot on it shows.
void drawCardRow(widgets::Widget* item, int row, int size, const CardChoice& choice,
                 const std::function<void(int index)>& showDetails,
                 const std::function<bool(ui::Component* card, int index)>& draw);

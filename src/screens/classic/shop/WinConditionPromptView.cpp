/*
 * Fills the victory condition popup from the current history: the duels as a list of name pairs
 * and the scene text as the conditions. The layout has to be open before the button is bound and
 * the parts are filled, which is the order that show keeps.
 */
#include "screens/classic/shop/WinConditionPromptView.h"

#include "data/ChessData.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"

using widgets::require;
using widgets::Widget;

void WinConditionPromptView::show(bool visible) {
    if (!visible) return close();
    openLayout("ty_TiaoJian.csb", {.zOrder = kZOrder, .mask = true});
    onClick("close", [this] { close(); });
    loadConditionData();
    playPanelSound(true);
}

void WinConditionPromptView::addParent(engine::Node* parent) {
    // A closed view has nothing to move, and a view already under that parent stays as it is.
    if (!isOpen() || !parent || parent == getParent()) return;
    removeFromParent();
    parent->addChild(this, kZOrder);
}

void WinConditionPromptView::close() {
    // The sound has to come first, as isOpen tells whether there was a panel to close; closing a
    // closed view is silent.
    if (isOpen()) playPanelSound(false);
    Popup::close();
}

void WinConditionPromptView::loadConditionData() {
    auto* duelList = part<widgets::ListView>("ListView_1");
    duelList->setVisible(!history->duels.empty());
    part("vs_wu_text")->setVisible(history->duels.empty());
    // The loaded panel serves only as a pattern: each duel gets its own clone with its own text.
    const Widget* model = require<Widget>(widgets::loadLayout("ty_TiaoJian_vs.csb"), "Panel_1");
    const auto nameOf = [](int actorId) { return qvData->dicHero[actorId].getActorName(); };
    for (const DuelPair& duel : history->duels) {
        Widget* row = model->clone();
        require<Widget>(row, "Text_name")->setText(nameOf(duel.first) + "VS" + nameOf(duel.second));
        duelList->pushBackCustomItem(row);
    }

    // A copy, because string_replace edits its argument in place and the history's text must stay
    // as it was.
    std::string conditions = history->scene_text;
    qvData->string_replace(conditions);
    setText("ListView_3/Text_14", conditions.empty() ? "" : conditions + "\n");
}

/*
 * Shows the story's notes one list at a time, with a tab for each list. A tab click and refresh()
 * both go through showList(), which remembers the list in `shownList`, so a refresh stays on the
 * tab the player chose.
 */
#include "ui/codex/HistoricalInfoController.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"

void HistoricalInfoController::build() {
    openOn("ty_LiShiQingBao.csb");
    onClick("Button_close", [this] { show(false); });
    for (int list = 1; list <= kLists; ++list)
        onClick(fmt::format("Button_tab{}", list), [this, list] { showList(list); });
}

void HistoricalInfoController::refresh() {
    showList(shownList);
}

void HistoricalInfoController::showList(int list) {
    shownList = list;
    for (int tab = 1; tab <= kLists; ++tab)
        if (auto* button = optionalPart<widgets::Button>(fmt::format("Button_tab{}", tab)))
            button->setSelected(tab == list);
    auto* notes = part<widgets::ListView>("ListView_notes");
    notes->removeAllItems();
    int shown = 0;
    for (const HistoricalInfo& note : history->historical_infos) {
        // A note whose `infoId` is outside 1 to 4 matches no tab and is never shown.
        if (note.infoId != list) continue;
        widgets::Widget* row = widgets::require(widgets::loadLayout("ty_LiShiQingBao_row.csb"), "Panel_note");
        row->removeFromParent();
        widgets::require(row, "Text_note")->setText(note.text);
        notes->pushBackCustomItem(row);
        ++shown;
    }
    // Set on every call, so the text disappears again when a list with notes follows an empty one.
    part("Text_empty")->setVisible(shown == 0);
}

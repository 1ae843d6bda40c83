/*
 * Puts all the notes into one column of text, list after list under headings, and opens it in a
 * CodexNotesScreen. The lines are copies, so a note added later shows only after the dialog is
 * opened again.
 */
#include "ui/codex/HistoricalInfoScreen.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "state/History.h"
#include "ui/codex/CodexNotesScreen.h"
#include "ui/codex/HistoricalInfoController.h"

void HistoricalInfoScreen::open() {
    std::vector<CodexNotesScreen::Line> lines;
    for (int list = 1; list <= HistoricalInfoController::kLists; ++list) {
        lines.push_back({LL(fmt::format("notes_list{}", list)), true});
        // Counted after the heading, so an unchanged size means that the list had no notes.
        const size_t before = lines.size();
        for (const HistoricalInfo& note : history->historical_infos)
            if (note.infoId == list) lines.push_back({note.text});
        if (lines.size() == before) lines.push_back({LL("notes_none")});
    }
    Chess::getInstance()->open<CodexNotesScreen>(ScreenId::HistoricalInfo, LL("notes_title"), std::move(lines));
}

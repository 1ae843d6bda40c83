/*
 * Lists every terrain with its strength and step cost for the job of the army's first general, and
 * hands the lines to the notes screen.
 */
#include "ui/codex/LandInfoScreen.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "state/GameModes.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/codex/CodexNotesScreen.h"

void LandInfoScreen::open() {
    // What each terrain means to the lead general's job: its fighting strength there and what a step costs.
    std::vector<CodexNotesScreen::Line> lines;
    const std::vector<HistoryActor*> army = history->armyActors();
    // With an empty army the terrains are still listed, with the values of job 0 and without the
    // heading that names the general.
    const int job = army.empty() ? 0 : army.front()->jobId;
    if (!army.empty())
        lines.push_back({checkedFormat(LL("terrain_for"), qvData->dicHero[army.front()->actorId].getActorName(),
                                       qvData->dicJob[job].name),
                         true});
    for (int terrain = 0; terrain < qvData->mapTerrain.size(); ++terrain) {
        // The table holds tenths: an entry of 11 is shown as 110.
        const int percent = qvData->dicJobTerrain[job][terrain] * 10;
        const int cost = history->walkCost(job, terrain);
        const std::string name = qvData->mapTerrain[terrain].name;
        // A terrain that the job cannot enter gets a line with its name alone, since `kImpassable`
        // is a marker and no cost to show.
        lines.push_back({cost == kImpassable ? checkedFormat(LL("terrain_closed"), name)
                                             : checkedFormat(LL("terrain_line"), name, percent, cost)});
    }
    Chess::getInstance()->open<CodexNotesScreen>(ScreenId::LandInfo, LL("terrain_title"), std::move(lines));
}

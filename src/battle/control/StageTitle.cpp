/*
 * Gives the title of the current stage: a numbered title first, then the tower floor's name, then
 * the stage's own.
 */
#include "battle/BattleControler.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"

const char* getCurrentSenceTitle() {
    const std::string& name = qvData->dicGk[history->game_scene].gkname;
    if (const size_t mark = name.find('#'); modConst->EDITION_VARIANT_RULES && mark != std::string::npos) {
        // Static, because the caller receives a pointer into it; the next numbered call overwrites
        // it.
        static std::string numbered;
        numbered = name;
        return numbered.replace(mark, 1, IntToCN(history->var(Var::StageNumeral))).c_str();
    }
    if (history->battle_mode == BattleKind::Tower)
        if (const TowerStageData* floor = qvData->dicTowerWar.rowOrEmpty(history->tower_id).row(history->tower_war_id))
            return floor->gkname.c_str();
    return name.c_str();
}

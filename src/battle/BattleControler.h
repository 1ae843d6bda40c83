#pragma once

#include <cstdint>
#include <utility>
#include <vector>
#include "battle/ai/BattleAI.h"
#include "script/ScriptHandler.h"

class BattleActor;

/// 0 from the start of the player's phase, 1 from the start of the enemy's.
inline int battleround_relation = 0;

/// The battle's state machine.
class BattleControler {
public:
    /// The unit view of a general; null when it has none.
    static BattleActor* getBattleActor(int actorId);
    /// Clears the gain marks of every unit view.
    static void ClearGain();
    static void refreshOwnDicSkinGoods();
    static std::vector<int16_t> getOwnDicSkinGoods() { return ownDicSkinGoods; }
    static void setOwnDicSkinGoods(std::vector<int16_t> skins) { ownDicSkinGoods = std::move(skins); }

    static inline int isTrustee = 0;  ///< the computer plays the own side
    BattleAI ai;
    ScriptHandler scriptHandler;
    /// The skins that the player owns, counted from 1.
    static inline std::vector<int16_t> ownDicSkinGoods;

    static inline int auto_run = 0;  ///< Not 0 while the battle plays itself.
};

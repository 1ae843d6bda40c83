#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/Ids.h"

class HistoryActor;
struct ShootSkillAbility;
struct StraightSkillAbility;

/// A skill (strategy).
struct SkillAttr {
    uint16_t skid = 0;  ///< Its own row; also its place in a general's used marks.
    uint16_t type = 0;
    uint16_t object = 0;      ///< Whom it targets: `SkillTarget`.
    uint16_t atkid = 0;       ///< Cast range: row of `atkSe`.
    uint16_t mpid = 0;        ///< Area of effect: row of `mpSe`.
    uint16_t imgid = 0;       ///< Icon row.
    uint16_t mp_consume = 0;  ///< MP, or money under `SkillLimit::CostsMoney`.
    uint16_t enemy_strict = 0;
    uint16_t skill_mod_enable = 0;
    std::array<uint16_t, 2> cooldown{};
    std::string name, info;
    std::string eff_txt;  ///< Short effect text.
    uint16_t seid = 0;    ///< What it does: `SkillKind`.
    uint16_t skill_type = 0;
    uint16_t hurt_num = 0;  ///< Effect value; a general's id, counted from 1, for summoning and reviving.
    uint16_t mark_num = 0;
    uint16_t seid_mark_num = 0;
    uint16_t ex_seid_mark_num = 100;
    uint16_t single = 0;
    uint16_t skill_limit = 0;  ///< When it may be cast: `SkillLimit`.
    uint16_t skill_act = 0;    ///< Row of `dicSkillAct`.
    uint16_t skill_meff = 0;
    NumberList ex_seid;       ///< Extra effects.
    uint16_t skill_high = 0;  ///< `ability_id` of a straight or, failing that, a shooting animation.
    const StraightSkillAbility* straightAbility = nullptr;
    const ShootSkillAbility* shootAbility = nullptr;
    uint16_t enable_to_back = 0;
    uint16_t link_skid = 0;
    int targetX = 0, targetY = 0;  ///< The cell picked for a skill that moves units along a line.
    NumberList effect;

    /// `mp_consume` after the general's cost percentage.
    int costFor(const HistoryActor& general) const;

    /// Whether it is of a kind that a stage can forbid.
    bool LimitUseSkill() const;

    /// Whether the general may cast it right now.
    bool BeingAbleToCastSpells(const HistoryActor* general) const;
};

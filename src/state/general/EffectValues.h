#pragma once

#include <cstdint>

/// The plain numbers that special effects leave with a general; every rebuild starts them afresh. A member is named
/// after the lowest effect type that writes it, and its comment starts with all such types. An "id" is the number of
/// the effect itself, whose further values the battle reads from the table. 0 means that the general has no such
/// effect.
struct EffectValues {
    // Every round
    int8_t seid1Value = 0;     ///< 1, 240: HP percent regained
    int8_t seid2Value = 0;     ///< 2, 241: MP percent regained
    int16_t seid361Value = 0;  ///< 361: flat MP regained
    int8_t seid3Value = 0;     ///< 3, 242: 100 = cures abnormal states
    int8_t seid4Value = 0;     ///< 4, 243: experience
    int8_t seid5Value = 0;     ///< 5, 244: weapon experience
    int8_t seid6Value = 0;     ///< 6, 245: coat experience
    int32_t seid246Value = 0;  ///< 246: 100 = raises power
    int32_t seid247Value = 0;  ///< 247: the same for intelligence
    int32_t seid248Value = 0;  ///< 248: defence
    int32_t seid249Value = 0;  ///< 249: explosion
    int32_t seid250Value = 0;  ///< 250: fortune
    int32_t seid251Value = 0;  ///< 251: movement
    int16_t seid407Value = 0;  ///< 407: the weather asked for (weather request)
    int16_t seid473Id = 0;     ///< 473: id of the percent harm aura
    int16_t seid474Id = 0;     ///< 474: id of the flat harm aura

    // Growth and abilities
    int8_t seid14Value = 0;           ///< 14, 215: experience rate in tenths
    int16_t seid391Value = 0;         ///< 391: item experience bonus
    int16_t growthOverride = 0;       ///< 275: growth per level, where larger than the job's
    int16_t growthGradeOverride = 0;  ///< 394: growth grade in place of the job's
    int32_t recalcAbilityFlag = 0;    ///< 357: abilities are worked out from base and level
    int16_t maxAbilityFlag = 0;       ///< 384: every ability counts as the largest
    int32_t maxAbilityFlagNew = 0;    ///< 557: the same, with trained points
    int16_t isolatedBonusSeid = 0;    ///< 309: id; bonus while no comrade stands near
    int16_t woundedBonusSeid = 0;     ///< 310: id; bonus by lost HP
    int16_t turnBonusSeid = 0;        ///< 419: id; power on the own turn, defence otherwise
    int16_t turnBonusSeid2 = 0;       ///< 420: id; intelligence on the own turn, defence otherwise
    int16_t turnBonusSeid3 = 0;       ///< 421: id; explosion by turn
    int32_t speedBonusSeid = 0;       ///< id of the movement-to-ability bonus; only saves set it
    int16_t terrainSeid = 0;          ///< 320, 363: id of the terrain adaptation; its first number is the land code
    int32_t terrainEffect = 0;        ///< 320, 363: percent on the matching land
    int32_t anyTerrainEffect = 0;     ///< 320, 363: percent on every other land
    int16_t seid363Value = 0;         ///< 363: the adaptation is a terrain mastery

    // Moving and acting
    int8_t seid16Value = 0;    ///< 16, 271: shock move, opponents do not stop the general
    int8_t seid17Value = 0;    ///< 17, 272: flat step, every passable cell costs 1
    int8_t seid379Value = 0;   ///< 379: free crossing, every cell is passable
    int32_t seid378Value = 0;  ///< 378: untargetable (hidden mark)
    int32_t seid514Value = 0;  ///< 514: pinned
    int32_t seid515Value = 0;  ///< 515: no normal attack
    int16_t seid404Value = 0;  ///< 404: may move after acting
    int32_t seid521Id = 0;     ///< 521: id; movement may be split (moved distance tracked)
    int32_t seid270Value = 0;  ///< 270: free act-again once a round
    int16_t seid382Value = 0;  ///< 382: most extra actions won by killing
    int16_t seid369Value = 0;  ///< 369: never finishes, keeps acting
    int8_t seid434Value = 0;   ///< 434: deadly-blow chance
    int8_t seid439Value = 0;   ///< 439: moves and attacks after a kill; its limit
    int8_t seid446Flag = 0;    ///< 446: preferred target
    int32_t seid503Value = 0;  ///< 503: forced target
    int32_t seid519Id = 0;     ///< 519: id
    int16_t upDownRange = 0;   ///< half-size of the square of `inRangeUPDownArea`; no effect sets it

    // Reach
    int8_t attackAreaOverride = 0;  ///< 25, 118: attack-area id + 1
    uint8_t seid26Value = 0;        ///< 26, 119: hit pattern of the normal attack
    int16_t goodHitArea = 0;        ///< 425: reach of items
    int32_t seid109Value = 0;       ///< 109: attack around
    int16_t seid417Value = 0;       ///< 417: annihilation, chain attack
    int32_t seid551Value0 = 0;      ///< 551: splash count
    int32_t seid551Value1 = 0;      ///< 551: splash percent
    int32_t seid518Id = 0;          ///< 518: id of the multi-hit effect

    // Hitting and evading
    int8_t hitRateBonus = 0;   ///< 22, 219
    int16_t seid397Value = 0;  ///< 397: hit bonus when not having moved
    int8_t evadeBonus = 0;     ///< 36, 221: against normal attacks
    int8_t evadeBonus2 = 0;    ///< 38, 223: against attacks and skills
    int8_t seid39Value = 0;    ///< 39, 180: 100 = guards against ranged attackers
    int8_t seid40Value = 0;    ///< 40, 181: guards against deadly blows
    int8_t seid41Value = 0;    ///< 41, 182: 100 = guards against double strikes
    int32_t seid374Value = 0;  ///< 374: guarded hits are not reduced

    // Further strikes
    int32_t seid47Value = 0;    ///< 47, 105: 100 = always strikes twice
    int8_t seid435Value = 0;    ///< 435: double-strike chance
    int16_t seid398Value = 0;   ///< 398: double-strike chance after moving
    int32_t seid48Value = 0;    ///< 48, 53, 107: 100 = pre-emptive strike
    int8_t seid24Value = 0;     ///< 24, 106: 100 = always deadly
    int8_t seid23Value = 0;     ///< 23, 101: 100 = strikes back at a counter
    int8_t seid27Value = 0;     ///< 27, 102: 100 = cannot be countered
    int32_t seid103Value = 0;   ///< 103: 100 = counters at full strength
    int32_t seid524Flag0 = 0;   ///< 524: super counter against attacks
    int32_t seid524Flag1 = 0;   ///< 524: super counter against skills
    int8_t seid29Value = 0;     ///< 29, 108: strikes again after a kill
    int16_t seid389Value = 0;   ///< 389, 532: 1 = pursuit; 415: the effect's id
    int32_t seid415Value = -1;  ///< 415: pursuit limit
    int32_t seid114Id = 0;      ///< 114: id of the joint strike (assist attack)
    int16_t seid307Id = 0;      ///< 307: id of the joint cast (support skill)
    int32_t seid308Id = 0;      ///< 308: id of the skill counter (skill-back)
    int16_t seid416Value = 0;   ///< 416: follow-up skill after a normal attack
    int16_t seid116Id = 0;      ///< 116: id of the charge push
    int16_t seid462Id = 0;      ///< 462: id of the burst
    int16_t seid463Id = 0;      ///< 463: id of the drag
    int16_t seid464Id = 0;      ///< 464: id of the break-through (line charge)
    int16_t seid465Id = 0;      ///< 465: id of the hit-and-run
    int32_t seid552Value0 = 0;  ///< 552: long charge, summed bonus per cell
    int32_t seid552Value1 = 0;  ///< 552: its cap
    int32_t seid552Value2 = 0;  ///< 552: its distance
    int16_t seid482Id = 0;      ///< 482: id of the continuous attack

    // Damage dealt
    int8_t seid28Value = 0;     ///< 28: percent against cavalry
    int32_t seid110Value = 0;   ///< 110: double-strike (chain) bonus percent
    int32_t seid111Value = 0;   ///< 111: deadly bonus percent
    int32_t seid113Value0 = 0;  ///< 113: damage per weapon level
    int32_t seid113Value1 = 0;  ///< 113: flat part
    int32_t seid115Value = 0;   ///< 115: percent of base MP added to attack
    int16_t seid360Value = 0;   ///< 360: attacks with intelligence
    int16_t seid459Id = 0;      ///< 459: id; attacks with intelligence where larger
    int16_t seid460Id = 0;      ///< 460: id; attacks the lower of defence and intelligence
    int16_t seid401Value = 0;   ///< 401: percent by which the opponent is weakened
    int16_t seid403Value = 0;   ///< 403: cap on the defender's terrain value
    int16_t seid301Id = 0;      ///< 301: id of the bonus against a job type
    int16_t seid451Id = 0;      ///< 451: id; further job-type bonuses
    int16_t seid452Id = 0;      ///< 452: id
    int16_t seid453Id = 0;      ///< 453: id
    int16_t seid454Id = 0;      ///< 454, 455: id; serves as bonus and as guard
    int16_t seid367Id = 0;      ///< 367: id of the land bonus against listed jobs
    int16_t seid432Id = 0;      ///< 432: id of the bonus against listed jobs
    int16_t seid381Id = 0;      ///< 381: id; damage by the distance moved
    int64_t seid381Value = 0;   ///< 381: summed second numbers
    int16_t seid399Value = 0;   ///< 399: damage by the gap in movement
    int32_t seid513Value = 0;   ///< 513: damage percent per movement point
    int16_t seid400Value = 0;   ///< 400: damage by weapon level and neighbours
    int16_t seid408Value = 0;   ///< 408: flat damage
    int16_t seid411Value = 0;   ///< 411: general damage percent
    int16_t seid418Value = 0;   ///< 418: percent when not face to face
    int16_t seid409Value = 0;   ///< 409: percent of the target's maximum HP
    int16_t seid422Value = 0;   ///< 422: percent of the own maximum HP
    int16_t seid492Value = 0;   ///< 492: percent of the target's maximum HP, by ability
    int16_t seid427Id = 0;      ///< 427: id; bonus against a target in a state
    int32_t seid427Value = 0;   ///< 427: summed percent
    int16_t seid428Value0 = 0;  ///< 428: flat bonus per cell of distance
    int16_t seid428Value1 = 0;  ///< 428: mode
    int16_t seid428Value2 = 0;  ///< 428: free cells
    int16_t seid429Value0 = 0;  ///< 429: percent per cell of distance
    int16_t seid429Value1 = 0;  ///< 429: mode
    int16_t seid429Value2 = 0;  ///< 429: base distance
    int16_t seid430Code = 0;    ///< 430: HP percent at or below which the bonus counts
    int16_t seid430Value = 0;   ///< 430: summed bonus
    int16_t seid431Code = 0;    ///< 431: HP percent at or above which the bonus counts
    int16_t seid431Value = 0;   ///< 431: summed bonus
    int16_t seid368Value = 0;   ///< 368: always kills at once
    int32_t seid373Value = 0;   ///< 373: instant-kill chance
    int32_t seid372Value = 0;   ///< 372: doubling chance
    int16_t seid468Id = 0;      ///< 468: id of the last critical multiplier
    int16_t seid433Value = 0;   ///< 433: ignores the target's cap per hit
    int16_t seid396Id = 0;      ///< 396: id; a light hit costs MP
    int16_t seid117Value = 0;   ///< 117: money per damage

    // What a hit does besides
    int8_t inflictChance932 = 0;   ///< 18, 151, 413: confusion
    int8_t inflictChance933 = 0;   ///< 19, 152, 413: poison
    int8_t inflictChance934 = 0;   ///< 20, 153, 413: paralysis
    int8_t inflictChance935 = 0;   ///< 21, 154, 413: spell seal
    int8_t inflictChance937 = 0;   ///< 491: heal reversal
    int16_t inflictChance931 = 0;  ///< 150: blindness
    int16_t inflictChance936 = 0;  ///< 155: coma
    int16_t inflictChance951 = 0;  ///< 157: lowers power
    int16_t inflictChance952 = 0;  ///< 158: lowers intelligence
    int16_t inflictChance953 = 0;  ///< 159: lowers defence
    int16_t inflictChance954 = 0;  ///< 160: lowers explosion
    int16_t inflictChance955 = 0;  ///< 161: lowers fortune
    int16_t inflictChance956 = 0;  ///< 162: lowers movement
    int32_t seid156Value = 0;      ///< 156: one random state of the first n
    int16_t seid163Value = 0;      ///< 163: lowers n random abilities
    int32_t seid375Value = 0;      ///< 375: weakness percent put on the target
    int16_t seid395Value = 0;      ///< 395: dooming strike
    int32_t seid112Value = 0;      ///< 112, 520: HP drain percent of attacks
    int32_t seid520Value = 0;      ///< 520: HP drain percent of skills
    int32_t seid550Value = 0;      ///< 550: HP drain percent against the other camp
    int32_t seid386Value = 0;      ///< 386: MP drain percent
    int16_t seid477Id = 0;         ///< 477: id of the MP burn
    int16_t seid478Id = 0;         ///< 478: id of the MP regain
    int16_t seid447Id = 0;         ///< 447: id of the regain on a kill
    int16_t seid387Id = 0;         ///< 387: id; wears the target's equipment

    // Casting
    int8_t seid30Value = 0;     ///< 30: damage percent of skills of type 0
    int8_t seid31Value = 0;     ///< 31: damage percent of skills of type 2
    int32_t seid32Value = 0;    ///< 32, 135: MP cost percent, 0 for none
    int8_t seid33Value = 0;     ///< 33: has extra skills, see `extraSkillSeids`
    int8_t seid34Value = 0;     ///< 34, 273: skill mimicry
    int8_t seid35Value = 0;     ///< 35: skill hit bonus
    int16_t seid362Value = 0;   ///< 362: skills always hit
    int16_t seid46Value = 0;    ///< 46: healer
    int32_t seid131Value = 0;   ///< 131: casts in any weather
    int32_t seid132Value = 0;   ///< 132: casts on any land
    int32_t seid133Value = 0;   ///< 133: repeat-cast percent
    int32_t seid134Value = 0;   ///< 134: skill damage factor (cast bonus A)
    int32_t seid500Value = 0;   ///< 500: skill damage boost (cast bonus B)
    int32_t seid528Id = 0;      ///< 528: id of the skill pursuit (sweep cast)
    int32_t seid528Value0 = 0;  ///< 528: summed first numbers
    int32_t seid528Value1 = 0;  ///< 528: largest second number
    int16_t seid306Value = 0;   ///< 306: effects grant skills, see `seidSkillSlots`
    int16_t seid303Id = 0;      ///< 303: id; see `skillReinforce`
    int16_t seid304Id = 0;      ///< 304: id; see `skillWeaken`
    int16_t seid311Value = 0;   ///< 311: see `skillAssistHit`
    int16_t seid312Value = 0;   ///< 312: see `skillAssistDefence`
    int16_t seid371Value = 0;   ///< 371: see `skillMustDefence`

    // Damage taken
    int8_t seid37Value = 0;             ///< 37: skill evasion
    int8_t seid42Value = 0;             ///< 42: skill damage cut
    int8_t seid44Value = 0;             ///< 44: damage cut against ranged attackers
    int8_t seid43Value = 0;             ///< 43: MP absorbs damage
    int16_t seid185Value = 0;           ///< 185: mana shield ratio
    int16_t seid412Value = 0;           ///< 412: MP guard amount
    int32_t seid184Value = 0;           ///< 184: money paid per HP
    int16_t seid302Id = 0;              ///< 302: id of the guard against a job type
    int32_t seid302Value = 0;           ///< 302: its percent
    int16_t seid456Id = 0;              ///< 456: id; further job-type guards
    int16_t seid457Id = 0;              ///< 457: id
    int16_t seid458Id = 0;              ///< 458: id
    int16_t seid410Value = 0;           ///< 410: cap per hit, percent of maximum HP
    int16_t seid443Id = 0;              ///< 443: id of the charge damage cut
    int16_t seid461Id = 0;              ///< 461: id of the damage reduction
    int32_t seid489Value1A = 0;         ///< 489: cut per cell of distance, attacks
    int32_t seid489Value2A = 0;         ///< 489: its cap
    int32_t seid489Value1B = 0;         ///< 489: cut per cell of distance, skills
    int32_t seid489Value2B = 0;         ///< 489: its cap
    int32_t seid490Value1A = 0;         ///< 490: cut per cell the attacker moved, attacks
    int32_t seid490Value2A = 0;         ///< 490: its cap
    int32_t seid490Value1B = 0;         ///< 490: cut per cell the attacker moved, skills
    int32_t seid490Value2B = 0;         ///< 490: its cap
    int16_t seid469Id = 0;              ///< 469: id; immune to instant kills
    int16_t seid470Id = 0;              ///< 470: id; immune to critical multipliers
    int16_t abilityDebuffImmunity = 0;  ///< 186: ability code, 959 for all
    int16_t stateImmunity = 0;          ///< 187: state code, 939 for all
    int32_t seid376Value = 0;           ///< 376: last stand (revive)
    int16_t seid445Value = -1;          ///< 445: undying period (revival count)

    // Answers to being hit
    int32_t seid183Id = 0;      ///< 183: id of the reflection
    int32_t seid183Value = 0;   ///< 183: summed percent
    int32_t seid484Id = 0;      ///< 484: id of the skill reflection
    int32_t seid484Value0 = 0;  ///< 484: the skill, 999 for any
    int32_t seid484Value1 = 0;  ///< 484: summed percent
    int16_t seid380Value = 0;   ///< 380: bounces 1 states, 2 lowerings, 3 both
    int16_t seid383Id = 0;      ///< 383: id of the counted-attack effect
    int16_t seid388Id = 0;      ///< 388: id; wears the attacker's equipment
    int16_t seid466Id = 0;      ///< 466: id of revenge kind 1
    int16_t seid467Id = 0;      ///< 467: id of revenge kind 2
    uint8_t seid45Value = 0;    ///< 45: item id + 1 used when hurt, not taken from the stock
    int32_t seid274Value = 0;   ///< 274: item id + 1 used when hurt, from the stock
    int16_t seid390Value = 0;   ///< 390: item id + 1 that replaces either
    int16_t seid370Value = 0;   ///< 370: item id of the power pill
};

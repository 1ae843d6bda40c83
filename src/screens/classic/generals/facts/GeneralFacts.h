#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HistoryActor;
class ImageSlots;
struct SkillAttr;

/// What every view of a general says about it. `index` is an `AbilityIndex`.
namespace generalFacts {

std::string name(const HistoryActor& general);
std::string sideLabel(const HistoryActor& general);
std::string facePicture(const HistoryActor& general);
int experienceNeeded(const HistoryActor& general);
/// The next or the previous general of the same side; null for none.
HistoryActor* neighbour(const HistoryActor& general, bool next);

/// The names of the states and buffs in force.
std::vector<std::string> states(const HistoryActor& general);
/// All of them in one text, or "normal".
std::string statesText(const HistoryActor& general);

int shownBaseAbility(const HistoryActor& general, int index);
int movement(const HistoryActor& general);
/// Such as "6" or "6-2".
std::string movementWithBuff(const HistoryActor& general);

/// A real ability under its buff and the plague.
struct AbilityRow {
    enum Change { kPlain, kRaised, kLowered };

    AbilityRow(const HistoryActor& general, int index, int64_t value);

    Change change = kPlain;
    int buff;
    int64_t shown;      ///< With the buff, but without the plague.
    int64_t bar;        ///< The part of the bar that is in force either way.
    int64_t extra = 0;  ///< What was gained or lost.
    int maximum;
};

/// A job's growth grade, and in parentheses the general's own where that differs.
struct GradeTexts {
    std::string nominal, own;
};
GradeTexts gradeTexts(int nominal, int own);
/// The hand-drawn dialog leaves the special effects out.
GradeTexts growthGrade(const HistoryActor& general, int index, bool withEffects);

/// The kind of the first weapon or armour (`GoodAttr::Kind`) that the general's job may wear; empty for none.
std::string wearableKind(const HistoryActor& general, int kind, bool plainItemsOnly);

/// Fills the general's empty slots with walking sheets, each missing form standing in by its nearest. Gives the address
/// of the sheet tried last, such as "UnitS/12_1".
std::string loadUnitSheets(ImageSlots& slots, const HistoryActor& general);

std::string strategyIcon(const SkillAttr& skill);
/// Empty for an unknown kind of target.
std::string strategyTarget(const SkillAttr& skill);
std::string hitAreaPicture(int row);
std::string effectAreaPicture(int row);

}  // namespace generalFacts

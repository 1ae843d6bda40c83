/*
 * Works out by how many percent one class hurts another, from the rows of `dicJobPk`. A row names
 * either two classes, stored as id + 1, or job types, stored as they are. The row for the exact
 * pair sets the starting percentage, and the rows for the job types then multiply it one after
 * another.
 */
#include "battle/ai/outcome/Calculators.h"
#include "battle/ai/outcome/Rules.h"

#include <algorithm>

namespace {

/// A run of codes, both ends included.
struct CodeRange {
    // For the ranges below, 928 is held while 929 to 940 fall in the gap.
    int first, last;
    bool holds(int code) const { return code >= first && code <= last; }
};

/// The job types that the newer classes brought.
constexpr CodeRange kNewJobTypes[] = {{925, 928}, {941, 949}};

const NumberList& jobTypesOf(int classId) {
    // Static, so that the reference returned for an unknown class stays valid.
    static const NumberList kNone;
    const OccupationType* jobClass =
        qvData->dicJobClass.findIf([=](const OccupationType& row) { return row.cid == classId; });
    return jobClass ? jobClass->jobTypes : kNone;
}

/// A row counts once for each time the defender's class lists its type.
void applyAgainstTypes(int& percent, const JobPK& row, const NumberList& defenderTypes) {
    for (const int type : defenderTypes)
        if (row.cidpk == type) percent = row.hart * percent / 100;
}

}  // namespace

std::vector<int> getExJobType(int classId) {
    return jobTypesOf(classId).rows();
}

int GetJobPKHartnum(int attackerClassId, int defenderClassId) {
    int percent = 100;
    for (const JobPK& row : qvData->dicJobPk)
        if (row.cidpk == defenderClassId + 1 && row.cid == attackerClassId + 1) percent = row.hart;

    const NumberList& attackerTypes = jobTypesOf(attackerClassId);
    const NumberList& defenderTypes = jobTypesOf(defenderClassId);
    for (const JobPK& row : qvData->dicJobPk)
        for (const int type : attackerTypes)
            if (row.cid == type) applyAgainstTypes(percent, row, defenderTypes);
    return percent;
}

int GetJobPKHartnum(int attacker, int defenderClassId, bool rawKey) {
    // A skill type is looked up as it is, a class by its id + 1.
    const int key = rawKey ? attacker : attacker + 1;
    int exact = 100, wildcard = 100;
    for (const JobPK& row : qvData->dicJobPk) {
        if (row.cidpk != defenderClassId + 1) continue;
        if (row.cid == key)
            exact = row.hart;
        else if (rawKey && row.cid == outcome::kAnySkillType)
            wildcard = row.hart;
    }

    // Both rows apply together: 120 for the skill type itself and 50 for any skill type give 60.
    int percent = exact * wildcard / 100;
    const NumberList& defenderTypes = jobTypesOf(defenderClassId);
    for (const JobPK& row : qvData->dicJobPk)
        if (row.cid == key) applyAgainstTypes(percent, row, defenderTypes);
    return percent;
}

bool isInNewJobType(int jobType) {
    return std::ranges::any_of(kNewJobTypes, [=](CodeRange range) { return range.holds(jobType); });
}

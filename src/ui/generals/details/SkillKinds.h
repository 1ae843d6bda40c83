#pragma once

#include <vector>

class HistoryActor;
struct Seid;
struct SkillAttr;

/// What the skill tab of the older details screen lists of a general, source by source: an entry that two sources
/// give stands twice.
namespace skillKinds {

enum Kind { kTalents, kTroopSkills, kMagic, kChanges };
constexpr int kKinds = kChanges + 1;

/// Its own effects (or its row's), the interim ones it is told of, the learnt and the consumed ones, those of its
/// skins and of the codex. Refreshes the owned skins.
std::vector<const Seid*> talents(HistoryActor& general);
/// Those of its job.
std::vector<Seid> troopSkills(const HistoryActor& general);
/// Strategies for `kMagic`, treasure strategies for `kChanges`; nothing for another kind.
std::vector<const SkillAttr*> skills(HistoryActor& general, int kind);

}  // namespace skillKinds

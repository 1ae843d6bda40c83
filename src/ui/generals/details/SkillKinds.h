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

/// Where a screen shows the effects of the special-skill books that a general has read.
enum class Books { AmongTalents, Apart };
/// Where a screen lets an effect that replaces strategies change the strategy list.
enum class Replacements { Followed, Ignored };

/// Its own effects (or its row's), the interim ones it is told of, the learnt and (among talents) the consumed
/// ones, those of its skins and of the codex. Refreshes the owned skins.
std::vector<const Seid*> talents(HistoryActor& general, Books books = Books::AmongTalents);
/// The effects of the special-skill books that it has read, slot by slot.
std::vector<const Seid*> books(const HistoryActor& general);
/// Those of its job.
std::vector<Seid> troopSkills(const HistoryActor& general);
/// Strategies for `kMagic`, treasure strategies for `kChanges`; nothing for another kind.
std::vector<const SkillAttr*> skills(HistoryActor& general, int kind,
                                     Replacements replacements = Replacements::Followed);

}  // namespace skillKinds

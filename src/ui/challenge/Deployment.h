#pragma once

#include <json/value.h>

#include <vector>

#include "screens/classic/sortie/SortieRoster.h"
#include "ui/generals/details/HeroFilter.h"

class HistoryActor;

namespace challenge {

/// Who goes into a challenge stage: the rules of the stage record ("fight_limit", "fix_hid", "avoid_hid", "seatList")
/// over the army. The fixed generals lead the party, then the chosen ones in the order of choosing. Every general,
/// the lead general of row 0 too, is a general: nobody's id stands for an empty seat.
class Deployment {
public:
    using Generals = SortieRoster::Generals;
    static constexpr int kMostSeats = 16;

    Deployment() : roster_({}, {}, 0, 0) {}
    /// `earlier` is a choice that a rebuild keeps, such as one made before the filter changed.
    Deployment(const Json::Value& stage, int stageIndex, const HeroFilter& filter, const Generals& earlier = {});

    /// The seats that the stage's seat conditions add.
    static int updateSeatList(const Json::Value& seatList);

    const Generals& availableHeroes() const { return available_; }
    const Generals& listedHeroes() const { return listed_; }
    const Generals& fixedHeroes() const { return roster_.forced(); }
    Generals selectedHeroes() const;
    int fixedCount() const { return static_cast<int>(fixedHeroes().size()); }
    int selectedCount() const { return roster_.partySize() - fixedCount(); }
    int deployedCount() const { return roster_.partySize(); }
    int fightLimit() const { return roster_.maxCount; }
    int minFightCount() const { return roster_.minCount; }
    int extraSeatNum() const { return extraSeats_; }
    bool isFull() const { return deployedCount() >= fightLimit(); }
    bool canStart() const { return roster_.canStart(); }

    bool isFixed(const HistoryActor* general) const { return roster_.isForced(general); }
    bool isChosen(const HistoryActor* general) const { return roster_.isChosen(general); }
    /// Not yet allowed at this point of the story.
    bool isLocked(const HistoryActor* general) const { return roster_.isBarred(general); }
    /// Chooses or lets off, with the sound. False for a fixed or locked general, or a full deployment.
    bool toggle(HistoryActor* general) { return roster_.toggle(general); }

    /// The party's battle value per seat: empty seats lower it.
    int getPjBattleValueState() const { return roster_.getPjBattleValueState(); }
    /// What the stage table asks for.
    int needBattleValue() const;
    SortieRoster::Strength getBattleValueState() const { return roster_.strengthAgainst(needBattleValue()); }

    const SortieRoster& roster() const { return roster_; }

private:
    SortieRoster roster_;
    Generals available_, listed_;
    int stageIndex_ = -1;
    int extraSeats_ = 0;
};

}  // namespace challenge

#pragma once

#include <algorithm>
#include <vector>

#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"

/// A new game of the sample, with helpers to invent special effects and hand them out.
class GeneralWorld : public support::SampleWorld {
protected:
    GeneralWorld() { history->InitHistory(); }

    /// An own general without equipment or effects, with the abilities of its level.
    static HistoryActor& plain(int id = support::sample::kAren, Side side = Side::Own) {
        HistoryActor& general = *history->actor(id);
        qvData->dicHero.find(id)->seid.clear();
        qvData->dicJob.find(general.jobId)->seid.clear();
        qvData->dicJob.find(general.jobId)->spid.clear();
        general.spids.clear();
        general.side = general.colorSide = side;
        for (HistoryGood* item : {&general.weapon, &general.coat, &general.assist}) item->SetGoodID(-1);
        general.UpdataGoodEffect(1);
        general.InitAbility(false);
        return general;
    }

    /// Adds a row to the special-effect table and returns its id.
    int16_t effect(Effect type, std::vector<int> numbers = {}) {
        Seid& row = qvData->dicSeid[nextEffect];
        row.seid = nextEffect;
        row.type = static_cast<int16_t>(type);
        row.special_effe = std::move(numbers);
        return nextEffect++;
    }

    /// Makes these the general's learnt effects.
    static void give(HistoryActor& general, std::vector<int16_t> seids) {
        general.learnedSeids = std::move(seids);
        general.UpdataGoodEffect(1);
    }

    int16_t nextEffect = 9000;
};

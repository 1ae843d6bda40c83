#include <gmock/gmock.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"
#include "ui/generals/details/SkillKinds.h"

namespace {

using namespace support::sample;

/// Aren's row of the general table holds this one.
constexpr int kBanner = 16;
constexpr int kMight = 1, kInsight = 4, kStout = 5;
constexpr int kHandedOver = 9999;

class SkillKinds : public support::SampleWorld {
protected:
    void SetUp() override {
        history->InitHistory();
        history->DealActorJoin(kAren, 5, false);
    }

    static HistoryActor& aren() { return *history->actor(kAren); }
    static std::vector<int> talentIds() {
        std::vector<int> ids;
        for (const Seid* seid : skillKinds::talents(aren())) ids.push_back(seid->seid);
        return ids;
    }
};

// Source by source: the own list in place of the row's, the interim effects the player is told of, the learnt ones up
// to the first 0, the consumed ones and the codex's; an effect from two sources stands twice.
TEST_F(SkillKinds, ListsTalentsSourceBySourceWithTheirRepeats) {
    EXPECT_THAT(talentIds(), testing::ElementsAre(kBanner));

    aren().ownSeids = {kMight};
    aren().interimSeids = {kInsight, kStout};
    aren().interimSeidRounds = {3, kHandedOver};
    aren().learnedSeids = {kStout, 0, kInsight};
    aren().seidList = {kMight, 0};
    qvData->illustrateTalentAdds = {{kInsight, kInsight}};
    EXPECT_THAT(talentIds(), testing::ElementsAre(kMight, kInsight, kStout, kMight, kInsight));

    modConst->OPEN_SEID_BUTTON = 0;
    EXPECT_TRUE(skillKinds::talents(aren()).empty());
}

TEST_F(SkillKinds, OnlyStrategiesAndTreasuresHaveSkillLists) {
    EXPECT_TRUE(skillKinds::skills(aren(), skillKinds::kTalents).empty());
    EXPECT_TRUE(skillKinds::skills(aren(), skillKinds::kTroopSkills).empty());
    HistoryActor& maeli = *history->actor(kMaeli);
    history->DealActorJoin(kMaeli, 30, false);
    EXPECT_FALSE(skillKinds::skills(maeli, skillKinds::kMagic).empty());
}

}  // namespace

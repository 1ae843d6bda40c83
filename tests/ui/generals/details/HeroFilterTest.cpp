/*
 * Checks the order and the membership of the list that sortCharactor returns for a filter. The
 * fixture joins four generals at the same level; one test then sets levels and values apart to
 * reach each tie-break, and the other edits the general table to show that its rows decide who is
 * listed.
 */
#include <gmock/gmock.h>

#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"
#include "ui/generals/details/HeroFilter.h"

namespace {

using namespace support::sample;

class HeroOrder : public support::SampleWorld {
protected:
    void SetUp() override {
        history->InitHistory();
        for (const int general : {kAren, kBrisa, kCorwen, kIlvane}) history->DealActorJoin(general, 5, false);
    }

    static HistoryActor* general(int id) { return history->actor(id); }
    static std::vector<int> ids(const std::vector<HistoryActor*>& listed) {
        std::vector<int> found;
        for (const HistoryActor* general : listed) found.push_back(general->actorId);
        return found;
    }
};

// The level decides first; equal levels fall to the smaller sum of the five values, and equal sums to the smaller id
// whichever the direction.
TEST_F(HeroOrder, SortsByKeyThenTheOtherWayByLevelAndSumThenById) {
    general(kAren)->SetActorLv(9);
    for (const int id : {kBrisa, kCorwen, kIlvane}) {
        HistoryActor& tied = *general(id);
        tied.SetActorLv(3);
        // The same id in all three slots keeps gear from setting the tied generals apart.
        for (HistoryGood* item : {&tied.weapon, &tied.coat, &tied.assist}) item->SetGoodID(-1);
        tied.SetCurpower(20);
        tied.SetCurIntellegence(20);
        tied.SetCurDefence(20);
        tied.SetCurExplosion(20);
        tied.SetCurFortune(20);
        tied.UpdataGoodEffect(1);
    }
    // Only Ilvane's sum rises, so he comes last of the three from high to low and first from low
    // to high, while Brisa stays ahead of Corwen both ways.
    general(kIlvane)->SetCurpower(-1, 50);
    ASSERT_EQ(general(kBrisa)->getDefenceValue(), general(kCorwen)->getDefenceValue());

    EXPECT_THAT(ids(sortCharactor({})), testing::ElementsAre(kAren, kBrisa, kCorwen, kIlvane));
    EXPECT_THAT(ids(sortCharactor({.direction = HeroFilter::kLowToHigh})),
                testing::ElementsAre(kIlvane, kBrisa, kCorwen, kAren));
    // Only these two are compared, since the setup does not fix how Aren's attack stands to
    // theirs.
    const std::vector<int> byAttack = ids(sortCharactor({.key = HeroFilter::kAttack}));
    EXPECT_LT(std::ranges::find(byAttack, kIlvane), std::ranges::find(byAttack, kBrisa));
}

TEST_F(HeroOrder, ListsAGeneralOncePerRowOfHisNation) {
    EXPECT_TRUE(sortCharactor({.nation = 2}).empty());
    EXPECT_EQ(sortCharactor({.nation = 1}).size(), 4u);
    // A second row with Brisa's id lists her twice.
    qvData->dicHeroInfo.push_back(qvData->dicHeroInfo[kBrisa]);
    HeroInfo elsewhere = qvData->dicHeroInfo[kCorwen];
    // No joined general has this id, so Corwen drops out though his row keeps its place: four,
    // plus one, less one.
    elsewhere.hid = 99;
    qvData->dicHeroInfo.set(kCorwen, elsewhere);
    EXPECT_THAT(ids(sortCharactor({})), testing::UnorderedElementsAre(kAren, kBrisa, kBrisa, kIlvane));
}

}  // namespace

/*
 * Checks which generals the battle AI expects an attack or a skill to hit, in what order and with
 * what loss, and which cells it lists as targets. The fixture sets up one small field for each
 * test; the tests then change effects, skill fields or states on it and ask the AI again. Such
 * changes stay in force until the test ends or sets them back, so the steps within a test depend
 * on their order. The later tests go on from the candidates to the action chosen from them, and to
 * the chance formula under different mod constants.
 */
#include <gmock/gmock.h>

#include "data/codes/SkillKind.h"
#include "support/BattleWorld.h"

using namespace support::sample;
using testing::ElementsAre;

namespace {

/// Aren at the left end of a row; alike raiders at 1, 2 and 4 of it, and one below the first.
class Candidates : public support::BattleWorld {
protected:
    // The values are stored as plain numbers in seid26Value and mpid, so the order of the names
    // matters: kOneCell is 0 and kWholeMap is 4.
    enum Area { kOneCell, kCross, kSquare, kLine, kWholeMap };

    Candidates() {
        field(8, 3);
        aren = &place(kAren, Side::Own, 0, 1);
        place(kRaider, Side::Enemy, 1, 1);
        place(kRaider + 1, Side::Enemy, 2, 1);
        place(kRaider + 2, Side::Enemy, 4, 1);
        place(kGrask, Side::Enemy, 1, 2);
        teach(*aren, {kGale});
        select(*aren);
    }

    // Order and repeats are kept: a general hit twice is listed twice, which the tests of split
    // blows, chains and random hits rely on.
    static std::vector<int> victims(const ActionGain& gain) {
        std::vector<int> ids;
        for (const ActionSingleGain& outcome : gain.gains) ids.push_back(outcome.general->actorId);
        return ids;
    }

    BattleAI::GainPtr attack() { return ai.GetAttackGain(0, 1, 1, 1, nullptr, false); }
    // The cast is made from Aren's cell (0, 1) and aimed along his own row, so only the column
    // varies.
    BattleAI::GainPtr cast(int x = 1) { return ai.GetSkillGain(skill(kGale), 0, 1, x, 1); }

    HistoryActor* aren;
    static constexpr int kFirst = kRaider, kSecond = kRaider + 1, kFar = kRaider + 2, kBelow = kGrask;
};

TEST_F(Candidates, AttackShapes) {
    const int64_t whole = attack()->gains[0].hpChange;
    // A loss is a negative hpChange. It must be at least 2 points here, since the shares of a blow
    // of 0 or 1 would round to 0 and the sums at the end would show nothing.
    ASSERT_LT(whole, -1);
    EXPECT_THAT(victims(*attack()), ElementsAre(kFirst));

    aren->effects.seid417Value = 1;
    EXPECT_THAT(victims(*attack()), ElementsAre(kFirst, kBelow));

    aren->effects.seid26Value = kLine;
    const auto line = attack();
    EXPECT_THAT(victims(*line), ElementsAre(kFirst, kSecond));

    aren->effects.seid26Value = kCross;
    const auto cross = attack();
    ASSERT_THAT(victims(*cross), ElementsAre(kFirst, kSecond, kBelow));
    // The main damage is the loss of the aimed enemy alone, with its sign turned; the others'
    // losses are not added. The next check takes the line's full blow on the second raider as the
    // measure for the cross, which deals 80 percent of it.
    EXPECT_EQ(cross->mainDamage, -whole);
    EXPECT_EQ(cross->gains[1].hpChange, line->gains[1].hpChange * 80 / 100);

    aren->effects.seid26Value = kOneCell;
    aren->effects.seid518Id = addEffect(518, {0, 50, 1, 30, 2, 99});
    const auto pieces = attack();
    ASSERT_THAT(victims(*pieces), ElementsAre(kFirst, kFirst));
    // Each piece is rounded by itself before they are added: for a blow of 45 they are 22 and 13,
    // together 35, where 80 percent at once would be 36.
    EXPECT_EQ(pieces->mainDamage, -(whole * 50 / 100 + whole * 30 / 100));
}

TEST_F(Candidates, SkillShapes) {
    struct Case {
        int kind, area, aimedX;
        std::vector<int> hit;
    };
    // Each case starts again from this copy, so that the kind and area of one do not carry over
    // into the next.
    const SkillAttr plain = *skill(kGale);
    // The order of the victims is compared too: the whole map is read column by column, so the
    // enemy at (1, 2) comes before the raider at (2, 1), while the cross names them the other way
    // round. A line aimed at the empty column 3 still reaches the raider at 4.
    for (const Case& c : {Case{0, kCross, 1, {kFirst, kSecond, kBelow}},
                          {0, kLine, 3, {kFar}},
                          {0, kWholeMap, 1, {kFirst, kBelow, kSecond, kFar}},
                          {SkillKind::PiercingLine, kOneCell, 1, {kFirst, kSecond}},
                          {SkillKind::PiercingLine, kOneCell, 3, {}},
                          {SkillKind::StraightPush, kOneCell, 5, {kFirst, kSecond, kFar}},
                          {SkillKind::RandomTargets, kCross, 4, {kFar}}}) {
        *skill(kGale) = plain;
        skill(kGale)->seid = c.kind;
        skill(kGale)->mpid = c.area;
        EXPECT_EQ(victims(*cast(c.aimedX)), c.hit) << "kind " << c.kind << ", area " << c.area;
    }
}

TEST_F(Candidates, ChainsAndRandomHitsLeaveTheFallenAlone) {
    history->actor(kFirst)->SetCurHp(1);
    SkillAttr& gale = *skill(kGale);
    gale.seid = SkillKind::RandomTargets;
    gale.mpid = kCross;
    gale.seid_mark_num = 30;
    const std::vector<int> picks = victims(*cast());
    EXPECT_EQ(picks.size(), 30u);
    // With 1 hit point left the first raider falls to its first hit, so it may be picked only once
    // in the 30.
    EXPECT_EQ(std::ranges::count(picks, kFirst), 1);

    gale.seid = SkillKind::Chain;
    gale.hurt_num = 3;
    // The hit points let this enemy outlast the chain, which returns to it for the third hit
    // because the first raider has fallen. Once it is moved away to column 7, the chain ends after
    // one hit.
    history->actor(kBelow)->SetCurHp(10000);
    EXPECT_THAT(victims(*cast()), ElementsAre(kFirst, kBelow, kBelow));
    history->actor(kBelow)->x = 7;
    EXPECT_THAT(victims(*cast()), ElementsAre(kFirst));
}

TEST_F(Candidates, LandLimitsASkillUnlessTheCasterIgnoresIt) {
    SkillAttr* torrent = skill(2);
    // The victim is still listed where the land forbids the skill, but marked as such; with the
    // effect given, the same cast shows a loss.
    EXPECT_EQ(ai.GetSkillGain(torrent, 0, 1, 1, 1)->gains[0].cannotUseHere, 1);
    give(*aren, Effect::IgnoreLandLimit, {1});
    EXPECT_LT(ai.GetSkillGain(torrent, 0, 1, 1, 1)->gains[0].hpChange, 0);
}

TEST_F(Candidates, ListsOfOneCell) {
    const auto aimedAt = [&] {
        std::vector<DPoint> cells;
        for (const auto& gain : ai.gainList) cells.push_back(gain->targetCell);
        return cells;
    };
    // Each call replaces the list: the attack's targets are gone once the skill's are generated.
    ai.GenerateAttackGainList(0);
    ASSERT_THAT(aimedAt(), ElementsAre(DPoint(1, 1), DPoint(1, 2)));
    EXPECT_EQ(ai.gainList[0]->counterPossible, 1);
    history->actor(kFirst)->states.state932 = -1;
    ai.GenerateAttackGainList(0);
    EXPECT_EQ(ai.gainList[0]->counterPossible, 0);

    place(kBrisa, Side::Own, 0, 0);
    ai.GenerateSkillGainList(skill(kMend), 0);
    // The caster's own cell (0, 1) is a target for the healing skill and for the item, next to the
    // friend's.
    EXPECT_THAT(aimedAt(), ElementsAre(DPoint(0, 0), DPoint(0, 1)));
    ai.GenerateGoodGainList(qvData->dicItem.find(kHerb), 0);
    EXPECT_THAT(aimedAt(), ElementsAre(DPoint(0, 0), DPoint(0, 1)));

    skill(kGale)->atkid = 7;
    // The raider at (2, 1) stands on the cell set in the fog map and the one at (4, 1) carries
    // seid378Value; neither may be listed.
    history->fog_map.set(2, 1, 1);
    history->actor(kFar)->effects.seid378Value = 1;
    ai.GenerateSkillGainList(skill(kGale), 0);
    EXPECT_THAT(aimedAt(), ElementsAre(DPoint(1, 1), DPoint(1, 2)));
}

TEST_F(Candidates, FollowUpsAreArmedByTheChosenActionOnly) {
    skill(kGale)->seid = SkillKind::Effect130;
    ai.GenerateMostGain();
    ai.GenerateSkillGainList(skill(kGale), 0);
    // Listing a candidate must leave the follow-up unset; only GenerateSkillType, called once the
    // candidate has become curGain, sets it.
    EXPECT_EQ(ai.attackAfterSkill, 0);

    aren->effects.seid133Value = 50;
    ai.curGain = std::move(ai.gainList.front());
    ai.GenerateSkillType(skill(kGale));
    EXPECT_EQ(ai.attackAfterSkill, 1);
    EXPECT_EQ(ai.repeatCast, 1);

    aren->effects.seid47Value = aren->effects.seid23Value = 100;
    ai.curGain = attack();
    ai.curGain->counterPossible = 1;
    ai.GenerateAttackType();
    EXPECT_EQ(ai.doubleAttack, 1);
    EXPECT_EQ(ai.counterStrikeBackActor, aren);
}

TEST_F(Candidates, ChanceCurve) {
    // The function is static and takes its mode from the shared mod constants, so each expectation
    // holds only for the values set above it: 25 against 10 gives 20 first and 60 later.
    modConst->DEADLY_AI = 0;
    EXPECT_EQ(BattleAI::CalculateProbability(25, 10), 20);
    EXPECT_EQ(BattleAI::CalculateProbability(1, 0), 100);
    modConst->DEADLY_AI = modConst->BATTLE_INFO_STYLE = 1;
    EXPECT_EQ(BattleAI::CalculateProbability(25, 10), 60);
    EXPECT_EQ(BattleAI::CalculateProbability(15, 10, 150), 100);
    EXPECT_EQ(BattleAI::CalculateProbability(15, 10, 100), 0);
    modConst->EDITION_EARLY_STRIKES = 1;
    EXPECT_EQ(BattleAI::CalculateProbability(15, 10), 19);
}

}  // namespace

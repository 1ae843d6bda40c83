/*
 * Checks how a general's lasting numbers come about: from the hero table, from levels and
 * promotion, from default equipment and from game variables. Setters and single formulas are tried
 * alone, while the larger tests change the tables or the shared history and then have the general
 * computed anew. A changed variable shows in the abilities after InitAbility has run again, so the
 * tests call it after each change.
 */
#include <tuple>

#include "state/general/GeneralWorld.h"

using namespace support::sample;
using GeneralGrowth = GeneralWorld;

TEST_F(GeneralGrowth, SettersStoreOrAdd) {
    HistoryActor general;
    general.SetBasepower(10, 5);
    // A first argument of -1 means add: 10 - 15 = -5. In the call before, the first argument was
    // stored and the 5 ignored.
    general.SetBasepower(-1, -15);
    EXPECT_EQ(general.GetBasePower(false), -5);
    general.SetBaseHp(5'000'000'000);
    general.SetBaseHp(-1, 5'000'000'000);
    EXPECT_EQ(general.GetBaseHp(), 10'000'000'000);

    general.SetGoodsAddPropertyToType(959, 4, 0);
    EXPECT_EQ(general.GetGoodsAddFortune(), 4);
    EXPECT_EQ(general.GetGoodsAddSpeed(), 0);
}

TEST_F(GeneralGrowth, FruitCapsBaseAbilitiesAndHidesExtraPoints) {
    HistoryActor& aren = plain();
    aren.SetBaseDefence(200);
    aren.SetExtraDefence(7);
    modConst->FRUIT_SHOW = 1;
    // The capped value is (42 + 100) / 2 = 71, although 200 is stored; passing false still returns
    // the stored number.
    EXPECT_EQ(aren.GetBaseDefence(true), (84 / 2 + 100) / 2);
    EXPECT_EQ(aren.GetBaseDefence(false), 200);
    EXPECT_EQ(aren.GetExtraDefence(true), 0);
}

TEST_F(GeneralGrowth, InitStartsOverFromTheTable) {
    qvData->dicHero.find(kAren)->stealitem = {1, 2, 3, 4, 5};
    qvData->dicHero.find(kAren)->spid = {1};
    HistoryActor& aren = *history->actor(kAren);
    aren.side = Side::Enemy;
    // This effect would add 500 HP if it outlived init, so the expected 132 proves that it is
    // dropped.
    aren.ownSeids = {effect(Effect::Hp, {500})};
    aren.lasting.seidReplacement = SeidReplacement{};
    aren.init(kAren);
    // The second run must give the same result as one: the special skill is listed once, not
    // twice.
    aren.init(kAren);

    EXPECT_EQ(aren.GetBasePower(false), 41);
    EXPECT_EQ(aren.side, Side::None);
    EXPECT_EQ(aren.weapon.GetGoodID(), kIronSword);
    EXPECT_EQ(aren.coat.GetGoodID(), kLeatherMail);
    EXPECT_EQ(aren.getTotalHP(), 112 + 20) << "only the special skill adds to the table";
    EXPECT_EQ(aren.stealItems, (std::array<int16_t, 3>{1, 2, 3}));
    EXPECT_EQ(aren.spids.size(), 1u);
    EXPECT_FALSE(aren.lasting.seidReplacement);
    EXPECT_FALSE(aren.goodEffectDone);
}

TEST_F(GeneralGrowth, DefaultItemsFollowTheLevel) {
    HistoryActor& aren = plain();
    aren.SetActorLv(17);
    aren.weapon.init(kDawnbrand, 1);
    aren.coat.init(kWardensPlate, 1);
    // With true, the special weapon stays and only its level is adjusted; with false, it gives way
    // to the ordinary sword for level 17.
    aren.SetDefaultGood(7, true);
    EXPECT_EQ(aren.weapon.GetGoodID(), kDawnbrand);
    EXPECT_EQ(aren.weapon.GetGoodLevel(), 5);

    aren.SetDefaultGood(7, false);
    EXPECT_EQ(aren.weapon.GetGoodID(), kIronSword + 1);
    EXPECT_EQ(aren.weapon.GetGoodLevel(), 2);
    EXPECT_EQ(aren.coat.GetGoodID(), kWardensPlate) << "a special coat is never replaced";

    history->special_base_level = 3;
    aren.updateDefaultGoodLevel(3, 8);
    EXPECT_EQ(aren.weapon.GetGoodID(), kIronSword);
    EXPECT_EQ(aren.coat.GetGoodLevel(), 8);
}

TEST_F(GeneralGrowth, TheBaseValueShiftsTheGrowthGrade) {
    qvData->dicGrade = {{1, "C", 1, 30, 0, 10}, {2, "B", 2, 50, 20, 10}, {3, "A", 3, 70, 40, 0}};
    // Grade 2 spans bases 20 to 50: 35 keeps its growth, 55 moves up one grade and 19 moves down
    // one. A base far outside, such as 75 or 5, still shifts by one grade only, and a grade
    // missing from the table grows by 1.
    for (auto [grade, base, growth] :
         {std::tuple{2, 35, 2}, {2, 55, 3}, {2, 75, 3}, {2, 19, 1}, {2, 5, 1}, {3, 10, 2}, {9, 50, 1}}) {
        EXPECT_EQ(HistoryActor::adjustAbility(grade, base), growth) << grade << " " << base;
    }
}

TEST_F(GeneralGrowth, LevellingUpMatchesARecomputationAndLeadsToPromotion) {
    HistoryActor& aren = plain();
    // Experience beyond the cost of the level is carried over: gaining eleven levels takes off
    // that one cost and leaves 50.
    aren.exp = modConst->getLevelExp(ModConst::kGeneralLevel, 3) + 50;
    aren.levelUp(11);
    EXPECT_EQ(aren.exp, 50);
    EXPECT_EQ(aren.GetActorJobGrade(), 0);
    aren.levelUp();
    const auto grown = std::tuple{aren.GetCurPower(), aren.GetCurFortune(), aren.GetBaseHp(), aren.GetBaseMp()};
    // Growth added level by level has to equal the same abilities computed from scratch, or a
    // later recomputation would change the general.
    aren.InitFiveBaseAbility();
    EXPECT_EQ(grown, std::tuple(aren.GetCurPower(), aren.GetCurFortune(), aren.GetBaseHp(), aren.GetBaseMp()));

    EXPECT_EQ(aren.GetActorJobGrade(), 1);
    // Nine steps are far more than the class has, so the job stops at its last one, kFootman + 2.
    aren.pendingJobStep = 9;
    aren.InitAbility(false);
    EXPECT_EQ(aren.jobId, kFootman + 2) << "never beyond its class";

    aren.SetActorLv(history->GetMaxActorLevel());
    aren.levelUp();
    EXPECT_EQ(aren.GetActorLv(), history->GetMaxActorLevel());
    EXPECT_EQ(aren.exp, 0);
}

TEST_F(GeneralGrowth, VariablesStrengthenOnlyTheComputersGenerals) {
    HistoryActor& general = plain(kAren, Side::Enemy);
    const int64_t hp = general.GetBaseHp();
    EXPECT_EQ(hp, 112 + qvData->dicJob[kFootman].hp_up * 2) << "enemies lack the growth of one level";
    const int power = general.GetCurPower(), fortune = general.GetCurFortune();

    // Ten percent raises power by 10 percent but HP by 15. The variable four places on belongs to
    // fortune, where 1000 permille adds the whole value again and doubles it.
    history->var(Var::ComputerCombatPercent) = 10;
    history->var(varNumber(Var::EnemyAbilityPermille) + 4) = 1000;
    general.InitAbility(false);
    EXPECT_EQ(general.GetBaseHp(), hp * 115 / 100);
    EXPECT_EQ(general.GetCurPower(), power * 110 / 100);
    EXPECT_EQ(general.GetCurFortune(), fortune * 2);

    // With a dispatch under way both bonuses are left out, and HP returns to its plain value.
    history->dispatch_value = 1;
    general.InitAbility(false);
    EXPECT_EQ(general.GetBaseHp(), hp);
}

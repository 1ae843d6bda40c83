/*
 * Checks what a rebuild through UpdataGoodEffect(1) makes of the items, suits, buffs, skins and
 * skills of a general. The tests edit rows of qvData or fields of the general, rebuild, and read
 * the totals. Writing a field does not change a total by itself, so a rebuild has to stand between
 * a change and the expectation about it.
 */
#include "battle/BattleControler.h"
#include "state/general/GeneralWorld.h"

using namespace support::sample;
using GeneralRebuild = GeneralWorld;

TEST_F(GeneralRebuild, AWeaponCountsByItsLevelUntilItIsTakenOff) {
    HistoryActor& aren = plain();
    const GoodAttr& sword = qvData->dicItem[kIronSword];
    aren.weapon.init(kIronSword, 3);
    // The second pass starts from the totals of the first. If a rebuild added to them instead of
    // starting over, the sword would count twice.
    for (int run = 0; run < 2; ++run) {
        aren.UpdataGoodEffect(1);
        // Level 1 gives the bare power, so level 3 adds up_val twice.
        EXPECT_EQ(aren.GetGoodsAddPower(), sword.power + 2 * sword.up_val);
    }
    aren.weapon.SetGoodID(-1);
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(aren.GetGoodsAddPower(), 0);
}

TEST_F(GeneralRebuild, LentLevelsLiftAWeaponToItsNextGrade) {
    GoodAttr& sword = *qvData->dicItem.find(kDawnbrand);
    sword.up_2level = {9, 20, 30, 40};
    sword.seid = {effect(Effect::Fortune, {1})};
    // This level bonus belongs to the next grade, so it can count only after the sword has reached
    // that grade by other means.
    sword.mid_seid = {effect(Effect::Fortune, {20}), effect(Effect::EquipmentLevelBonus, {8, 1})};
    HistoryActor& aren = plain();
    aren.ownSeids = {effect(Effect::EquipmentLevelBonus, {3})};

    aren.weapon.init(kDawnbrand, 6);
    aren.UpdataGoodEffect(1);
    // At level 6 the lent levels do not count. The sword stays below the 9 of up_2level and gives
    // the fortune of its first grade, 1.
    EXPECT_EQ(aren.weapon.GetRealLevel(), 6);
    EXPECT_EQ(aren.GetGoodsAddFortune(), 1);

    aren.weapon.init(kDawnbrand, 8);
    aren.UpdataGoodEffect(1);
    // From level 8 the lent 3 make 11, which passes 9. The next grade then adds its own level, for
    // 12, and its fortune of 20 replaces the 1 instead of joining it.
    EXPECT_EQ(aren.weapon.GetRealLevel(), 8 + 3 + 1);
    EXPECT_EQ(aren.GetGoodsAddFortune(), 20);
}

TEST_F(GeneralRebuild, EverySourceCountsByItsOwnRule) {
    HistoryActor& aren = plain();
    const auto power = [&](int amount) { return effect(Effect::Power, {amount}); };
    // So large that a single wrongly counted source spoils the sum. The other amounts are powers
    // of two, so a wrong sum tells which source is missing.
    const int16_t never = power(100000);
    // A 0 ends this list and the next one, so the effect behind it must not count.
    aren.learnedSeids = {power(1), 0, never};
    aren.seidList = {power(2), 0, never};
    aren.interimSeids = {power(4), never};
    // An interim effect counts while it has rounds left: the first has one, the second none.
    aren.interimSeidRounds = {1, 0};
    aren.buffSeidTypes[ACTOR_BUFF::Brand] = power(8);
    // The number beside the effect decides: with -100 it counts, with -2 it does not.
    aren.superConditionSeids = {{power(16), -100}, {never, -2}};
    // Counts once for each of its count, so 2 times 32 gives 64.
    aren.superConditionSeids2[power(32)] = {.state = 0, .count = 2};
    qvData->illustrateTalentAdds[1] = power(128);
    qvData->dicGk.find(history->game_scene)->seid = {power(256)};

    aren.UpdataGoodEffect(1);
    // 1 + 2 + 4 + 8 + 16 + 64 is 95. The player's side adds the talent's 128, but not the 256 of
    // the stage.
    EXPECT_EQ(aren.GetGoodsAddPower(), 95 + 128);
    aren.side = Side::Enemy;
    aren.UpdataGoodEffect(1);
    // As an enemy the same general loses the 128 and gains the 256 of the stage.
    EXPECT_EQ(aren.GetGoodsAddPower(), 95 + 256);
}

TEST_F(GeneralRebuild, ASkinServesItsWearerOrThoseItNames) {
    HeroSkin& skin = qvData->heroSkin.push_back();
    skin.skin = {401, 1};
    skin.seid = {effect(Effect::Power, {5})};
    // Generals are named here by their row plus one.
    skin.usehero = {0, kAren + 1};
    // Skins are numbered from one as well, so the size of the table after push_back names the row
    // just added.
    BattleControler::setOwnDicSkinGoods({static_cast<int16_t>(qvData->heroSkin.size())});
    HistoryActor& aren = plain();
    const auto bonus = [&] {
        aren.UpdataGoodEffect(1);
        return aren.GetGoodsAddPower();
    };

    EXPECT_EQ(bonus(), 0);
    history->actorskin_list = {{kAren, 401, 1}, {kBrisa, 401, 1}};
    EXPECT_EQ(bonus(), 5);
    modConst->SKIN_SEID_FIX = 1;
    // With this constant set, wearing the skin is no longer enough, though both wearers are still
    // listed.
    EXPECT_EQ(bonus(), 0);

    history->actorskin_list.clear();
    modConst->SKIN_LINK_SEID_AND_TYPE = 1;
    skin.type = ActorSkin::kWorksUnworn;
    // Nobody wears the skin now, so the bonus comes from the skin's own type. It is twice the 5 of
    // its effect.
    EXPECT_EQ(bonus(), 10);
    qvData->dicGk.find(history->game_scene)->ban_skin = 1;
    EXPECT_EQ(bonus(), 0);
}

TEST_F(GeneralRebuild, ASpecialSkillWorksWhileItsConditionHolds) {
    constexpr int kRoundAtMost = 6;
    Spid& skill = qvData->dicSpid.push_back();
    skill.cond = kRoundAtMost;
    // The limit for the condition: the skill works up to round 2.
    skill.cond_eff = 2;
    skill.seid = {effect(Effect::Power, {5})};
    HistoryActor& aren = plain();
    aren.learnedSpids = {static_cast<int16_t>(qvData->dicSpid.size())};
    const auto bonusInRound = [&](int round) {
        history->SetCurRound(round);
        aren.UpdataGoodEffect(1);
        return aren.GetGoodsAddPower();
    };

    history->game_state = GameState::Battle;
    EXPECT_EQ(bonusInRound(2), 5);
    EXPECT_EQ(bonusInRound(3), 0);
    skill.check_once = 1;
    // Round 3 still fails the condition, but with check_once the skill that held in round 2 keeps
    // its bonus.
    EXPECT_EQ(bonusInRound(3), 5);
    history->game_state = GameState::Story;
    // Round 1 would meet the condition, so the 0 comes from being outside a battle.
    EXPECT_EQ(bonusInRound(1), 0);
}

TEST_F(GeneralRebuild, ItemMpStaysLockedAfterTheFirstRebuild) {
    HistoryActor& aren = plain();
    // Makes the next rebuild count as the first, the one that settles the MP from items.
    aren.goodEffectDone = false;
    aren.SetCurMp(aren.getTotalMP());
    give(aren, {effect(Effect::Mp, {20})});
    EXPECT_EQ(aren.GetCurMp(), aren.GetBaseMp() + 20);
    give(aren, {});
    // The effect is gone, yet its 20 MP remain.
    EXPECT_EQ(aren.GetGoodsAddMp(), 20);

    modConst->MP_CALC_REFRESH = 0;
    give(aren, {});
    // With the constant at 0 the same empty rebuild drops the 20, and the current MP falls back
    // with it.
    EXPECT_EQ(aren.GetCurMp(), aren.GetBaseMp());
}

TEST_F(GeneralRebuild, NothingOfARemovedEffectLingers) {
    modConst->NEW_FUZHU_GONGJILI = 1;
    modConst->SEID_CAN_SUM = 3;
    HistoryActor& aren = plain();
    const int16_t stack = effect(Effect::CountedKillStack), wounded = effect(Effect::WoundedBonus, {951, 10});
    give(aren, {stack, wounded, effect(Effect::WoundedBonus, {951, 30}), effect(Effect::PowerPercent, {50}),
                effect(Effect::TurnBonusPower, {666, 5, 5})});
    // 50 percent of the 200 passed in.
    EXPECT_EQ(aren.calcGoodsAbility(0, 200), 100);

    // Two effects return and three are gone. Entries left from the first rebuild would show as a
    // longer list or as a bonus without a source.
    give(aren, {stack, wounded});
    EXPECT_EQ(aren.calcGoodsAbility(0, 200), 0);
    EXPECT_EQ(aren.effects.seid566List.size(), 1u);
    EXPECT_EQ(aren.effects.woundedBonusSums.size(), 1u);
    EXPECT_TRUE(aren.effects.turnBonusSeids.empty());
}

TEST_F(GeneralRebuild, GeneralsWhoLimitEachOtherComeToRest) {
    HistoryActor& aren = plain();
    HistoryActor& grask = plain(kGrask, Side::Enemy);
    history->battle_own.add(&aren);
    history->battle_enemy.add(&grask);
    const auto limit = [&](int cap) { return effect(Effect::LimitEnemyAbilities, {951, 953, cap}); };
    grask.learnedSeids = {limit(10), limit(20)};
    // The only rebuild after both have their limits, so it must settle both generals without one
    // setting off the other forever.
    give(aren, {limit(30), limit(40)});

    // The keys are the codes less 951, so 951 and 953 become 0 and 2. Each general gets the
    // other's second, larger cap, and its own caps do not touch it.
    EXPECT_EQ(aren.getLimitConfig(), (HistoryActor::IntMap{{0, 20}, {2, 20}}));
    EXPECT_EQ(grask.getLimitConfig(), (HistoryActor::IntMap{{0, 40}, {2, 40}}));
}

TEST_F(GeneralRebuild, ASuitComesAndGoesWithItsLastPiece) {
    qvData->dicSuiteffect.find(0)->effect_seid = {effect(Effect::Movement, {2})};
    HistoryActor& aren = plain();
    aren.coat.init(kWardensPlate, 1);
    aren.assist.init(kWardensShield, 1);
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(aren.GetGoodsAddSpeed(), 2);
    // The plate alone does not keep the suit, so the movement goes although one piece is still
    // worn.
    aren.assist.SetGoodID(-1);
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(aren.GetGoodsAddSpeed(), 0);
}

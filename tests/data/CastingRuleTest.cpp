/*
 * Checks when a skill may be cast, one limit or skill kind at a time. The fixture puts a caster
 * and an ally into a battle, and each test changes the state, the skill or a general and asks
 * castable() again. Changes add up within a test, so later checks rely on values set by earlier
 * lines.
 */
#include "BareGame.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

class CastingRule : public BareGame {
protected:
    CastingRule() {
        history = &state;
        state.game_state = GameState::Battle;
        // The lists get their capacity before the generals are added, and hold pointers to members
        // of this fixture. The enemy list stays empty, even in tests that turn the caster's side
        // to Enemy.
        for (ActorList* list : {&state.battle_own, &state.battle_friend, &state.battle_enemy}) list->setCapacity(2);
        state.battle_own.add(&caster);
        state.battle_friend.add(&ally);
        caster.actorId = 0;
        ally.actorId = 1;
        ally.side = Side::Friend;
        // One mark for each general, at index 0, stands for the skill under test; 1 means used.
        caster.skillUseMarks = ally.skillUseMarks = {0};
    }
    ~CastingRule() override { history = nullptr; }

    bool castable() const { return skill.BeingAbleToCastSpells(&caster); }

    /// One letter for each weather, from clear to the eclipse.
    std::string byWeather(int limit) {
        // The limit stays set on the skill afterwards, and the loop runs on the state's own air,
        // which ends one past Eclipse.
        skill.skill_limit = limit;
        std::string answers;
        for (state.air = Weather::Clear; state.air <= Weather::Eclipse; ++state.air) answers += castable() ? 'y' : '-';
        return answers;
    }

    History state;
    HistoryActor caster, ally;
    SkillAttr skill;
};

TEST_F(CastingRule, ItIsPaidInMpOrMoney) {
    skill.mp_consume = 15;
    caster.SetCurMp(7);
    EXPECT_FALSE(castable());
    // Half off 15 is 7.5, cut to 7, so the 7 MP at hand are just enough.
    caster.effects.seid32Value = 50;
    EXPECT_TRUE(castable());

    skill.skill_limit = SkillLimit::CostsMoney;
    caster.SetCurMp(0);
    // The same reduced price of 7 is now taken from money, and MP no longer count. An enemy caster
    // needs no money.
    state.SetMoney(6, 0);
    EXPECT_FALSE(castable());
    state.SetMoney(7, 0);
    EXPECT_TRUE(castable());
    state.SetMoney(0, 0);
    caster.side = Side::Enemy;
    EXPECT_TRUE(castable());
}

TEST_F(CastingRule, Weather) {
    // Without seid33Value these four limits refuse the skill in any weather; with it, each has its
    // own set of weathers.
    for (int limit = 2; limit <= 5; ++limit) EXPECT_EQ(byWeather(limit), "------");
    caster.effects.seid33Value = 1;
    const std::pair<int, const char*> cases[] = {{2, "--yyy-"},  {3, "y-----"},  {4, "-y---y"},  {5, "yyyyyy"},
                                                 {6, "yy---y"},  {7, "--yyy-"},  {8, "y-yyy-"},  {9, "-yyyyy"},
                                                 {31, "------"}, {34, "-----y"}, {36, "yyyyy-"}, {38, "------"}};
    for (const auto& [limit, expected] : cases) EXPECT_EQ(byWeather(limit), expected) << limit;
    // This effect lifts the limit's weather condition altogether.
    caster.effects.seid131Value = 1;
    EXPECT_EQ(byWeather(SkillLimit::WeatherSkillInClear), "yyyyyy");
}

TEST_F(CastingRule, TimeOfDay) {
    data.dicTime.push_back().type = 1;
    data.dicTime.push_back().type = TimeElemAttr::kNight;
    // The time is an index into the two records above: 0 is day, 1 is night, and 2 and -1 have no
    // record. Without a record neither day nor night is ruled out. The eclipse, the last letter,
    // counts as night for OnlyByNight but never satisfies OnlyByNaturalNight.
    const struct {
        int16_t time;
        const char *byDay, *byNight, *byNaturalNight;
    } cases[] = {{0, "yyyyy-", "-----y", "------"},
                 {1, "------", "yyyyyy", "yyyyy-"},
                 {2, "yyyyy-", "yyyyyy", "yyyyy-"},
                 {-1, "yyyyy-", "yyyyyy", "yyyyy-"}};
    for (const auto& expected : cases) {
        state.msg_value_a = expected.time;
        EXPECT_EQ(byWeather(SkillLimit::OnlyByDay), expected.byDay) << expected.time;
        EXPECT_EQ(byWeather(SkillLimit::OnlyByNight), expected.byNight) << expected.time;
        EXPECT_EQ(byWeather(SkillLimit::OnlyByNaturalNight), expected.byNaturalNight) << expected.time;
    }
}

TEST_F(CastingRule, OncePerGeneralOrPerCamp) {
    // The ally's use blocks the caster, as Friend shares a camp with the player's own side, but
    // not a caster on the enemy side. OncePerBattle looks at the caster's own mark alone.
    ally.skillUseMarks = {1};
    skill.skill_limit = SkillLimit::OncePerCamp;
    EXPECT_FALSE(castable());
    caster.side = Side::Enemy;
    EXPECT_TRUE(castable());
    skill.skill_limit = SkillLimit::OncePerBattle;
    EXPECT_TRUE(castable());
    caster.skillUseMarks = {1};
    EXPECT_FALSE(castable());
}

TEST_F(CastingRule, FormationsAndConsumables) {
    skill.skill_limit = SkillLimit::NoFormation;
    EXPECT_TRUE(castable());
    // Formation 1 stays in force for the next two limits: FirstFormation refuses it and the limit
    // one higher accepts it.
    state.msg_value_b = 1;
    EXPECT_FALSE(castable());
    skill.skill_limit = SkillLimit::FirstFormation;
    EXPECT_FALSE(castable());
    skill.skill_limit = SkillLimit::FirstFormation + 1;
    EXPECT_TRUE(castable());
    skill.skill_limit = SkillLimit::NeedsConsumable;
    // A matching item in the table is not enough; the skill is refused until the state also holds
    // one.
    data.dicItem.resize(2);
    data.dicItem.find(1)->ueid = ItemKind::SkillCost;
    data.dicItem.find(1)->skill_id = 1;
    EXPECT_FALSE(castable());
    state.setConsumeGoodNum(1, 1, 0);
    EXPECT_TRUE(castable());
}

TEST_F(CastingRule, CallingAndRevivingNeedTheirGeneral) {
    skill.seid = SkillKind::ReviveGeneral;
    EXPECT_FALSE(castable());
    skill.hurt_num = 2;
    EXPECT_TRUE(castable());

    skill.seid = SkillKind::CallGeneral;
    EXPECT_TRUE(castable());
    // Under the variant rules a call is refused while the ally is on the field. hurt_num is still
    // 2 from the revival above.
    constants.EDITION_VARIANT_RULES = 1;
    EXPECT_FALSE(castable());
    ally.battleState = Presence::OffField;
    EXPECT_TRUE(castable());
}

TEST_F(CastingRule, AutomaticPlayAndHardStagesForbidSomeKinds) {
    skill.object = SkillTarget::Cell;
    skill.seid = SkillKind::RaiseBurst;
    EXPECT_TRUE(castable());
    data.trusteeMode = 1;
    EXPECT_FALSE(castable());
    // Automatic play is switched off first, so that the next refusal comes from nightmare mode
    // alone.
    data.trusteeMode = 0;
    state.var(Var::NightmareMode) = 1;
    EXPECT_FALSE(castable());
    skill.seid = SkillKind::RaiseMovement;
    EXPECT_TRUE(castable());
}

}  // namespace

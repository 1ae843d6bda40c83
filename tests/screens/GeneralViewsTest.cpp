/*
 * Drives the general information screens of a running battle by scripted taps and checks both the
 * texts on screen and the values behind them. The fixture opens a battle with two generals and
 * loads one of them with known states and a talent. Tests then play step strings, take named
 * pictures and compare widget texts with numbers worked out from the same history and tables.
 * Switches in modConst choose which generation of screen a long press on a cell opens, so a test
 * sets them before that press. The last two tests build the fact classes directly and open no
 * screen.
 */
#include <gmock/gmock.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/Effect.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "screens/classic/generals/ActorInfoController.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/generals/SkillDetailController.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "screens/classic/generals/facts/StrategyLists.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/BattleStage.h"
#include "support/RecordingSink.h"
#include "support/SampleWorld.h"
#include "ui/common/ScreenTools.h"

namespace {

using namespace support::sample;

class GeneralViews : public support::BattleStage {
protected:
    // The battle must be open and both generals placed before history->actor can be asked for the
    // mage. States are written after UpdateSkills, so that call cannot replace the prepared
    // values.
    void SetUp() override {
        BattleStage::SetUp();
        openBattle();
        place(kIlvane, Side::Own, 3, 3);
        place(kAren, Side::Own, 4, 3);
        mage = history->actor(kIlvane);
        mage->UpdateSkills();
        mage->states.state933 = 1;
        // One step up in the first slot and one down in the third match the Attack+ and Defence-
        // texts the first test looks for.
        mage->states.abilityState = {1, 0, -1, 0, 0};
        const int16_t talent = qvData->dicSeid.begin()->second.seid;
        // The same talent goes into all three lists. Its entry in interimSeids pairs with the 3 in
        // interimSeidRounds, which the page shows as "3 left".
        mage->interimSeids = mage->learnedSeids = mage->seidList = {talent};
        mage->interimSeidRounds = {3};
    }

    // Two ticks pass between the last step and the picture, so the screen can settle before it is
    // taken.
    void look(const std::string& steps, const std::string& picture) {
        play(steps);
        step(2);
        shot(picture);
    }
    static std::string textOf(const char* name) { return widgets::require(mainScene(), name)->getText(); }

    HistoryActor* mage = nullptr;
};

TEST_F(GeneralViews, DetailsShowLiveValuesAndKeepTheirTab) {
    look("hold-cell 3 3\nexpect text Poisoned Attack+ Defence-", "details_abilities");
    const int attack = mage->getRealAbility(AbilityIndex::Power, false, nullptr);
    // Multiplies before dividing, so the fraction is cut once at the end: an attack of 57 with an
    // effect of 20 gives 6840 / 100 = 68.
    EXPECT_EQ(textOf("gj1"), std::to_string(attack * (100 + history->getFiveAbilityBuffEffect(1)) / 100));
    look("tap Button_bz", "details_job");
    look("tap Button_cl\nexpect text 3 left", "details_strategies");
    look("tap text 3 left\nexpect Text_TeJi_name", "details_talent");
    // ListView_2 must still be there after moving to the other general, which shows that the
    // chosen tab survives the change.
    play("tap 20 20\nexpect not Text_TeJi_name\ntap you\nexpect ListView_2");
    EXPECT_EQ(current_actor_yv, history->actor(kAren));

    // Back closes the story over the page and only it, then the page; nothing it leaves blocks the next opening.
    look("tap Button_jieshao", "details_story");
    play("key back\nexpect not text_jieshao\nexpect Text_name\nkey back\nexpect not Text_name");
    play("hold-cell 3 3\nexpect gj1\nexpect not text_jieshao\nexpect not zcyq01a_1");
    // Set while the page is already open. The line before proves that zcyq01a_1 is absent without
    // these switches, so its later appearance comes from them.
    modConst->NEW_WUJIANG_PEIYANG = modConst->OPEN_KMZ = modConst->SHOW_FU_MO = 1;
    qvData->dicGk.find(history->game_scene)->type_tubian = 1;
    look("tap zuo\nexpect zcyq01a_1\nexpect not text Poisoned", "details_mutation");
    play("tap Button_close");

    SkillDetailController* popup = SkillDetailController::getInstance();
    // Has to be set before setInfo. With 50 the expected cost is half, rounded down: a strategy
    // costing 15 shows 7.
    mage->effects.seid32Value = 50;
    popup->setInfo(kEmber, kIlvane);
    popup->show(true);
    popup->addParent(mainScene());
    look("expect Text_ChengJiu_name", "details_strategy");
    EXPECT_EQ(textOf("Text_JingYanDian"), std::to_string(qvData->dicSkill[kEmber].mp_consume / 2));
    play("tap 20 20");
    EXPECT_FALSE(popup->isViewVisible());
}

TEST_F(GeneralViews, ThePanelIsRebuiltForTheNextGeneralOnTheSamePage) {
    modConst->useYvScreens = 0;
    qvData->dicJob.find(mage->jobId)->seid = {mage->seidList[0]};
    // The looks up to the final back key form one chain on one page, so moving or dropping a step
    // changes where the next one starts.
    look("hold-cell 3 3\nexpect txt_lie_zhuan", "panel_story");
    look("tap text Class", "panel_job");
    look("tap text Abilities", "panel_abilities");
    look("tap text Talents", "panel_talents");
    look("tap Button_teji", "panel_talent");
    look("tap Button_1\ntap SkillButton", "panel_traits");
    look("tap Button_1\ntap text Strategies", "panel_strategies");
    look("tap text Ember", "panel_strategy");
    // Without a coat, the later tap on Button_coat must open no item popup, hence the check for
    // name_equipment after moving on to kAren.
    history->actor(kAren)->coat.SetGoodID(0);
    look("tap Button_3\ntap text Gear", "panel_gear");
    look("tap Button_weapon", "panel_item");
    play("tap Button_1\ntap Button_next\ntap Button_coat\nexpect not name_equipment");
    EXPECT_EQ(textOf("wu_jiang_name"), generalFacts::name(*history->actor(kAren)));
    // Opening the page again must start at the story tab, not at the gear tab it was closed on.
    play("key back\nexpect not wu_jiang_name\nhold-cell 3 3\nexpect txt_lie_zhuan");
}

// With current_actor null, show leaves the view hidden and popView returns false. Setting the
// actor and asking for the instance again then gives a working panel.
TEST_F(GeneralViews, ThePanelWithNobodyChosenIgnoresEveryCallUntilAGeneralIs) {
    current_actor = nullptr;
    ActorInfoController* empty = ActorInfoController::getInstance();
    empty->addParent(mainScene());
    empty->show(true);
    EXPECT_FALSE(empty->isViewVisible());
    EXPECT_FALSE(empty->popView());
    step(2);
    play("expect not wu_jiang_name");

    current_actor = mage;
    CHANGEACTOR = 0;
    ActorInfoController::getInstance()->addParent(mainScene());
    ActorInfoController::getInstance()->show(true);
    step(2);
    play("expect wu_jiang_name");
    EXPECT_EQ(textOf("wu_jiang_name"), generalFacts::name(*mage));
    play("key back\nexpect not wu_jiang_name");
}

TEST_F(GeneralViews, TheHandDrawnDialogPaintsEveryTabAndOpensAStrategy) {
    modConst->IS_SUPPORT_STUNT_INFO = 1;
    play("patience 60");
    look("hold-cell 3 3\nexpect screen ActorInfoWithStuntScreen", "dialog_40");
    // Tab 80 comes last because the tap at 750 240 that follows opens a strategy from it.
    for (const std::string tab : {"50", "60", "70", "120", "80"}) look("tap-control " + tab, "dialog_" + tab);
    look("tap 750 240\nwait-for screen SkillInfoScreen", "dialog_strategy");
    play("tap-control 0\ntap-control 30\nwait-for screen BattleScreen");
}

TEST_F(GeneralViews, TheHandDrawnGearTabWorksOutLentLevelsOnce) {
    // Takes the next number and keeps the count in step with the table: a count of 120 becomes
    // 121, and both the key and seid are 121.
    Seid& lending = qvData->dicSeid[++qvData->dicSeidNum];
    lending.seid = static_cast<int16_t>(qvData->dicSeidNum);
    lending.type = static_cast<int16_t>(Effect::ItemLevel);
    lending.special_effe = {3, 2};
    qvData->dicItem.find(kLantern)->seid = {lending.seid};
    Outfitter(*mage, ScreenGeneration::Older).wear(history->addGood(HistoryGood(kLantern, 1)));
    const int weapon = mage->weapon.GetGoodLevel();
    modConst->IS_SUPPORT_STUNT_INFO = 1;
    play("hold-cell 3 3\nexpect screen ActorInfoWithStuntScreen");

    // Created after the dialog is open, so it records only what the gear tab causes. Working
    // levels out on every tick of the 30 waited would pass the limit of 4.
    const support::RecordingSink sink;
    play("tap-control 70\nwait 30");
    EXPECT_EQ(mage->weapon.GetGoodLevel(), weapon);
    EXPECT_LE(sink.named("equipment_level_change").size(), 4u);
}

TEST_F(GeneralViews, ThePlagueCancelsRaisesAndDoesNotOverflow) {
    mage->states.abilityStateTier = 3;
    // Tier 3 has to cancel the raise that SetUp gave the mage, so 100 stays plain with a bar of
    // 100.
    const generalFacts::AbilityRow raised(*mage, AbilityIndex::Power, 100);
    EXPECT_EQ(raised.change, raised.kPlain);
    EXPECT_EQ(raised.bar, 100);
    // The bar is 70 percent of the value. Multiplying 1,000,000 by 100 twice before dividing would
    // already leave the range of a 32-bit int.
    const generalFacts::AbilityRow huge(*mage, AbilityIndex::Fortune, 1'000'000);
    EXPECT_EQ(huge.shown, 1'000'000);
    EXPECT_EQ(huge.bar, 700'000);
}

TEST_F(GeneralViews, GrantedStrategiesSplitAtTheTreasureLimitAndBadNumbersAreSkipped) {
    constexpr int kGrant = 9000;
    HistoryActor& general = *history->actor(kAren);
    // The grant holds strategy numbers one above their table index, and the limit below uses the
    // same numbering. If kThunderclap were 40, its number and the limit would both be 41, so it
    // sits exactly on the limit and counts as a treasure.
    qvData->dicSeid[kGrant].special_effe = {kGale + 1, kThunderclap + 1};
    general.effects.seid306Value = 1;
    general.effects.seidSkillSlots[0] = kGrant;
    // Neither 0 nor 5000 may produce an entry in the lists.
    qvData->illustrateSkillAdds = {{1, 0}, {2, 5000}};
    modConst->IS_TREASURE_SKILL = 1;
    modConst->TREASURE_SKILL_NUM = kThunderclap + 1;

    const StrategyLists lists(general);
    // The matchers compare addresses, so the lists must hand out pointers into dicSkill and not
    // copies.
    const SkillAttr *gale = &qvData->dicSkill[kGale], *thunderclap = &qvData->dicSkill[kThunderclap];
    EXPECT_THAT(lists.known(), testing::AllOf(testing::Contains(gale), testing::Not(testing::Contains(thunderclap))));
    EXPECT_THAT(lists.treasures(), testing::ElementsAre(thunderclap));
    for (const SkillAttr* skill : lists.bySource()) EXPECT_EQ(skill, qvData->dicSkill.find(skill->skid));
}

}  // namespace

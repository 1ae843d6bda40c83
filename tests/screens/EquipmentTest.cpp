/*
 * Checks what the equipment screens do to a general's gear, consumables, points and name. Some
 * tests press the buttons of the newer screen or tap the older dialog at fixed points, others call
 * Outfitter, GoodsUse or sortGoods directly, and the outcome is mainly read from the shared
 * history and tables. The fixture starts a new game with Aren and Brisa and an empty bag, so the
 * expected counts are what a test has put in. Tests that save and load change the live data in
 * between, so that the values checked must come from the save.
 */
#include <gmock/gmock.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/Effect.h"
#include "data/codes/ItemKind.h"
#include "platform/engine/system/Clock.h"
#include "screens/classic/equipment/ArmorController_yv.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/equipment/rules/GoodsOrder.h"
#include "screens/classic/generals/ArmyNameLayer.h"
#include "screens/classic/generals/AttributeAddScreen.h"
#include "screens/classic/generals/RenameLayer.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RecordingSink.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/StandInAnswers.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/AccessoryController.h"

namespace {

using namespace support::sample;

constexpr int kSteelSword = 1, kSealOfRank = 24, kIronroot = 27;
constexpr int kSunPear = 28, kEmberPrimer = 29, kNameScroll = 30, kRidersWrit = 31, kDrillManual = 32;

class Equipment : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        for (const int general : {kAren, kBrisa}) history->DealActorJoin(general, 5, false);
        history->goods.clear();
    }

    static HistoryActor& aren() { return *history->actor(kAren); }
    // Consumables are kept as counts by id, apart from the pieces in history->goods, so giving
    // them does not change goods.size().
    static void give(int id, int count) { history->setConsumeGoodNum(id, count, 0); }
    static int held(int id) { return history->getConsumeGoodNum(id); }

    /// A new effect that lends levels: to 1 the weapon, 2 the coat, 3 both.
    static int lendingEffect(int slots, int levels) {
        // The new id is one past dicSeidNum, which is raised with it, so two calls do not share an
        // effect. A caller may change the effect afterwards, as the MP effect below does.
        const int id = ++qvData->dicSeidNum;
        Seid& effect = qvData->dicSeid[id];
        effect.seid = static_cast<int16_t>(id);
        effect.type = static_cast<int16_t>(Effect::ItemLevel);
        effect.special_effe = {slots, levels};
        return id;
    }

    void open() {
        ArmorController_yv::getInstance()->show(true);
        ArmorController_yv::getInstance()->addParent(mainScene());
        play("wait-for ListView_wq");
    }

    /// Steps on to that millisecond of the next second of the game's clock.
    void waitForMillisecond(int64_t millisecond) {
        // Waits for the second to change even if the millisecond is still ahead: from 12.100 and
        // 240 it stops at about 13.240. The value must be below 1000, or the second loop would not
        // end.
        for (const int64_t second = engine::Clock::nowSeconds(); engine::Clock::nowSeconds() == second;) step();
        while (engine::Clock::nowMillis() % 1000 < millisecond) step();
    }
    static bool detailShows() { return AccessoryController::getInstance()->isShown(); }

    void answer(bool yes) { play(yes ? "wait 30\ntap text OK\nwait 30" : "wait 30\ntap text Cancel\nwait 30"); }
};

TEST_F(Equipment, SwapsAWeaponAndTakesItOff) {
    for (const int id : {int{kDawnbrand}, int{kAshSpear}, kSteelSword}) history->addGood(HistoryGood(id, 1));
    const int attack = aren().getRealAbility(0, false, nullptr);
    open();
    play("expect not text \"Ash Spear\"\ntap Image_name\nexpect Image_jt");
    shot("equipment");

    play("tap text Dawnbrand");
    EXPECT_EQ(aren().weapon.GetGoodID(), kDawnbrand);
    EXPECT_EQ(history->goods[0]->GetGoodID(), kIronSword);
    EXPECT_GT(aren().getRealAbility(0, false, nullptr), attack);
    play("expect text " + std::to_string(aren().getRealAbility(0, false, nullptr)));

    play("tap icon_weapon");
    EXPECT_FALSE(aren().weapon.isNormalGood());
    // The swap left the bag at three pieces. The weapon taken off makes four, and wearing one on
    // the empty slot brings it back to three.
    EXPECT_EQ(history->goods.size(), 4u);
    play("tap text \"Steel Sword\"");
    EXPECT_EQ(history->goods.size(), 3u);
    play("tap Button_zuo\nexpect text Brisa\nexpect text \"Ash Spear\"\ntap Button_close\nexpect not ListView_wq");
}

// A hold is as long as the play step's half second, a tap two ticks; wherever in a second either falls, the hold shows
// the worn sword's details and the tap takes it off.
TEST_F(Equipment, AHoldShowsTheDetailsAndATapTakesOffAtAnyMomentOfASecond) {
    open();
    // Begun at 0, 240 or 470, a hold of half a second ends in the same second; begun at 520, 760
    // or 980, it ends in the next, as 520 + 500 = 1020.
    for (const int64_t millisecond : {0, 240, 470, 520, 760, 980}) {
        SCOPED_TRACE(millisecond);
        waitForMillisecond(millisecond);
        play("hold icon_weapon\nwait 10");
        ASSERT_TRUE(detailShows());
        EXPECT_EQ(aren().weapon.GetGoodID(), kIronSword);
        play("key back\nwait 10");
        ASSERT_FALSE(detailShows());

        waitForMillisecond(millisecond);
        play("tap icon_weapon");
        EXPECT_FALSE(detailShows());
        EXPECT_FALSE(aren().weapon.isNormalGood());
        play("tap text \"Iron Sword\"");
        ASSERT_EQ(aren().weapon.GetGoodID(), kIronSword);
    }
}

TEST_F(Equipment, AnEmptyListSaysSoUntilItHoldsAPiece) {
    open();
    play("expect text \"Nothing here yet.\"");
    play("tap icon_weapon");
    play("expect text \"Iron Sword\"\nexpect not text \"Nothing here yet.\"");
}

TEST_F(Equipment, SortsStably) {
    std::vector<HistoryGood*> goods;
    // Item 1 comes twice, as owned[0] and owned[3], and the order of this pair shows whether equal
    // pieces keep their places. The copy in owned remembers the first order, because the sorts
    // rearrange goods itself.
    for (const int id : {1, 2, 10, 1, 0}) goods.push_back(history->addGood(HistoryGood(id, 1)));
    const auto owned = goods;
    sortGoods(goods, GoodsOrder::Name);
    EXPECT_THAT(goods, testing::ElementsAre(owned[4], owned[0], owned[3], owned[1], owned[2]));
    sortGoods(goods, GoodsOrder::Type);
    EXPECT_EQ(goods.back(), owned[1]);
    sortGoods(goods, GoodsOrder::Property);
    EXPECT_THAT(goods, testing::ElementsAre(owned[0], owned[3], owned[2], owned[4], owned[1]));
}

TEST_F(Equipment, LentLevelsStayWithTheGeneral) {
    // The lantern lends 1 level to weapon and coat, the book 2 to the weapon once it is learned.
    // The sums below follow from these, such as level + 3 with both.
    qvData->dicItem.find(kLantern)->seid = {lendingEffect(3, 1)};
    GoodAttr& book = *qvData->dicItem.find(kEmberPrimer);
    book.ueid = ItemKind::SpecialSkillBook;
    book.power = static_cast<uint16_t>(lendingEffect(1, 2));
    qvData->dicItem.find(kDrillManual)->ueid = ItemKind::SpecialSkillReset;
    give(kEmberPrimer, 2);
    give(kDrillManual, 1);
    const int level = aren().weapon.GetGoodLevel(), coat = aren().coat.GetGoodLevel();

    GoodsUse use(aren(), ScreenGeneration::Newer);
    book.seid = {kBrisa + 1};
    // useOne returns false when it has used up a piece and true when it has not: of these three
    // calls the second alone returns false, and the count falls from 2 to 1. The book names Brisa
    // first, so Aren learns nothing; with 0 he learns it, and a second reading is refused.
    EXPECT_TRUE(use.useOne(kEmberPrimer));
    EXPECT_EQ(aren().weapon.GetGoodLevel(), level);
    book.seid = {0};
    EXPECT_FALSE(use.useOne(kEmberPrimer));
    EXPECT_TRUE(use.useOne(kEmberPrimer));
    EXPECT_EQ(held(kEmberPrimer), 1);

    for (const auto generation : {ScreenGeneration::Older, ScreenGeneration::Newer}) {
        Outfitter outfitter(aren(), generation);
        outfitter.wear(history->addGood(HistoryGood(kLantern, 1)));
        EXPECT_EQ(aren().weapon.GetGoodLevel(), level + 3);
        EXPECT_EQ(aren().coat.GetGoodLevel(), coat + 1);
        HistoryGood* spare = history->addGood(HistoryGood(kSteelSword, 1));
        outfitter.wear(spare);
        // Wearing exchanges contents: the bag's slot, to which spare points, now holds the sword
        // that was worn, without its lent levels. After the next wear(spare) it holds the Steel
        // Sword again, back at level 1.
        EXPECT_EQ(spare->GetGoodLevel(), level);
        outfitter.wear(history->addGood(HistoryGood(kWardensShield, 1)));
        // The shield has pushed the lantern out of its slot, so the level 1 sword is left with the
        // book's 2: 1 + 2 = 3.
        EXPECT_EQ(aren().weapon.GetGoodLevel(), 3);
        outfitter.wear(spare);
        outfitter.takeOff(Outfitter::kAssist);
        EXPECT_EQ(spare->GetGoodLevel(), 1);
        EXPECT_EQ(aren().weapon.GetGoodLevel(), level + 2);
        EXPECT_EQ(aren().coat.GetGoodLevel(), coat);
    }

    // False here too, for a piece used: the reset gives the book back, from 1 to 2, and the lent
    // levels go with the skill.
    EXPECT_FALSE(use.useOne(kDrillManual));
    EXPECT_EQ(held(kEmberPrimer), 2);
    EXPECT_EQ(aren().weapon.GetGoodLevel(), level);
}

// The general details lend the levels of the first fitting effect only, take back the MP that an item's effects added
// as it leaves, and report the real levels; the other screens keep their own rules.
TEST_F(Equipment, TheGeneralDetailsLendByTheFirstEffect) {
    // One effect lends 2 to the weapon, the other 3 to weapon and coat. The default rules add them
    // up to 5, the general details stop at the first, 2. A new sword of level 1 is then reported
    // as 1 + 5 = 6 or 1 + 2 = 3.
    aren().seidList = {static_cast<int16_t>(lendingEffect(1, 2)), static_cast<int16_t>(lendingEffect(3, 3))};
    aren().UpdataGoodEffect(1);
    const int mpEffect = lendingEffect(0, 0);
    qvData->dicSeid[mpEffect].type = static_cast<int16_t>(Effect::Mp);
    qvData->dicSeid[mpEffect].special_effe = {4};
    qvData->dicItem.find(kLantern)->seid = {mpEffect};

    struct Case {
        OutfitRules rules;
        int lent, mpTaken, reportedLevel;
    };
    for (const auto& [rules, lent, mpTaken, reported] :
         {Case{{}, 5, 0, 6}, Case{OutfitRules::generalDetails(), 2, 4, 3}}) {
        support::RecordingSink sink;
        Outfitter outfitter(aren(), ScreenGeneration::Newer, rules);
        EXPECT_EQ(outfitter.lentLevels(Outfitter::kWeapon), lent);
        outfitter.wear(history->addGood(HistoryGood(kLantern, 1)));
        // Current MP is filled to the total with the lantern on, so that taking it off shows
        // whether its 4 MP go too.
        aren().SetCurMp(aren().getTotalMP());
        const int mp = aren().GetCurMp();
        outfitter.takeOff(Outfitter::kAssist);
        EXPECT_EQ(mp - aren().GetCurMp(), mpTaken);

        outfitter.wear(history->addGood(HistoryGood(kSteelSword, 1)));
        EXPECT_EQ(sink.named("hero_equipment_change").at(0).at("new_equipment_level").asNumber(), reported);
        outfitter.takeOff(Outfitter::kWeapon);
        history->goods.clear();
    }
}

TEST_F(Equipment, EatsFruitInBatches) {
    give(kIronroot, 7);
    give(kSunPear, 9);
    const int power = aren().GetBasePower(false);
    open();
    play("tap Button_cz\ntap text Ironroot\ntap Button_1\nkey back\nexpect not batchEatGoodNode");
    open();
    play("expect not Panel_5\ntap Button_cz\ntap text Ironroot\ntap EditBox_count\ntype 99\nkey enter");
    for (int i = 0; i < 4; ++i) play("tap Button_Jia");
    shot("equipment-batch");
    play("tap Panel_5/Button_QueDing");
    // Five of the seven are eaten: 99 is more than are held and is not kept, and four presses take
    // the count from 1 to 5.
    EXPECT_EQ(held(kIronroot), 2);
    // A fruit is worth 4 points here, turned into ability by whole division: with a step of 2,
    // five give 20 / 2 = 10.
    EXPECT_EQ(aren().GetBasePower(false), power + 5 * 4 / baseAbilityStep());

    aren().SetActorLv(history->GetMaxActorLevel() - 2);
    play("tap text \"Sun Pear\"\ntap Button_1\ntap Panel_5/Button_QueDing\nwait-for text \"highest level\"");
    EXPECT_EQ(held(kSunPear), 7);
}

TEST_F(Equipment, PromotesChangesClassAndLearnsForOnePieceEach) {
    for (const int id : {kSealOfRank, kEmberPrimer, kRidersWrit}) give(id, 2);
    open();
    play("tap Button_cz\ntap text \"Seal of Rank\"\nwait-for text \"Requires level 15\"");
    answer(true);
    aren().SetActorLv(15);
    play("tap text \"Seal of Rank\"");
    answer(false);
    play("tap text \"Seal of Rank\"\nwait 30\nkey back\nwait 30\nexpect not text \"Use this\"");
    EXPECT_EQ(held(kSealOfRank), 2);

    open();
    play("tap Button_cz");
    for (const std::string name : {"Seal of Rank", "Ember Primer"}) {
        play("tap text \"" + name + "\"");
        answer(true);
    }
    EXPECT_EQ(aren().jobId, kFootman + 1);
    EXPECT_EQ(aren().bookSkills[kEmber], 1);
    play("tap text Writ");
    answer(true);
    EXPECT_EQ(aren().jobId, kRider);
    EXPECT_EQ(aren().jobChosen, 1);
    // The bag held no gear, so this is the sword Aren wore: the change to rider took it off.
    ASSERT_EQ(history->goods.size(), 1u);
    EXPECT_EQ(history->goods[0]->GetGoodID(), kIronSword);
    for (const int id : {kSealOfRank, kEmberPrimer, kRidersWrit}) EXPECT_EQ(held(id), 1);
}

TEST_F(Equipment, LeavingAQuestionUnansweredChangesNothing) {
    for (const int id : {kIronroot, kSealOfRank, kEmberPrimer, kNameScroll, kRidersWrit}) give(id, 2);
    aren().SetActorLv(15);
    aren().assignedPoints = 2;
    const auto state = [] {
        return std::tuple{history->getConsumeGoodList(), history->goods.size(),      aren().GetActorLv(), aren().jobId,
                          aren().assignedPoints,         aren().GetBasePower(false), aren().bookSkills};
    };
    const auto before = state();
    for (const std::string leave : {"tap text Cancel", "key back"}) {
        for (const std::string name : {"Ironroot", "Seal of Rank", "Ember Primer", "Name Scroll", "Rider's Writ"}) {
            open();
            play("tap Button_cz");
            play("tap text \"" + name + "\"");
            // The rename card's layer does not hear the back key.
            play("wait 30\n" + leave + "\nwait 30\nif TextField_1 tap Button_1");
            EXPECT_EQ(state(), before) << name << ", " << leave;
        }
    }
}

TEST_F(Equipment, PointsDoNotTravelBetweenGenerals) {
    HistoryActor& brisa = *history->actor(kBrisa);
    aren().assignedPoints = 3;
    brisa.assignedPoints = 1;
    for (const int id : {kSealOfRank, kIronroot, kEmberPrimer, kNameScroll, kRidersWrit}) give(id, 2);
    const int power = aren().GetBasePower(false), hers = brisa.GetBasePower(false);
    open();
    play("tap Button_cz\ntap Button_gj_jia\ntap Button_gj_jia\ntap Button_gj_jian");
    shot("equipment-training");
    play("tap Button_you\ntap Button_gj_jian");
    // Two presses of plus and one of minus leave one point spent: power rises by 1 and 3 points
    // become 2. The minus pressed on Brisa's page must neither take Aren's point back nor lower
    // her own power.
    EXPECT_EQ(aren().GetBasePower(false), power + 1);
    EXPECT_EQ(aren().assignedPoints, 2);
    EXPECT_EQ(brisa.GetBasePower(false), hers);
    EXPECT_EQ(brisa.assignedPoints, 1);
}

TEST_F(Equipment, ARenameCardIsSpentOnlyOnAGoodName) {
    give(kNameScroll, 1);
    open();
    // One name for each reason to refuse: a digit, another general's name, 13 characters where
    // twelve are allowed, and a blocked word. After a refusal Button_1 closes the card's dialog
    // and the card is still held.
    const std::pair<std::string, std::string> refused[] = {
        {"Aren2", "digits."}, {"Corwen", "taken"}, {"Admiral-admin", "twelve letters."}, {"TheAdmin", "blocked"}};
    play("tap Button_cz");
    for (const auto& [name, complaint] : refused) {
        play("tap text \"Name Scroll\"\nwait 20\ntap TextField_1\ntype " + name + "\ntap Button_1_0\nwait 30");
        play("expect text \"" + complaint + "\"\ntap Button_1");
        EXPECT_EQ(held(kNameScroll), 1) << name;
    }
    // Among the blocked words is an empty one, which blocks nothing.
    play("tap text \"Name Scroll\"\nwait 20\ntap TextField_1\ntype Rowan");
    shot("rename");
    play("tap Button_1_0\nwait 2\nexpect not TextField_1\nexpect text Rowan");
    EXPECT_EQ(held(kNameScroll), 0);

    // A restart reads the tables and the names anew; the save brings the name back to the general.
    ASSERT_TRUE(history->SaveHistory(1));
    history->custom_names.clear();
    qvData->getDicHero();
    EXPECT_NE(qvData->dicHero[kAren].name, "Rowan");
    qvData->loadCustomName();
    // Names are kept by a general's number counted from 1, hence kAren + 1. No entry gives -1, so
    // this is asserted before the result is used as an index.
    ASSERT_GE(history->FindCustomName(kAren + 1), 0);
    EXPECT_EQ(history->custom_names[history->FindCustomName(kAren + 1)].name, "Rowan");
    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(qvData->dicHero[kAren].name, "Rowan");
    open();
    play("expect text Rowan");
}

TEST_F(Equipment, AScriptsNamingTakesTwoPartsAndAKnownGeneral) {
    // Number 0 is no general: the dialog closes and no name is kept. For Brisa the two parts are
    // joined without a space.
    for (const int number : {0, kBrisa + 1}) {
        RenameLayer::create()->setActorId(number, RenameLayer::kSurnameAndName);
        play("wait 20\ntap TextField_2\ntype Ash\ntap TextField_3\ntype ford\nkey enter");
        shot("rename-two-parts");
        play("tap Button_QueDing\nexpect not TextField_2");
    }
    EXPECT_EQ(history->FindCustomName(0), -1);
    EXPECT_EQ(qvData->dicHero[kBrisa].name, "Ashford");
}

TEST_F(Equipment, TheOwnHerosNameIsReadBack) {
    mainScene()->addChild(ArmyNameLayer::create(kAren + 1), ORDER_SCREEN);
    play("tap surname\ntype 林\ntap name\ntype x\nkey enter\ntap confirm\nexpect confirm");
    play("tap name\nkey backspace\ntype 晓风\nkey enter");
    shot("own-hero");
    play("tap confirm\nexpect not confirm");
    EXPECT_EQ(qvData->dicHero[kAren].name, "林晓风");
    qvData->getDicOwnHero();
    EXPECT_EQ(qvData->dicOwnhero[0].surname, "林");
}

TEST_F(Equipment, GrantedPointsMustBeSpentAndCutNothing) {
    // Neither the allotment of points to another ability nor the load may cut a value this high
    // down to a cap.
    constexpr int kBeyondAnyCap = 5000;
    modConst->FRUIT_SHOW = 1;
    aren().SetBaseDefence(kBeyondAnyCap);
    const int power = aren().GetBasePower(false);
    chess().open<AttributeAddScreen>(kAren + 1, 3);  // One step of two points, and a last half step.
    tapAt(175, 113);
    tapAt(420, 340);
    play("expect screen AttributeAddScreen");
    shot("attribute-points");
    tapAt(175, 113);
    // The tap before spent the last point, so this one finds nothing to spend: the three taps
    // together raise power by 2.
    tapAt(175, 113);
    tapAt(420, 340);
    play("expect not screen AttributeAddScreen");
    ASSERT_TRUE(history->SaveHistory(1));
    aren().SetBaseDefence(1);
    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(aren().GetBasePower(false), power + 2);
    EXPECT_EQ(aren().GetBaseDefence(false), kBeyondAnyCap);
}

TEST_F(Equipment, TheOlderDialogWearsUsesAndAllots) {
    for (const int id : {int{kDawnbrand}, int{kAshSpear}, int{kWardensShield}}) history->addGood(HistoryGood(id, 1));
    give(kIronroot, 2);
    give(kRidersWrit, 1);
    aren().assignedPoints = 3;
    const int power = aren().GetBasePower(false);
    chess().open<ArmorScreen>();
    tapAt(100, 100);
    EXPECT_EQ(aren().weapon.GetGoodID(), kDawnbrand);
    shot("equipment-older");
    tapAt(570, 200);
    EXPECT_FALSE(aren().coat.isNormalGood());

    // Changes to the training page, where the same point of the list, 100, 100, asks about the
    // Ironroot instead of wearing a weapon.
    tapAt(320, 310);
    // Four presses of plus can spend just the three points there are, and one of minus takes one
    // back: two are allotted and one is left. Power does not change until the tap at 455, 322
    // confirms them.
    for (const int x : {448, 448, 448, 448, 469}) tapAt(x, 212);
    EXPECT_EQ(aren().GetBasePower(false), power);
    shot("equipment-older-training");
    tapAt(455, 322);
    EXPECT_EQ(aren().assignedPoints, 1);
    tapAt(100, 100);
    answer(true);
    EXPECT_EQ(held(kIronroot), 1);
    // 2 from the allotted points, and the fruit's 2 by whole division; the newer screen counts 4 a
    // fruit.
    EXPECT_EQ(aren().GetBasePower(false), power + 2 + 2 / baseAbilityStep());
    tapAt(320, 345);
    play("expect not screen ArmorScreen");
}

// Without the service the screen stays closed and says so in the one word of a dropped connection, which every screen
// tells, where it said that there was no network connection and others that the network was needed.
TEST_F(Equipment, StaysClosedWithoutTheService) {
    // Stopped rather than never started: the usual port may belong to another game on this machine.
    service().stop();
    const support::Told told(support::Told::Looking::EveryTick);
    // Not by open(), which waits for the list that must not appear here.
    ArmorController_yv::getInstance()->show(true);
    ArmorController_yv::getInstance()->addParent(mainScene());
    play("wait-for text \"" + LL("net_unreachable") + "\"\nexpect not Button_wq");
    EXPECT_EQ(told.words(), std::vector<std::string>{LL("net_unreachable")});
}

}  // namespace

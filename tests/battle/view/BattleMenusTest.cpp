/*
 * Drives the battle's menus, banners, rosters, tutorial overlay and field shop on a running battle
 * screen, then checks the controller's state, the history record and what is shown. The fixture
 * puts an own general beside a foe and gives him three strategies and one kind of item. Tests
 * change the shared history, qvData and modConst first and open a menu afterwards, so that the
 * menu is built from the new values. Input goes through taps at a control's rectangle or through
 * scripts handed to play. Both forms need some ticks to pass before a result is read, which is why
 * steps and waits stand between them.
 */
#include <fmt/format.h>

#include <map>
#include <utility>
#include <vector>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/MapView.h"
#include "battle/view/banners/BattleBonusController.h"
#include "battle/view/banners/BattleRoundController.h"
#include "battle/view/banners/BattleStartController.h"
#include "battle/view/banners/BattleWinConditionController.h"
#include "battle/view/guide/GuideScreen.h"
#include "battle/view/menus/NewSecondSelectScreen.h"
#include "battle/view/menus/SecondSelectController.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "battle/view/menus/Strategies.h"
#include "battle/view/panels/AttackGainInfo.h"
#include "battle/view/roster/ArmyInfoController.h"
#include "battle/view/roster/ArmyInfoScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "platform/engine/input/LongPress.h"
#include "platform/widgets/Widgets.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/shop/WinConditionPromptController.h"
#include "state/Var.h"
#include "support/BattleStage.h"
#include "ui/battle/BattleEndController.h"
#include "ui/common/ComformScreenController.h"

namespace {

// These are zero-based rows of the general, strategy and item tables. Several calls and fields in
// the tests take row + 1 instead, such as TREASURE_SKILL_NUM and getSkillNodeRect, so check which
// form a place expects before passing one of these.
constexpr int kStrategist = 3, kFoe = 20, kEmber = 0, kGale = 3, kMend = 5, kHerb = 20;

/// The bag holds these consumables and no other.
void hold(const std::map<int, int>& counts) {
    // Clearing first makes the map the whole content of the bag. Without it, an item left from an
    // earlier call and not named in counts would stay and show up in the menus.
    history->clearConsumeGoods();
    for (const auto& [item, count] : counts) history->setConsumeGoodNum(item, 0, count);
}

// Opens the ring directly on the controller instead of tapping a general, so the fixture has to
// set by hand what such a tap would have prepared: the acting general, his move list and the start
// of his walk.
class BattleMenus : public support::BattleStage {
protected:
    // The base set-up and the opened battle come first because the later lines reach through the
    // screen's controller. The two generals stand at (6, 3) and (7, 3), next to one another, which
    // is what makes Attack possible in the tests.
    void SetUp() override {
        BattleStage::SetUp();
        openBattle();
        general = place(kStrategist, Side::Own, 6, 3).actor;
        foe = place(kFoe, Side::Enemy, 7, 3).actor;
        general->learnedSkills = {{kEmber, 1}, {kGale, 1}, {kMend, 1}};
        hold({{kHerb, 3}});
        // The history and the controller's ai each keep a pointer to the acting general. Both have
        // to name the same one, and the move list is then generated for him.
        history->cur_actor = screen->controler.ai.actor = general;
        screen->controler.ai.GenerateMoveList(general);
        // The walk starts where he already stands, so he counts as not having moved.
        screen->controler.moveStartX = general->x;
        screen->controler.moveStartY = general->y;
    }

    // Gives null when another screen is on top, so the tests also use it to ask whether the ring
    // is open.
    SelectActionScreen* ring() { return dynamic_cast<SelectActionScreen*>(chess().getCurScreen()); }
    // Replaces a ring that is already on top, so that calling it again after changing the general,
    // the bag or modConst shows the new values and rings don't pile up. The ten ticks let the new
    // ring settle before a button is tapped.
    void openRing() {
        if (ring()) chess().removeScreen(ring(), true);
        screen->controler.state = BattleState::ActionMenu;
        chess().open<SelectActionScreen>(&screen->controler);
        step(10);
    }
    // Call it for a choice that the ring shows: buttonFor can give null, and its result is used
    // here without a check. The fifty ticks let the next screen open.
    void choose(int choice) {
        openRing();
        tapAt(ring()->buttonFor(choice)->rect);
        step(50);
    }
    // Collects the choices in ascending order of their numbers, so the expected vectors must be
    // written in that order. A missing button and a greyed one are both left out. The ring stays
    // open afterwards, and tests go on to tap it.
    std::vector<int> enabledChoices() {
        openRing();
        std::vector<int> choices;
        for (int choice = 0; choice <= ActionChoice::TreasureOrBesiege; ++choice) {
            if (ring()->buttonFor(choice) && ring()->buttonFor(choice)->enabled) choices.push_back(choice);
        }
        return choices;
    }
    // The controller is asked by row + 1, so row 3 is looked up as 4. An empty rectangle means
    // that the list has no entry for the strategy.
    static bool listed(int row) {
        return SecondSelectController::current()->getSkillNodeRect(row + 1) != engine::Rect();
    }
    BattleState state() const { return screen->controler.state; }

    // Set in SetUp and borrowed: nothing in the fixture frees them.
    HistoryActor *general = nullptr, *foe = nullptr;
};

TEST_F(BattleMenus, TheRingOffersWhatTheGeneralCanDo) {
    using namespace ActionChoice;
    // The neighbouring foe gives Attack, the learned strategies give Skill and the three herbs
    // give Item.
    EXPECT_EQ(enabledChoices(), (std::vector<int>{Attack, Skill, Item, StandBy}));
    general->turn.moveStage = 2;
    EXPECT_EQ(enabledChoices(), (std::vector<int>{StandBy}));
    general->turn.moveStage = 0;
    // Two causes are set up at once: state935 at -1 takes Skill away, and a bag without herbs
    // takes Item away.
    general->states.state935 = -1;
    history->setConsumeGoodNum(kHerb, 0, 0);
    EXPECT_EQ(enabledChoices(), (std::vector<int>{Attack, StandBy}));

    general->states.state935 = 0;
    // With the foe at column 12, Attack is out of reach, and the bag is still empty, so Item is
    // missing too. The treasure number is 5 + 1 = 6, which makes Mend a treasure strategy and
    // leaves Ember and Gale to the ordinary Skill button. HighSkill is not among the enabled
    // choices although its flag is set.
    foe->x = 12;
    modConst->IS_HIGH_SKILL = modConst->IS_TREASURE_SKILL = 1;
    modConst->TREASURE_SKILL_NUM = kMend + 1;
    EXPECT_EQ(enabledChoices(), (std::vector<int>{Skill, StandBy, TreasureOrBesiege}));
    shot("action-ring");
    // A greyed action does nothing: neither a target to choose, nor the walk taken back as by a tap beside the ring.
    tapAt(ring()->buttonFor(Attack)->rect);
    EXPECT_TRUE(ring());
    EXPECT_EQ(state(), BattleState::ActionMenu);

    foe->x = 7;
    choose(Attack);
    EXPECT_EQ(state(), BattleState::ChooseTarget);
}

TEST_F(BattleMenus, AStrategyIsHeldForDetailsAndTappedToCast) {
    for (int row = 0; row < 12; ++row) general->learnedSkills[row] = 1;
    qvData->dicSkill.find(kMend)->cooldown = {1, 3};
    // Two of the three entries name the strategist and one names the foe, which is why ListView_1
    // must have two children.
    history->skillUsedLists = {{kStrategist, kMend, 2}, {kStrategist, kGale, 5}, {kFoe, kEmber, 9}};
    choose(ActionChoice::Skill);
    shot("strategy-list");
    EXPECT_EQ(widgets::require<widgets::ListView>(SecondSelectController::current(), "ListView_1")->numChildren(), 2);

    // Mend now has a cooldown period of 3, and the tap on it leaves the list open; otherwise the
    // hold on Gale that follows would find nothing. The details close by a tap beside them, and
    // the state is still ActionMenu since no strategy has been chosen.
    play("tap text Mend\nhold text Gale\nexpect node Text_DaChengTiaoJian");
    shot("strategy-detail");
    play("tap 30 300\nexpect not node Text_DaChengTiaoJian");
    EXPECT_EQ(state(), BattleState::ActionMenu);
    play("tap text Gale\nexpect not node ListView_3");
    EXPECT_EQ(state(), BattleState::ChooseTarget);
    EXPECT_EQ(screen->controler.selectedSkill, qvData->dicSkill.find(kGale));
}

// The two ways out end differently: the back key returns to the ring, while a tap beside the list
// goes to the battle screen. In the second case the state must leave ActionMenu too, or the battle
// would wait for a menu that is no longer open.
TEST_F(BattleMenus, LeavingTheStrategyListNeverStrandsTheBattle) {
    choose(ActionChoice::Skill);
    play("key back\nexpect not node ListView_3\nexpect screen SelectActionScreen");
    choose(ActionChoice::Skill);
    play("tap 30 300\nexpect not node ListView_3\nexpect screen BattleScreen");
    EXPECT_NE(state(), BattleState::ActionMenu);
}

TEST_F(BattleMenus, StrategiesAreGrantedBorrowedAndReplaced) {
    constexpr int kGrant = 9000, kGranted = 8, kLent = 9, kStandIn = 10;
    // The effect's value is row + 1, so 9 grants row 8. The replacement below uses the same form:
    // 1 gives way to 11, that is row 0 to row 10.
    qvData->dicSeid[kGrant].special_effe = {kGranted + 1};
    foe->learnedSkills = {{kLent, 1}};
    general->effects.seid306Value = general->effects.seid34Value = 1;
    general->effects.seidSkillSlots[0] = kGrant;
    general->lasting.seidReplacement = {SeidReplacement::kSkills, 0, {kEmber + 1}, {kStandIn + 1}};
    choose(ActionChoice::Skill);
    std::vector<int> rows;
    // Runs through the whole strategy table and not just the expected rows, so a strategy listed
    // by mistake fails the test as well.
    for (int row = 0; row < qvData->dicSkill.size(); ++row) {
        if (listed(row)) rows.push_back(row);
    }
    // He learned rows 0, 3 and 5. Row 0 is replaced by 10, row 8 is granted and row 9 comes from
    // the foe, which gives 3, 5, 8, 9 and 10.
    EXPECT_EQ(rows, (std::vector<int>{kGale, kMend, kGranted, kLent, kStandIn}));
}

// Two conditions apply together: the rest since the last use, and a round that is a multiple of
// the period. With rest 3, period 4 and a last use in round 6, the rest ends in round 9 and the
// next multiple of 4 is 12, so in round 8 the wait is 4. A period of 0 sets no such round: rest 2
// after round 5 gives round 7, a wait of 2. A rest of 1 adds no wait in the round of the cast
// itself.
TEST_F(BattleMenus, CooldownsCountToTheNextRoundOfThePeriod) {
    struct Case {
        uint16_t rest, period;
        int lastUse, round, wait;
    };
    SkillAttr& skill = *qvData->dicSkill.find(kEmber);
    for (const Case c : {Case{1, 1, 4, 4, 0},
                         {1, 3, 0, 4, 2},
                         {1, 3, 0, 6, 0},
                         {3, 1, 5, 6, 2},
                         {3, 1, 5, 8, 0},
                         {3, 4, 6, 8, 4},
                         {2, 0, 5, 5, 2}}) {
        skill.cooldown = {c.rest, c.period};
        general->skillUseRound.at(kEmber) = c.lastUse;
        history->SetCurRound(c.round);
        EXPECT_EQ(strategies::roundsToWait(*general, skill), c.wait) << c.rest << "," << c.period << " in " << c.round;
    }
}

TEST_F(BattleMenus, ItemsAreChosenFromTheGridOrThePopup) {
    general->SetBaseMp(0);
    general->SetGoodsAddMp(0);
    // Here kHerb + 1 is a row, the item after the herb. In the getItemRect call below, the same
    // expression is the herb's own number, since that call takes row + 1; hence the tap selects
    // the herb.
    history->setConsumeGoodNum(kHerb + 1, 0, 12);
    choose(ActionChoice::Item);
    shot("item-grid");
    // A tap outside the grid gives up the choice and brings the ring back.
    tapAt(20, 200);
    ASSERT_TRUE(ring());

    choose(ActionChoice::Item);
    const engine::Rect cell =
        static_cast<NewSecondSelectScreen*>(chess().getCurScreen())->getGrid()->getItemRect(kHerb + 1);
    tapAt(cell.origin.x + 20, cell.origin.y + 20);
    EXPECT_EQ(screen->controler.selectedGood, qvData->dicItem.find(kHerb));

    SecondSelectController::getInstance()->show(true);
    play("wait 50\ntap Image_icon\nexpect not node ListView_2");
    EXPECT_EQ(state(), BattleState::ChooseTarget);
}

// A heal or a cure is not spent on a general who lacks nothing that it gives: the preview promises no chance of it
// landing and says why, the tap says so too, and the MP, the item and the turn stay. Once he is hurt or ailing, the
// same tap gives it.
TEST_F(BattleMenus, AHealOrACureIsNotSpentOnAGeneralWhoLacksNothing) {
    // kNone fills the half of a case that is not used: a case names either an item or a strategy.
    constexpr int kAren = 0, kElixir = 21, kSpringWater = 22, kClearSalve = 23, kPurify = 7, kNone = -1;
    HistoryActor* comrade = place(kAren, Side::Own, 5, 3).actor;
    general->learnedSkills = {{kMend, 1}, {kPurify, 1}};
    BattleControler& control = screen->controler;
    // The key names the message expected when there is nothing to mend. The functions ail and
    // mended are plain function pointers, so the lambdas stored in them can't capture anything;
    // what they need comes in as the argument.
    struct Case {
        const char* name;
        int item, skill;
        const char* key;
        void (*ail)(HistoryActor&);
        bool (*mended)(const HistoryActor&);
    };
    // A loss of 10 HP has to lie within what the weakest heal of the table restores, because
    // healed asks for full HP.
    const auto hurt = [](HistoryActor& g) { g.SetCurHp(g.getTotalHP() - 10); };
    const auto healed = [](const HistoryActor& g) { return g.GetCurHp() == g.getTotalHP(); };
    const Case cases[] = {
        {"a herb", kHerb, kNone, "hpyiman", hurt, healed},
        {"an elixir, which fills up what is missing", kElixir, kNone, "hpyiman", hurt, healed},
        {"Mend", kNone, kMend, "hpyiman", hurt, healed},
        {"Spring Water", kSpringWater, kNone, "mpyiman", [](HistoryActor& g) { g.SetCurMp(g.getTotalMP() - 10); },
         [](const HistoryActor& g) { return g.GetCurMp() == g.getTotalMP(); }},
        {"a Clear Salve, which cures every state", kClearSalve, kNone, "wuyichang",
         [](HistoryActor& g) { g.states.state933 = -1; }, [](const HistoryActor& g) { return g.states.state933 == 0; }},
        {"Purify, which cures the states it finds", kNone, kPurify, "wuyichang",
         [](HistoryActor& g) { g.states.state932 = -1; }, [](const HistoryActor& g) { return g.states.state932 == 0; }},
    };
    // Puts the state back to ActionMenu so that a new choice can start after the last case. The
    // pointer visits (6, 6) first, so that coming to the comrade is a move onto his cell even when
    // it already rested there. A failed assertion leaves this lambda but not the test around it.
    const auto aim = [&](const Case& use) {
        control.state = BattleState::ActionMenu;
        use.item != kNone ? control.SelectGood(qvData->dicItem.find(use.item))
                          : control.SelectSkill(qvData->dicSkill.find(use.skill));
        ASSERT_EQ(state(), BattleState::ChooseTarget);
        hoverCell(6, 6);
        hoverCell(comrade->x, comrade->y);
    };
    const auto cellPixels = [&] {
        paint();
        std::vector<Pixel> pixels;
        const DPoint at = mapview::toScreen({comrade->x, comrade->y});
        for (int i = 0; i < kCellSize * kCellSize; ++i)
            pixels.push_back(chess().getGraphics()->getPixel(at.x + i % kCellSize, at.y + i / kCellSize));
        return pixels;
    };
    // The chance of landing shows over the general as long as he has one.
    const auto promised = [&] {
        // Finds out whether the chance is drawn by painting the cell twice, once with the
        // percentage set to -1 and once with the true one, and comparing the pixels. The true
        // value must be put back before the second painting, for the comparison and for the code
        // that runs later.
        BattleActor& shown = *BattleControler::getBattleActor(comrade->actorId);
        const int percent = std::exchange(shown.hitPercent, -1);
        const std::vector<Pixel> without = cellPixels();
        shown.hitPercent = percent;
        return cellPixels() != without;
    };
    for (const Case& use : cases) {
        SCOPED_TRACE(use.name);
        // Bag, HP, MP and states are restored for each case, since the case before has used up an
        // item or MP. The copies of the MP and the goods are what the later checks compare with.
        hold({{kHerb, 3}, {kElixir, 3}, {kSpringWater, 3}, {kClearSalve, 3}});
        comrade->SetCurHp(comrade->getTotalHP());
        comrade->SetCurMp(comrade->getTotalMP());
        comrade->states = {};
        const int mp = general->GetCurMp();
        const std::map<int, int> goods = history->getConsumeGoodList();

        aim(use);
        const auto* panel = dynamic_cast<const AttackGainInfo*>(screen->infoPopup);
        ASSERT_NE(panel, nullptr);
        EXPECT_STREQ(panel->summary().key, use.key);
        if (use.skill == kMend || use.item == kClearSalve) shot(fmt::format("spent-for-nothing-{}", use.key));
        if (use.skill != kNone) {
            EXPECT_FALSE(promised()) << "a chance of landing shows over him";
        }
        // With the panel open, a press would close it instead of reaching the comrade, so it is
        // removed first.
        screen->clear(screen->infoPopup);
        clickCell(comrade->x, comrade->y);
        play(fmt::format("wait-for text \"{}\"", LL(use.key)));
        EXPECT_EQ(state(), BattleState::ChooseTarget);
        // Sixty ticks give a cost that is charged late the time to show before the MP, the goods
        // and the turn are compared.
        step(60);
        EXPECT_EQ(general->GetCurMp(), mp);
        EXPECT_EQ(history->getConsumeGoodList(), goods);
        EXPECT_FALSE(general->turn.actionFinished);
        // The limit of five presses keeps the test from hanging if the message does not close.
        for (int press = 0; press < 5 && RichLabelController::getInstance()->isShow(); ++press) {
            RichLabelController::getInstance()->press();
            step(2);
        }

        use.ail(*comrade);
        aim(use);
        // The first panel went with the clear above, so the new one has to be fetched from the
        // screen again.
        panel = dynamic_cast<const AttackGainInfo*>(screen->infoPopup);
        ASSERT_NE(panel, nullptr);
        EXPECT_STRNE(panel->summary().key, use.key);
        if (use.skill != kNone) {
            EXPECT_TRUE(promised()) << "no chance of landing shows over him";
        }
        screen->clear(screen->infoPopup);
        clickCell(comrade->x, comrade->y);
        EXPECT_NE(state(), BattleState::ChooseTarget);
        play("wait-for awaits orders");
        EXPECT_TRUE(use.mended(*comrade));
        // The comparison counts as 1 for the item used and 0 for the others, so a bag of 3 herbs
        // goes to 2 and the rest stay at 3. For a strategy the item is -1, which matches no entry.
        for (const auto& [item, count] : goods) EXPECT_EQ(history->getConsumeGoodNum(item), count - (item == use.item));
        EXPECT_EQ(general->GetCurMp() < mp, use.skill != kNone);
        // Gives the general his turn back, along with the pointers and the move list that SetUp
        // prepared, so that the next case can act.
        general->turn.actionFinished = 0;
        history->cur_actor = control.ai.actor = general;
        control.ai.GenerateMoveList(general);
    }
}

TEST_F(BattleMenus, AnItemsCellNamesItsAmountBesideItsKind) {
    constexpr int kElixir = 21, kFirePot = 25, kSalve = 23;
    hold({{kHerb, 3}, {kElixir, 1}, {kFirePot, 2}, {kSalve, 1}});
    // The popup is shown here without going through the ring, so the kind of selection and its
    // handler are set by hand.
    new_select_type = 0;
    secondSelectHandler = &screen->controler;
    SecondSelectController* list = SecondSelectController::getInstance();
    list->show(true);
    list->addParent(ChessApplication::getInstance()->getSceneBySelf());
    // The heal's kind ends in its sign, so the figure follows it bare.
    play(
        "wait 50\n"
        "expect node ListView_2 text \"HP +50\"\n"
        "expect node ListView_2 text \"HP + Full\"\n"
        "expect node ListView_2 text \"Damage -40\"\n"
        "expect not node ListView_2 text \"HP ++\"");
    EXPECT_EQ(strategies::effectText(qvData->dicItem[kSalve]), LL("jiechusuoyouyichang"));
}

TEST_F(BattleMenus, TheGridKeepsTreasureStrategiesApart) {
    // Rows 0 to 13 are learned and the treasure strategies begin at row 3, so the grid's cells
    // hold rows 3, 4, 5 and so on.
    for (int row = 0; row < 14; ++row) general->learnedSkills[row] = 1;
    modConst->IS_TREASURE_SKILL = 1;
    modConst->TREASURE_SKILL_NUM = kGale + 1;
    qvData->dicSkill.find(kMend)->cooldown = {1, 3};
    choose(ActionChoice::TreasureOrBesiege);
    shot("strategy-grid");
    const DRect grid = static_cast<NewSecondSelectScreen*>(chess().getCurScreen())->getGrid()->rect;
    // The offset 2 * 84 + 20 = 188 falls in the third cell, which is Mend at row 5. Its cooldown
    // makes the tap choose nothing, and the grid stays open for the tap on the first cell, Gale.
    tapAt(grid.x + 2 * 84 + 20, grid.y + 20);
    EXPECT_EQ(screen->controler.selectedSkill, nullptr);
    tapAt(grid.x + 20, grid.y + 20);
    EXPECT_EQ(screen->controler.selectedSkill, qvData->dicSkill.find(kGale));
}

TEST_F(BattleMenus, BannersFillThemselvesAndLeave) {
    // The banner itself advances the round, from 0 to 1, so showing it twice would count two
    // rounds.
    history->SetCurRound(0);
    BattleRoundController::getInstance()->show(true);
    step(45);
    shot("round-banner");
    EXPECT_EQ(history->GetCurRound(), 1);
    play("wait 30\nexpect not node huiheshu");
    EXPECT_FALSE(BattleRoundController::current());

    BattleStartController::getInstance()->show(true);
    step(110);
    shot("battle-start");
    play("expect node Image_2\nwait 25\nexpect not node Image_2");

    winConditionInfo = "Defeat the raiders' captain.\nEdrin must not fall.";
    // A round limit of 0 means no limit, and the panel must say so in words.
    history->SetMaxRound(0);
    BattleWinConditionController::getInstance()->show(true);
    play("wait 56\nexpect text " + LL("wuxianzhi"));
    shot("win-condition");
    play("key back\nwait 20\nexpect not node Text_1_0");

    // The bonus slots hold pointers to these two locals, which have to outlive the banner. The
    // last check shows that the first slot is null again by then. The null in the middle leaves
    // its name out without moving the third one up.
    HistoryGood sword(0), herb(kHerb);
    choujinNum = 750;
    battleBonusGood = {&sword, nullptr, &herb};
    BattleBonusController::getInstance()->show(true);
    play("wait 45\nexpect text x750\nexpect node name_item1\nexpect not node name_item2\nexpect node name_item3");
    shot("trophies");
    step(30);
    EXPECT_EQ(battleBonusGood[0], nullptr);
}

TEST_F(BattleMenus, TheRosterListsThoseOnTheField) {
    place(0, Side::Own, 3, 3);
    // Three own generals are placed, but this one is off the field, so the list has two entries.
    place(1, Side::Own, 4, 3).actor->battleState = Presence::OffField;
    general->states.abilityState[0] = 1;
    ArmyInfoController::getInstance()->show(true);
    shot("roster");
    auto* own = widgets::require<widgets::ListView>(ArmyInfoController::current(), "ListView_wj");
    EXPECT_EQ(own->numChildren(), 2);
    EXPECT_EQ(widgets::require<widgets::Text>(own, "Text_WuLi")->getString(),
              fmt::format("{}/{}", general->getAttackValue(), general->getRealAbility(0, false, nullptr)));
    play("tap Button_DiJun\nexpect not node ListView_wj\ntap Text_name");
    EXPECT_EQ(current_actor_yv, foe);
}

TEST_F(BattleMenus, TheOlderRosterSwitchesSides) {
    const DRect dialog = chess().open<ArmyInfoScreen>()->rect;
    shot("older-roster");
    // Both taps are offsets from the dialog's corner: the first changes to the other side, the
    // second picks the foe's entry.
    tapAt(dialog.x + 510, dialog.y + 75);
    tapAt(dialog.x + 100, dialog.y + 148);
    EXPECT_EQ(current_actor_yv, foe);
}

TEST_F(BattleMenus, TheTutorialLetsTouchesThroughOnlyItsHole) {
    history->game_scene = 0;
    // The guide lives on the stack while the application keeps a pointer to it as the top screen.
    // It has to be ended before the test returns, and the last check shows that the pointer is
    // then null.
    GuideScreen guide(screen, GuideScreen::Type::Legend);
    chess().setTopScreen(&guide);
    step(20);
    shot("guide-legend");
    step(345);
    ASSERT_EQ(guide.getStep(), 1);
    shot("guide-hole");
    // A tap outside the hole must not reach the battle, whose state therefore stays ChooseUnit.
    tapAt(20, 200);
    EXPECT_EQ(state(), BattleState::ChooseUnit);
    tapAt(guide.getHole());
    EXPECT_EQ(guide.getStep(), 2);
    // The number of taps needed to leave step 2 isn't fixed, as a message may have to be pressed
    // away first. The limit of five ends the loop if the guide stays where it is.
    for (int taps = 0; taps < 5 && guide.getStep() == 2; ++taps) {
        step(20);
        if (RichLabelController::getInstance()->isShow()) RichLabelController::getInstance()->press();
        tapAt(450, 340);
    }
    EXPECT_EQ(guide.getStep(), 4);
    EXPECT_TRUE(screen->controler.ai.guideLock);
    guide.endTeach();
    EXPECT_FALSE(screen->controler.ai.guideLock);
    EXPECT_EQ(chess().getTopScreen(), nullptr);
}

// The shop of the field opens its buy and sell dialogs to a general who begins a round on its cell. Back closes them
// one at a time, the details of a piece first, as the close buttons do, and asks nothing about leaving the game.
TEST_F(BattleMenus, BackClosesTheFieldsShopOneDialogAtATime) {
    constexpr int kFullShop = 2;
    history->var(Var::BattleShopMode) = kFullShop;
    // The last two numbers are the shop's cell and the first two the armoury's; -1 marks the one
    // that the field doesn't have.
    history->facelift_values = {-1, -1, general->x, general->y};
    history->OpenBattleFacelift();
    step(2);
    ASSERT_EQ(chess().getCurScreen()->screenId, ScreenId::Buy);
    // A hold just past the long-press time opens the details of the piece.
    player().tap(pixelAt(100, 135), engine::LongPress::kTicks + 2);
    ASSERT_EQ(chess().getCurScreen()->screenId, ScreenId::GoodInfo);

    // The screens lie on one another as Battle, Sell, Buy and details, so three presses of back
    // uncover Buy, then Sell, then Battle.
    for (const ScreenId left : {ScreenId::Buy, ScreenId::Sell, ScreenId::Battle}) {
        play("key back\nwait 2\nexpect not text Do you want to leave the game?");
        EXPECT_EQ(chess().getCurScreen()->screenId, left);
    }
    EXPECT_EQ(chess().getScreenByID(ScreenId::Sell), nullptr);
}

// The armoury of the field opens to a general who begins a round on its cell. Back answers the question over it, then
// closes the details of a worn piece, then the armoury, one at a time, and asks nothing about leaving the game.
TEST_F(BattleMenus, BackClosesTheFieldsArmouryAndWhatStandsOverIt) {
    constexpr int kShopAndArmoury = 1;
    history->army.add(static_cast<int16_t>(general->actorId));
    history->var(Var::BattleShopMode) = kShopAndArmoury;
    history->facelift_values = {general->x, general->y, -1, -1};
    history->OpenBattleFacelift();
    step(2);
    ASSERT_EQ(chess().getCurScreen()->screenId, ScreenId::Armor);
    // A missing control is reported without ending the test, because a fatal assertion can't be
    // used in a function that returns a value. The caller then gets an empty rectangle.
    const auto control = [this](int id) {
        for (const QVControl* one : chess().getCurScreen()->getControls())
            if (one->id == id) return one->rect;
        ADD_FAILURE() << "no control " << id;
        return DRect();
    };
    // He must wear a weapon to begin with, or finding it still on him after the question is
    // refused would prove nothing.
    ASSERT_TRUE(general->weapon.isNormalGood());

    tapAt(control(ArmorScreen::kUnloadAll));
    step(2);
    ASSERT_TRUE(ComformScreenController::getInstance()->isShown());
    // Back counts as a refusal: the question closes, the weapon stays on and the armoury remains
    // open.
    play("key back\nwait 2");
    EXPECT_FALSE(ComformScreenController::getInstance()->isShown());
    EXPECT_TRUE(general->weapon.isNormalGood());
    ASSERT_EQ(chess().getCurScreen()->screenId, ScreenId::Armor);

    const DRect icon = control(ArmorScreen::kSlotIcons);
    player().tap(pixelAt(icon.x + icon.width / 2, icon.y + icon.height / 2), engine::LongPress::kTicks + 2);
    ASSERT_EQ(chess().getCurScreen()->screenId, ScreenId::GoodInfo);
    for (const ScreenId left : {ScreenId::Armor, ScreenId::Battle}) {
        play("key back\nwait 2\nexpect not text Do you want to leave the game?");
        EXPECT_EQ(chess().getCurScreen()->screenId, left);
    }
    EXPECT_EQ(chess().getScreenByID(ScreenId::Armor), nullptr);
}

}  // namespace

/*
 * Drives the item detail view through a running sample game, both as a read-only card and as the
 * place where jades are put into worn equipment. The tests open the view with
 * HistoryGood::WeaponDetail, act on it with scripted taps and keys, then read the widgets, the
 * working copy of the item and the player's stock. Stock changes as soon as a jade is touched,
 * while the worn item changes when the view closes, so the order of touch, check and close
 * matters. The last test needs no game and checks the slot lists of an item record directly.
 */
#include <gmock/gmock.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RecordingSink.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/AccessoryController.h"
#include "ui/items/backpack/AccessoryView.h"
#include "ui/items/backpack/EnchantSlots.h"

namespace {

using namespace support::sample;

class AccessoryViewTest : public support::RunningGame {
protected:
    // Every test starts with Aren in the army wearing a fresh iron sword. UpdataGoodEffect runs
    // after the weapon is assigned, because the tests on abilities compare values that depend on
    // what is worn.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->DealActorJoin(kAren, 5, false);
        aren().weapon = HistoryGood(kIronSword, 1);
        aren().UpdataGoodEffect(1);
    }
    // The controller is one shared instance, so a view left open by a test is closed here, while
    // the game behind it still exists.
    void TearDown() override {
        if (detail().isShown()) detail().show(false);
        RunningGame::TearDown();
    }

    static HistoryActor& aren() { return *history->actor(kAren); }
    static AccessoryController& detail() { return *AccessoryController::getInstance(); }
    static const AccessoryView& view() { return detail().view(); }
    static int held(int item) { return history->getConsumeGoodNum(item); }
    static std::string text(const char* name) {
        return widgets::require<widgets::Widget>(&detail().view(), name)->getText();
    }
    // Counts class names, not rows: a row with children counts each child, and a childless row,
    // such as the single line for all troops, counts as one. Rows of 3, 3 and 1 give 7, and an
    // empty list gives 0.
    static int troopEntries() {
        int entries = 0;
        for (widgets::Widget* row : widgets::require<widgets::ListView>(&detail().view(), "ListView_2")->getItems())
            entries += row->numChildren() == 0 ? 1 : row->numChildren();
        return entries;
    }

    // Opens the view on Aren's own weapon object, not on a temporary, so that what the view writes
    // back on closing can be read from aren().weapon.
    void openWorn(bool modify = true) {
        aren().weapon.WeaponDetail(mainScene(), &aren(), modify, "", "");
        step(2);
    }
    /// The jade cells of the list, in order.
    std::vector<std::string> jadeCells() const {
        std::vector<std::string> names;
        for (widgets::Widget* row : widgets::require<widgets::ListView>(&detail().view(), "ListView_1")->getItems())
            for (widgets::Widget* cell : row->getWidgets()) names.push_back(cell->getName());
        return names;
    }
    static std::string jade(int item) { return "Jade_" + std::to_string(item); }
    // Cells are named after their item id, so a jade is tapped by id wherever it stands in the
    // list.
    void touchJade(int item) { play("tap " + jade(item) + "\nwait 2"); }
};

TEST_F(AccessoryViewTest, ShowsAnItemReadOnlyAndTheBackKeyClosesIt) {
    // Compared again after closing, to show that the view takes itself off the list of back key
    // receivers.
    const int viewsBefore = KeyBackController::getInstance()->viewControllerSize();
    HistoryGood(kLantern, 1).WeaponDetail(mainScene(), nullptr, false, "", "");
    step(2);
    shot("accessory-lantern");
    EXPECT_TRUE(detail().isShown());
    EXPECT_FALSE(view().isEnchantMode());
    EXPECT_EQ(text("Text_icon_name"), "Quiet Lantern");
    EXPECT_EQ(text("Text_deng_ji"), "Lv1");
    EXPECT_EQ(text("Text_bu_dui"), "");
    play("expect text \"All troops\"\nexpect not Panel_2");
    EXPECT_EQ(troopEntries(), 1);

    play("key back\nwait 2\nexpect not Panel_1");
    EXPECT_FALSE(detail().isShown());
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), viewsBefore);
    // Hidden, the view leaves the key to the screens below.
    EXPECT_FALSE(detail().popView());
}

TEST_F(AccessoryViewTest, GivenNameAndPictureReplaceTheItemsOwn) {
    HistoryGood offer(kHerb, 1);
    offer.WeaponDetail(mainScene(), nullptr, false, "Spring Bundle", "Items/22.png");
    step(2);
    EXPECT_EQ(text("Text_icon_name"), "Spring Bundle");
    EXPECT_EQ(widgets::require<widgets::Widget>(&detail().view(), "Image_icon")->getPicture().name(), "Items/22.png");
}

TEST_F(AccessoryViewTest, TheExperienceBarAndTheTroopsFollowTheItem) {
    HistoryGood spear(kAshSpear, 1);
    spear.SetGoodExp(25);
    spear.WeaponDetail(mainScene(), nullptr, false, "", "");
    step(2);
    const int needed = std::stoi(text("Text_exp_3"));
    // The needed experience divides below, so a zero has to stop the test here.
    ASSERT_GT(needed, 0);
    // The bar is compared with a whole percentage, as the division is done in integers: if 60 were
    // needed, 2500 / 60 would give 41.
    EXPECT_EQ(text("Text_exp_1"), "25");
    EXPECT_FLOAT_EQ(widgets::require<widgets::LoadingBar>(&detail().view(), "LoadingBar_1")->getPercent(),
                    25 * 100 / needed);
    // Troops three to a row, each a usable class.
    int usable = 0;
    // The expected number comes from the class table itself, so the test follows the sample data
    // when classes are added or their equipment changes.
    for (const OccupationType& jobClass : qvData->dicJobClass)
        usable += qvData->jobCanUseGood[jobClass.jobid][kAshSpear] != 0;
    EXPECT_EQ(troopEntries(), usable);
    for (widgets::Widget* row : widgets::require<widgets::ListView>(&detail().view(), "ListView_2")->getItems())
        EXPECT_LE(row->numChildren(), 3);
    EXPECT_FALSE(widgets::require<engine::Sprite>(&detail().view(), "Sprite_1")->isVisible());
}

// The troops that may use a piece go under their heading; a supply that no troop wears has neither.
TEST_F(AccessoryViewTest, OnlyWhatSomeTroopUsesHasATroopsHeading) {
    constexpr int kSealOfRank = 24;
    // The sword stands at both ends on purpose: its second showing proves that the heading hidden
    // for the seal comes back when the same view is used again.
    const std::pair<int, bool> rows[] = {
        {kIronSword, true}, {kLantern, true}, {kSealOfRank, false}, {kIronSword, true}};
    for (const auto& [item, heading] : rows) {
        HistoryGood(item, 1).WeaponDetail(mainScene(), nullptr, false, "", "");
        play("wait 2");
        EXPECT_EQ(widgets::require<widgets::Widget>(&detail().view(), "Text_bu_dui_title")->isVisible(), heading)
            << item;
        EXPECT_EQ(troopEntries() > 0, heading) << item;
        if (item == kSealOfRank) shot("accessory-seal-of-rank");
        play("key back\nwait 2");
    }
}

TEST_F(AccessoryViewTest, FillsSwapsAndEmptiesTheSlotsOfTheWornWeapon) {
    // With this switch at zero the view opens without slots and nothing below could work.
    ASSERT_NE(modConst->SHOW_FU_MO, 0);
    history->setConsumeGoodNum(kEmberJade, 2, 0);
    history->setConsumeGoodNum(kTideJade, 1, 0);
    // Measured with the slots empty, as the base for both comparisons further down.
    const int attack = aren().getRealAbility(0, false, nullptr);
    support::RecordingSink sink;
    openWorn();
    shot("accessory-enchant");
    ASSERT_TRUE(view().isEnchantMode());
    EXPECT_EQ(view().getSelectedSlot(), 0);
    EXPECT_THAT(jadeCells(), testing::ElementsAre(jade(kEmberJade), jade(kTideJade)));
    play("expect node Text_1_0_0_0 text \"No slot\"\nexpect Image_29");

    touchJade(kEmberJade);
    EXPECT_EQ(held(kEmberJade), 1);
    // A slot stores the item id plus one, which leaves 0 free to mean an empty slot. Code that
    // reads a slot has to subtract one to get back to the item.
    EXPECT_EQ(view().getWorkingGood().accessory1, kEmberJade + 1);
    // Nothing reaches the item before the view closes.
    EXPECT_EQ(aren().weapon.accessory1, 0);
    const auto events = sink.named("equipment_enchantment");
    // The size is asserted before the first element is read. The event carries ids as text, and an
    // empty slot is reported as "0" with an empty name.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("old_first_position").asText(), "0");
    EXPECT_EQ(events[0].at("new_first_position").asText(), std::to_string(kEmberJade + 1));
    EXPECT_EQ(events[0].at("old_first_position_name").asText(), "");
    EXPECT_EQ(events[0].at("new_first_position_name").asText(), "Ember Jade");

    // Another jade in the same slot sends the first one back.
    touchJade(kTideJade);
    // The swap returns the ember jade, 1 + 1 = 2, and uses up the only tide jade, 1 - 1 = 0. A
    // jade with none left drops out of the list, so one cell remains.
    EXPECT_EQ(held(kEmberJade), 2);
    EXPECT_EQ(held(kTideJade), 0);
    EXPECT_THAT(jadeCells(), testing::ElementsAre(jade(kEmberJade)));
    touchJade(kEmberJade);
    EXPECT_EQ(held(kTideJade), 1);

    play("tap Button_close\nwait 2");
    EXPECT_FALSE(detail().isShown());
    // Closing is what copies the working good to the worn weapon, and only then can the ability
    // rise.
    EXPECT_EQ(aren().weapon.accessory1, kEmberJade + 1);
    EXPECT_GT(aren().getRealAbility(0, false, nullptr), attack);

    // The selected slot's frame takes the jade out again.
    openWorn();
    EXPECT_EQ(view().getWorkingGood().accessory1, kEmberJade + 1);
    // Tapping the frame of the slot already selected empties it. The back key then saves in the
    // same way as the close button, and the ember stock goes from 1 to 2.
    play("tap Image_1\nwait 2\nkey back\nwait 2");
    EXPECT_EQ(aren().weapon.accessory1, 0);
    EXPECT_EQ(held(kEmberJade), 2);
    EXPECT_EQ(aren().getRealAbility(0, false, nullptr), attack);
}

TEST_F(AccessoryViewTest, AnotherSlotTakesOnlyTheJadesThatFitIt) {
    history->setConsumeGoodNum(kEmberJade, 1, 0);
    history->setConsumeGoodNum(kTideJade, 1, 0);
    openWorn();
    // Each "_0" after Image_1 moves one slot on: Image_1 is slot 0, Image_1_0_0 is slot 2 and
    // Image_1_0_0_0 is slot 3. Both jades are in stock, so the shorter list is due to the slot.
    play("tap Image_1_0_0\nwait 2");
    EXPECT_EQ(view().getSelectedSlot(), 2);
    EXPECT_THAT(jadeCells(), testing::ElementsAre(jade(kTideJade)));
    // The fourth slot takes nothing, but it can be chosen.
    play("tap Image_1_0_0_0\nwait 2");
    EXPECT_EQ(view().getSelectedSlot(), 3);
    EXPECT_TRUE(jadeCells().empty());
}

TEST_F(AccessoryViewTest, OnlyEquipmentOpenedToModifyIsEnchanted) {
    history->setConsumeGoodNum(kEmberJade, 1, 0);
    // Slots appear when the view is opened to modify and the game switch is on; dropping either
    // one gives the plain view.
    const struct {
        bool modify;
        int enchants;
        bool expected;
    } cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
    for (const auto& [modify, enchants, expected] : cases) {
        modConst->SHOW_FU_MO = enchants;
        openWorn(modify);
        EXPECT_EQ(view().isEnchantMode(), expected) << modify << enchants;
        play(expected ? "expect Panel_2" : "expect not Panel_2");
        play("key back\nwait 2");
    }
    // The loop leaves the switch at 0. It has to be on again here, or the herb would be refused
    // because of the switch and not because of its kind.
    modConst->SHOW_FU_MO = 1;
    // A stackable item never is.
    history->setConsumeGoodNum(kHerb, 1, 0);
    HistoryGood herb(kHerb, 1);
    herb.WeaponDetail(mainScene(), nullptr, true, "", "");
    // Checked without a step in between: the mode is already decided when WeaponDetail returns.
    EXPECT_FALSE(view().isEnchantMode());
    detail().show(false);
}

TEST_F(AccessoryViewTest, ASecondOpeningKeepsWhatTheFirstChanged) {
    history->setConsumeGoodNum(kEmberJade, 1, 0);
    openWorn();
    touchJade(kEmberJade);
    // A screen below opens the view again before it has closed.
    HistoryGood(kLantern, 1).WeaponDetail(mainScene(), nullptr, false, "", "");
    step(2);
    // The sword was saved though neither the button nor the back key was used. The jade is in the
    // slot and gone from stock, 1 - 1 = 0, so it is neither lost nor doubled.
    EXPECT_EQ(aren().weapon.accessory1, kEmberJade + 1);
    EXPECT_EQ(held(kEmberJade), 0);
    // One entry is the lantern's line for all troops, so the list was refilled for the second
    // item.
    EXPECT_EQ(troopEntries(), 1);
}

TEST_F(AccessoryViewTest, InBattleTheSlotsTakeNoTouches) {
    history->setConsumeGoodNum(kEmberJade, 1, 0);
    history->game_state = GameState::Battle;
    openWorn();
    // Tries both kinds of touch, a jade in the list and the frame of the second slot; the
    // selection and the stock must stay as they were.
    play("tap " + jade(kEmberJade) + "\nwait 2\ntap Image_1_0\nwait 2");
    EXPECT_EQ(view().getSelectedSlot(), 0);
    EXPECT_EQ(held(kEmberJade), 1);
    // The view is still open here, so TearDown closes it with the state back at Story.
    history->game_state = GameState::Story;
}

TEST(EnchantSlots, ReadTheSlotListsOfTheItemRecord) {
    GoodAttr item;
    EXPECT_EQ(EnchantSlots::firstUsable(item), EnchantSlots::kNone);
    // A list holding just 0 and an empty list both mean a slot that takes nothing, so the first
    // usable slot is the third, index 2.
    item.Itidnum1 = {0};
    item.Itidnum2 = {};
    item.Itidnum3 = {903, 904};
    item.Itidnum4 = {901};
    EXPECT_EQ(EnchantSlots::firstUsable(item), 2);
    EXPECT_FALSE(EnchantSlots::isUsable(item, 0));
    EXPECT_TRUE(EnchantSlots::accepted(item, 3).contains(901));
    // An index past the four lists yields an empty set, so callers need no range check of their
    // own.
    EXPECT_TRUE(EnchantSlots::accepted(item, 7).empty());
}

}  // namespace

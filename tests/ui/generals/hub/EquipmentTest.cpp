/*
 * Drives a general's weapon slot through scripted taps and checks both what the screen shows and
 * what the game state holds. The fixture starts a game with its generals at level 5, and
 * openWeapons walks from the details view to the slot's list. The test fills the slot and the
 * store room before that walk.
 */
#include <gmock/gmock.h>

#include "HubGame.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/SampleWorld.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/equipment/ZhuangbeiViewNew.h"

namespace {

using namespace support::sample;

constexpr int kSteelSword = 1;

class HubEquipment : public support::HubGame {
protected:
    HubEquipment() : HubGame(5) {}

    static HistoryActor& aren() { return *history->actor(kAren); }
    // Searches for Aren's row by its text, so the test does not depend on how the list is sorted;
    // the index found then addresses the same row in the tap.
    void openWeapons() {
        CharactorDetailsViewNew::getInstance();
        play("wait-for n15\nwait 10");
        auto* list = ui::require<ui::List>(CharactorDetailsViewNew::current()->selectPage(), "n15");
        for (int i = 0; i < list->getNumItems(); ++i)
            if (ui::require(list->getItem(i), "n14")->getText() == "Aren Holt")
                play("tap n15/n4[" + std::to_string(i) + "]\nwait-for lvadd\nwait 5");
        play("tap btn_wuqi\nwait-for list_equip\nwait 10");
    }
    // Needs the equipment screen open, as current() is null once it has closed.
    static int listed() {
        return ui::require<ui::List>(ZhuangbeiViewNew::current()->page(), "list_equip")->getNumItems();
    }
};

// The slot lists the store room's pieces that the general may wear there; a quality leaves only its own, and the
// piece picked replaces the worn one, which goes back to the store room; a tap beside the panels closes the screen.
TEST_F(HubEquipment, ListsFiltersAndReplaces) {
    aren().weapon = HistoryGood(kIronSword, 1);
    history->addGood(HistoryGood(kSteelSword, 1));
    history->addGood(HistoryGood(kDawnbrand, 1));
    history->addGood(HistoryGood(kAshSpear, 1));
    history->addGood(HistoryGood(kLeatherMail, 1));
    openWeapons();
    // Of the four pieces added, Steel Sword and Dawnbrand count; the spear, the mail and the worn
    // Iron Sword do not.
    EXPECT_EQ(listed(), 2);
    play("expect node n32 text \"Take off\"");
    const int quality = qvData->dicItem[kDawnbrand].quality;
    play("tap btn_shaiXuan2\nwait 2\ntap list_shaiXuan1 text \"" + LL(("pinzhi" + std::to_string(quality)).c_str()) +
         "\"\nwait 5");
    EXPECT_EQ(listed(), 1);
    play("tap btn_shaiXuan2\nwait 2\ntap list_shaiXuan1 text \"" + LL("quanbu") + "\"\nwait 5");
    EXPECT_EQ(listed(), 2);

    play("tap list_equip text \"Steel Sword\"\nwait 5\nexpect node n32 text \"Replace\"\ntap n32\nwait 5");
    // The list holds two rows before and after the swap, Steel Sword out and Iron Sword in, so the
    // count alone could not prove it.
    EXPECT_EQ(aren().weapon.GetGoodID(), kSteelSword);
    EXPECT_TRUE(std::ranges::any_of(history->goods, [](const auto& good) { return good->GetGoodID() == kIronSword; }));
    EXPECT_EQ(listed(), 2);
    EXPECT_FALSE(ui::require(ZhuangbeiViewNew::current()->page(), "view_info")->isVisible());

    play("tap 40 40\nwait 5");
    EXPECT_EQ(ZhuangbeiViewNew::current(), nullptr);
    play("expect node btn_wuqi");
}

}  // namespace

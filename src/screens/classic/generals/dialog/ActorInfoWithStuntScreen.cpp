/*
 * Builds the dialog of one general, with six tabs, three item icons and two lists, and answers its
 * clicks. The constructor creates the controls, ChangeActor fills them from the general, and
 * ChangeTab shows those that belong to the chosen tab. Moving to a neighbour swaps the actor
 * pointer and runs ChangeActor again, so the chosen tab stays. Row n of each list stands for
 * element n of the strategies or stunts vector, which openRow relies on.
 */
#include "screens/classic/generals/ActorInfoWithStuntScreen.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/records/SkillAttr.h"
#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/lists/ListView.h"
#include "screens/classic/generals/dialog/SkillInfoScreen.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "screens/classic/generals/facts/StrategyLists.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/store/dialogs/SimpleInfoScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

ActorInfoWithStuntScreen::ActorInfoWithStuntScreen(HistoryActor* general)
    : DialogScreen(ScreenId::ActorInfoWithStunt), actor(general) {
    // Controls are placed at absolute positions taken from rect, so the frame is sized from the
    // picture and centered before InitControl runs.
    const QVImage* ground = pictures["ActorInfoScreen/bg"];
    rect = {0, 0, widthOf(ground), heightOf(ground)};
    center();
    drawBackground = false;
    InitControl();
    ChangeActor();
    ChangeTab(kStory);
}

void ActorInfoWithStuntScreen::InitControl() {
    const auto addButton = [this](int id, int x, int y, const std::string& name, const std::string& suffix = "") {
        return addControl<DImageButton>(DPoint(rect.x + x, rect.y + y), id, pictures[name + suffix],
                                        pictures[name + "_press" + suffix]);
    };
    // The next button starts 41 pixels after the end of the previous one: a picture 40 wide puts
    // it at 59 + 40 + 41 = 140.
    const int stepWidth = addButton(kPreviousId, 59, 360, "ActorInfoScreen/prev_actor")->rect.width;
    addButton(kNextId, 59 + stepWidth + 41, 360, "ActorInfoScreen/next_actor");
    addButton(kCloseId, 308, 12, "close");

    int y = 63;
    // Each button's x depends on the width of the one before it. The step to the second row reads
    // the kAbilities button, so that tab has to stay in the first row.
    for (const auto& row : {std::array{kStory, kAbilities, kEquipment}, std::array{kTroop, kStrategies, kStunts}}) {
        for (int x = 174; const Tab each : row) {
            tabButtons[each] =
                addButton(kTabs[each].id, x, y, std::string("ActorInfoScreen/") + kTabs[each].picture, "_small");
            tabButtons[each]->setIsTabHostButton(true);
            x += tabButtons[each]->rect.width + 1;
        }
        y += tabButtons[kAbilities]->rect.height + 1;
    }

    for (int slot = 0; slot < kSlotCount; ++slot)
        icons[slot] =
            addControl<ChessIcon>(nullptr, DRect(rect.x + 178, rect.y + 142 + 75 * slot, 32, 32), kIcons[slot].id);

    strategyList = addList(kStrategyListId, 2, "ActorInfoScreen/strategyTitle");
    strategyList->CollumnInfo(0, LL("celueming"), 100);
    strategyList->CollumnInfo(1, "MP", 30);
    stuntList = addList(kStuntListId, 1, "ActorInfoScreen/StuntTitle");
    stuntList->CollumnInfo(0, LL("tejiming"), 130);
    stuntList->setLineSpace(20);
}

ListView* ActorInfoWithStuntScreen::addList(int id, int columns, const char* titlePicture) {
    auto* list = addControl<ListView>(DRect(rect.x + 177, rect.y + 120, 130, 220), id, columns);
    list->settitleBG(pictures[titlePicture], heightOf(pictures[titlePicture]));
    list->noFrame = list->whiteText = true;
    list->bgImage = pictures["ActorInfoScreen/list_bg"];
    return list;
}

HistoryGood& ActorInfoWithStuntScreen::worn(int slot) const {
    // The reference points into the current general, so it must be fetched again after actor
    // changes. Any slot other than weapon and armour gives the assist item.
    return slot == kWeapon ? actor->weapon : slot == kArmour ? actor->coat : actor->assist;
}

void ActorInfoWithStuntScreen::ChangeActor() {
    // The cached texts describe the previous general; dropping them makes paintEquipment build new
    // ones.
    itemTexts.reset();
    for (int slot = 0; slot < kSlotCount; ++slot) icons[slot]->setIcon(history->GetGoodImage(worn(slot).GetGoodID()));

    stunts = talentLists::ofDialog(*actor);
    stuntList->removeAll();
    for (int row = 0; const Talent& stunt : stunts) {
        stuntList->addElement();
        const std::string rounds = stunt.rounds ? checkedFormat(LL("linshitejishengyuhuihe"), *stunt.rounds) : "";
        stuntList->setString(row++, 0, stunt.name + rounds);
    }

    strategies = StrategyLists(*actor).known();
    strategyList->removeAll();
    for (int row = 0; const SkillAttr* skill : strategies) {
        strategyList->addElement();
        strategyList->setString(row, 0, skill->name);
        strategyList->setIcon(row, 0, history->skill_images[skill->imgid]);
        strategyList->setString(row++, 1, std::to_string(skill->costFor(*actor)));
    }
    stuntList->updatePosition();
    strategyList->updatePosition();
}

void ActorInfoWithStuntScreen::ChangeTab(int chosen) {
    // The story, troop and abilities tabs have no controls to show: PaintInfoItem reads this field
    // and paints them.
    tab = chosen;
    for (int each = 0; each < kTabCount; ++each) tabButtons[each]->setStatePress(each == tab);
    for (ChessIcon* icon : icons) icon->visible = tab == kEquipment;
    strategyList->visible = tab == kStrategies;
    stuntList->visible = tab == kStunts;
}

void ActorInfoWithStuntScreen::onMessage(Message* message) {
    const int type = message->type;
    // Returning here keeps the checks below from running on a screen that was just removed.
    if (type == kCloseId + DImageButton::kReleased) return removeScreen(this, true);
    for (const int id : {kNextId, kPreviousId}) {
        if (type != id + DImageButton::kReleased) continue;
        // Without a neighbour the shown general stays as it is.
        if (HistoryActor* other = generalFacts::neighbour(*actor, id == kNextId)) {
            actor = other;
            ChangeActor();
        }
    }
    // Tab buttons report their bare id, while the other controls here add an event offset to
    // theirs.
    for (int each = 0; each < kTabCount; ++each)
        if (type == kTabs[each].id) ChangeTab(each);
    for (const int id : {kStrategyListId, kStuntListId})
        if (type == id + CellList::kClicked) openRow(id);
    // An empty slot opens nothing.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (type == kIcons[slot].id + ChessIcon::kReleased && worn(slot).isNormalGood())
            chess->open<GoodInfoScreen>(&worn(slot));
}

void ActorInfoWithStuntScreen::openRow(int listId) {
    if (listId == kStrategyListId) {
        // The row is checked at both ends before it indexes the vector. The general's seid32Value
        // goes along as the cost percentage, where 0 keeps the table's cost.
        if (const int row = strategyList->getSelectedIndex(); row >= 0 && row < std::ssize(strategies))
            chess->open<SkillInfoScreen>(strategies[row], actor->effects.seid32Value);
    } else if (const int row = stuntList->getSelectedIndex(); row >= 0 && row < std::ssize(stunts)) {
        chess->open<SimpleInfoScreen>(stunts[row].name + "\n" + stunts[row].description, false, this);
    }
}

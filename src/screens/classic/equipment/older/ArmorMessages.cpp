// The older equipment dialog: what the player does.
#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/GameKey.h"
#include "graphics/controls/lists/ListView.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

// Fixes the dialog on one general by hiding the ways to another one, and hides the tab of usable
// goods. An actor outside the army changes nothing.
void ArmorScreen::BattleSetArmor(int actorId) {
    const int position = history->army.indexOf(static_cast<int16_t>(actorId));
    if (position < 0) return;
    selectGeneral(position);
    previous_->visible = next_->visible = tabs_[kUsableTab]->visible = false;
}

void ArmorScreen::onRemove() {
    // An open question is withdrawn before the dialog goes, as its callback works on this object.
    prompts_.dismiss();
    DialogScreen::onRemove();
}

void ArmorScreen::selectGeneral(int position) {
    const int count = history->army.size();
    if (count == 0) return;
    // Wraps round at both ends: in an army of 5, position -1 becomes 4 and 5 becomes 0.
    position_ = (position + count) % count;
    general_ = history->actor(history->army[position_]);
    // Comes before the refresh, which reads points_ for the button states. A change of tab passes
    // here as well, so it also starts the points anew for the same general.
    points_.start(general_);
    UpdateActorInfo();
}

bool ArmorScreen::onKeyPressed(int key) {
    if (key != kKeyBack) return DialogScreen::onKeyPressed(key);
    removeScreen(this, true);
    return true;
}

void ArmorScreen::onMessage(Message* message) {
    constexpr int kChangeArmorSound = 9;
    const int code = message->type;
    // Handled ahead of the check for a general, so that the dialog can be closed with an empty
    // army.
    if (code == kClose + DImageButton::kReleased) return removeScreen(this, true);
    if (!general_) return;

    const int row = goodsList_->getSelectedIndex();
    // The selected row may be missing or lie outside the list, and then there is no chosen item.
    HistoryGood* chosen = row >= 0 && row < std::ssize(goods_) ? goods_[row] : nullptr;
    switch (code) {
        case kGoodsList + ListView::kLongPressed:
            if (chosen) chess->open<GoodInfoScreen>(chosen);
            return;
        case kGoodsList + ListView::kClicked:
            if (!chosen || !outfitter().isCanUse(*chosen) || !outfitter().wear(chosen)) return;
            playSound(kChangeArmorSound);
            return UpdateActorInfo();
        case kUsableList + ListView::kClicked: return askToUse();
        case kPrevious + DImageButton::kReleased: return selectGeneral(position_ - 1);
        case kNext + DImageButton::kReleased: return selectGeneral(position_ + 1);
        case kUsableOnly + Button::kReleased:
            usableOnly_ = !usableOnly_;
            usableToggle_->SetNormalImage(ownPicture(usableOnly_ ? "IsUse_S" : "IsUse_N"));
            return UpdateActorInfo();
        case kUnloadAll + DImageButton::kReleased:
            return prompts_.ask(LL("quedingxiexiasuoyouzhuangbeima"), [this] {
                Outfitter::takeOffWholeArmy();
                UpdateActorInfo();
            });
        case kApply: points_.confirm(); return SetPlusOrMinusButtonEnable();
        default: break;
    }

    // A code is a control's id plus its event. Those with a remainder that the switch didn't take
    // are left to the slots; tabs and point buttons arrive as whole multiples of kIdStep.
    if (code % kIdStep != 0) return onSlotMessage(code);
    if (code >= kTabs && code < kTabs + kTabCount * kIdStep) {
        UpdateButtonStates((code - kTabs) / kIdStep);
        selectGeneral(position_);
    } else if (code >= kPointButtons && code < kApply) {
        // Even numbers are plus and odd ones minus: button 5 is the minus button of row 2.
        const int button = (code - kPointButtons) / kIdStep;
        if (button % 2 == 0)
            points_.plus(kPointValues[button / 2]);
        else
            points_.minus(kPointValues[button / 2]);
        SetPlusOrMinusButtonEnable();
    }
}

void ArmorScreen::onSlotMessage(int code) {
    for (const Slot slot : Outfitter::kSlots) {
        HistoryGood& item = outfitter().worn(slot);
        if (!item.isNormalGood()) continue;
        // Taking off the slot's share of the id lets one pair of tests serve all slots: a release
        // on the area of slot 2 matches when slot is 2 and fails for the others.
        const int event = code - slot * kIdStep;
        if (event == kSlotIcons + ChessIcon::kRightPressed) chess->open<GoodInfoScreen>(&item);
        if (event == kSlotAreas + Button::kReleased && !isUsingGoods()) {
            outfitter().takeOff(slot);
            UpdateActorInfo();
        }
    }
}

void ArmorScreen::askToUse() {
    const int row = usableList_->getSelectedIndex();
    if (row < 0 || row >= std::ssize(offers_) || !offers_[row].usable) return;
    const GoodAttr& item = *offers_[row].item;
    // The id is copied, because offers_ may be rebuilt before the player answers.
    prompts_.ask(GoodsUse::question(item.ueid), [this, id = item.good_id] { CLICK_THE_CONFIRM_BUTTON(id); });
}

void ArmorScreen::CLICK_THE_CONFIRM_BUTTON(int goodId) {
    // The rename layer spends the card itself, so useOne is left out; onPaint refreshes the dialog
    // once the card has been used.
    if (qvData->dicItem[goodId].ueid == ItemKind::RenameCard) return EquipmentPrompts::rename(*general_, goodId);
    prompts_.tell(GoodsUse(*general_, ScreenGeneration::Older).useOne(goodId));
    UpdateActorInfo();
}

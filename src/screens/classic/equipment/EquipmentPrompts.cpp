/*
 * Shows an equipment screen's questions and messages in the one shared dialog. ask ties its answer
 * handler to lifetime_, which dismiss resets, and asking_ records whether a question is still
 * open.
 */
#include "screens/classic/equipment/EquipmentPrompts.h"

#include "screens/classic/generals/RenameLayer.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformScreenController.h"

void EquipmentPrompts::ask(const std::string& question, std::function<void()> onConfirm) {
    using Dialog = ComformScreenController;
    Dialog::getInstance()->setDeterminMenue(
        question, lifetime_.guard([this, onConfirm = std::move(onConfirm)](Dialog::EventType answer) {
            // Cleared before the callback runs, so that a new question asked from there keeps its
            // own mark.
            asking_ = false;
            if (answer == Dialog::CONFIRM) onConfirm();
        }),
        Dialog::TWO_BUTTONS);
    Dialog::getInstance()->show(true);
    asking_ = true;
}

void EquipmentPrompts::tell(const GoodsUse::Refusal& refusal) {
    if (!refusal || refusal->empty()) return;
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(*refusal, {}, ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

void EquipmentPrompts::dismiss() {
    lifetime_.reset();
    // The dialog is shared, so it is hidden just when this object's question is open.
    if (asking_) ComformScreenController::getInstance()->show(false);
    asking_ = false;
}

void EquipmentPrompts::rename(const HistoryActor& general, int cardId) {
    RenameLayer* layer = RenameLayer::create();
    if (!layer) return;
    layer->setActorId(general.actorId + 1, RenameLayer::kWholeName);
    layer->getReName_GoodId(cardId);
}

/*
 * Lists the summed resistances of the current stage, one row for each kind whose sum is not zero.
 * init, and show after a close, go through loadResource, which opens the layout, registers the
 * close listener once and fills the rows. The close event closes the view and empties the shared
 * slot, so that the next getInstance starts afresh.
 */
#include "ui/battle/TubianView.h"

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/codes/Effect.h"
#include "platform/ui/Ui.h"
#include "state/History.h"

namespace {

struct ResistanceRow {
    Effect type;
    const char* titleKey;
    const char* valueKey;
};

constexpr ResistanceRow kResistanceRows[] = {
    {Effect::JobDamageCut, "jueduikezhidikang2", "jueduikezhidikangwenben"},
    {Effect::DeadlyDamageCut, "baojishanghaidikang2", "baojishanghaidikangwenben"},
    {Effect::GeneralDamageCut, "zuizhongshanghaidikang2", "zuizhongshanghaidikangwenben"},
};

constexpr int kTubianOrder = 50;

// Adds up the first value of the stage's effects of that type: two effects of 10 and 5 give 15.
// Ids without a row are skipped, and no match gives 0.
int resistanceOf(const GKInfoAttr& stage, Effect type) {
    int sum = 0;
    for (const int id : stage.tubian_seid) {
        const Seid* effect = qvData->dicSeid.row(id);
        if (effect && effect->type == static_cast<int>(type)) sum += effect->special_effe[0];
    }
    return sum;
}

}  // namespace

void TubianView::setNull() {
    engine::Ref<TubianView>& held = singleNodeSlot<TubianView>();
    // The slot may hold the last reference, and the view's own close listener calls this, so the
    // object has to outlive the reset.
    if (held) held->keepUntilFrameEnd();
    held.reset();
}

bool TubianView::init() {
    loadResource();
    return true;
}

void TubianView::addParent(engine::Node* parent) {
    if (parent && (getParent() != parent || getLocalZOrder() != kTubianOrder)) parent->addChild(this, kTubianOrder);
}

void TubianView::show(bool visible) {
    if (!isOpen()) return loadResource();
    view()->setVisible(visible);
}

void TubianView::loadResource() {
    openComponent("TuBianUI", "view_tuBianUI", {.backKey = false});
    // loadResource runs again when a closed view is shown; a second listener would answer the same
    // event twice.
    if (!closeListener) {
        closeListener = engine::CustomListener::create(kCloseEvent, [this](engine::EventCustom*) {
            close();
            // A newer view may be in the slot by now, and that one has to stay.
            if (singleNodeSlot<TubianView>() == this) setNull();
        });
        addEventListener(closeListener);
    }
    updateTubianPanel();
}

void TubianView::updateTubianPanel() {
    auto* resistanceList = part<ui::List>("n1");
    resistanceList->removeChildrenToPool();
    const GKInfoAttr* stage = qvData->dicGk.find(history->game_scene);
    if (!stage || stage->type_tubian != 1) return;
    for (const ResistanceRow& row : kResistanceRows) {
        const int sum = resistanceOf(*stage, row.type);
        if (sum == 0) continue;
        ui::Component* item = resistanceList->addItemFromPool();
        ui::require(item, "n2")->setText(LL(row.titleKey));
        ui::require(item, "n3")->setText(checkedFormat(LL(row.valueKey), sum));
    }
}

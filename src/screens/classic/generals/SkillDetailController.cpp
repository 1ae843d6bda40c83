/*
 * Offers a shared strategy popup that remembers a skill and a general, and fills its layout from
 * them each time it is shown.
 */
#include "screens/classic/generals/SkillDetailController.h"

#include "data/ChessData.h"
#include "platform/engine/base/Immortal.h"
#include "screens/classic/generals/Cards.h"
#include "state/History.h"

namespace {

constexpr int kStrategyPopupOrder = 59;

engine::Node* viewAround(widgets::Widget* card) {
    auto* view = engine::create<engine::Node>();
    view->addChild(card);
    return view;
}

}  // namespace

// Delegates because the base needs the loaded card twice: inside a view and as the layout to
// place.
SkillDetailController::SkillDetailController() : SkillDetailController(cards::load(cards::kStrategyLayout)) {}

SkillDetailController::SkillDetailController(widgets::Widget* card)
    : ViewHost(viewAround(card), card, kStrategyPopupOrder, false), card_(card) {
    cards::onPress(widgets::require(card, "Panel_51"), [this] { show(false); });
}

SkillDetailController* SkillDetailController::getInstance() {
    return &engine::immortal<SkillDetailController>();
}

void SkillDetailController::setInfo(int skillIndex, int generalId) {
    skillIndex_ = skillIndex;
    generalId_ = generalId;
}

// Filling comes before the base makes the view visible, and hiding skips it. `skillIndex_` must be
// a valid row by then, as it is used unchecked.
void SkillDetailController::show(bool visible) {
    if (const HistoryActor* general = history->actor(generalId_); visible && general)
        cards::fillStrategy(card_, cards::kStrategyParts, qvData->dicSkill[skillIndex_], *general);
    ViewHost::show(visible);
}

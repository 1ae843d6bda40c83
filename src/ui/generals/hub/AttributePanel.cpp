#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/HubParts.h"

namespace {

using hub::child;

enum MainPopup { kNoPopup = 0 };

/// One of the five abilities: its word in the popup's names, its column of the general table, and its base value.
struct AbilityRow {
    int code;  ///< as `GetMaxExtraAbility` and the quality limits count them
    const char* word;
    uint16_t ActorAttr::*tableValue;
    int (HistoryActor::*base)(bool) const;
};
constexpr AbilityRow kAbilities[] = {
    {1, "wuli", &ActorAttr::atk, &HistoryActor::GetBasePower},
    {2, "zhili", &ActorAttr::ints, &HistoryActor::GetBaseIntellegence},
    {3, "tongshuai", &ActorAttr::def, &HistoryActor::GetBaseDefence},
    {4, "minjie", &ActorAttr::burst, &HistoryActor::GetBaseExplosion},
    {5, "baoji", &ActorAttr::fortune, &HistoryActor::GetBaseFortune},
};

/// What an item's quality lets the fruit add to one ability; 0 for a quality or ability without a row.
int qualityLimit(const HistoryGood& item, int code) {
    const std::map<int, int>* limits = qvData->qualityGuoziLimit.row(item.getGualityNum());
    if (!limits) return 0;
    const auto found = limits->find(code);
    return found == limits->end() ? 0 : found->second;
}

}  // namespace

void CharactorDetailsViewNew::loadShuxingPanel() {
    onClick(child(child(mainView, "n116"), "mask"), [this] { mainView->setPage("c2", kNoPopup); });
    updateShuxingPanel();
}

// The columns stand on different scales: the table's value, the shown base, and a ceiling over the halved base.
void CharactorDetailsViewNew::updateShuxingPanel() {
    if (!current_actor_yv) return;
    const HistoryActor& shown = *current_actor_yv;
    ui::Object* popup = child(mainView, "n116");
    const auto set = [popup](const AbilityRow& ability, const char* column, int value) {
        child(popup, std::string(ability.word) + column)->setText(std::to_string(value));
    };
    const ActorAttr& row = qvData->dicHero[shown.actorId];
    const int shownUnits = modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
    for (const AbilityRow& ability : kAbilities) set(ability, "num", row.*ability.tableValue);
    for (const AbilityRow& ability : kAbilities) set(ability, "now", (shown.*ability.base)(false) * shownUnits);
    for (const AbilityRow& ability : kAbilities) set(ability, "max", shown.GetMaxExtraAbility(ability.code, true));
    for (const AbilityRow& ability : kAbilities) set(ability, "wuqi", qualityLimit(shown.weapon, ability.code));
    for (const AbilityRow& ability : kAbilities) set(ability, "fangju", qualityLimit(shown.coat, ability.code));
    for (const AbilityRow& ability : kAbilities) set(ability, "fuzhu", qualityLimit(shown.assist, ability.code));
}

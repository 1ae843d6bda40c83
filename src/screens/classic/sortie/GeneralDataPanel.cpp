/*
 * Fills a general's data panel: portrait, name, job, level, and rows that pair a text with a bar.
 * The bars are scaled by different maximums, such as the total for health or a fixed length for
 * movement. Abilities and movement also take passing states into account, so their texts show the
 * effect of a raise or a lowering. The two text functions give the same wording to callers that
 * have no such panel.
 */
#include "screens/classic/sortie/GeneralDataPanel.h"

#include <fmt/format.h>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/sortie/SortieRoster.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using widgets::require;
using widgets::Widget;

namespace {

constexpr int kPlaguedPercent = 70;
// The movement at which the bar is full.
constexpr int kLongestMove = 10;
constexpr int kMovePerBuff = 2;

// The name is the common ending of the row's text and bar widgets. A row's place in the table is
// also the ability's index in the general's states and in getRealAbility, so the rows must not be
// reordered.
struct AbilityRow {
    const char* name;
    int plagueThreshold;  ///< The plague level from which the ability suffers.
};
constexpr AbilityRow kAbilityRows[] = {{"GongJi", 3}, {"JingShen", 3}, {"FangYu", 3}, {"MinJie", 2}, {"BaoJi", 2}};

// The text is free of the bar, so a row can read "144/120" while its bar measures something else.
// The 64-bit value leaves room for the multiplication by 100, a maximum of zero gives an empty
// bar, and fractions are cut: 45 of 200 is 22 percent.
void setRow(Widget* layout, const std::string& name, const std::string& text, int64_t value, int64_t maximum) {
    require<Widget>(layout, "Text_" + name)->setText(text);
    require<widgets::LoadingBar>(layout, "LoadingBar_" + name)
        ->setPercent(static_cast<float>(divideOrZero(value * 100, maximum)));
}

void setRow(Widget* layout, const std::string& name, int64_t value, int64_t maximum) {
    setRow(layout, name, std::to_string(value), value, maximum);
}

void showAbility(Widget* layout, HistoryActor& general, int index) {
    const AbilityRow& row = kAbilityRows[index];
    const int buff = general.states.abilityState[index];
    const bool plagued = general.states.abilityStateTier >= row.plagueThreshold;
    const int base = general.getRealAbility(index, false, nullptr);
    // The effect is a percentage on top of 100. A base of 120 with an effect of 20 gives 120 * 120
    // = 14400, and 14400 / 100 = 144, shown as "144/120".
    const int64_t scaled = int64_t{base} * (history->getFiveAbilityBuffEffect(buff) + 100);
    const std::string both = fmt::format("{}/{}", scaled / 100, base);

    if (buff > 0 && !plagued) return setRow(layout, row.name, both, scaled / 100, history->GetMaxActorAttrNum(base));
    if (buff < 0 || (buff == 0 && plagued)) {
        const int lowered = static_cast<int>(plagued ? scaled * kPlaguedPercent / 10000 : scaled / 100);
        return setRow(layout, row.name, both, base, history->GetMaxActorAttrNum(lowered));
    }
    // Reached with neither raise nor plague, and also with both at once: a plagued general with a
    // raise shows his plain base.
    setRow(layout, row.name, base, history->GetMaxActorAttrNum(base));
}

void showMovement(Widget* layout, const HistoryActor& general) {
    const int move = qvData->dicJob[general.jobId].spe + general.GetGoodsAddSpeed();
    const int bonus = general.states.speedState * kMovePerBuff;
    // The bar counts the bonus in, while the text keeps it apart. A move of 7 with a speed state
    // of -1 reads "7-2" and fills 5 of 10, half the bar.
    setRow(layout, "YiDong", movementText(general), move + bonus, kLongestMove);
}

void showTowerUses(Widget* layout, const HistoryActor& general) {
    const int limit = SortieRoster::towerUseLimit();
    // A negative limit means that uses are not counted, and hides all three texts. A limit of 0 is
    // a real limit and shows.
    for (const char* name : {"txt_chuzhan", "txt_chuzhan_now", "txt_chuzhan_max"})
        require<Widget>(layout, name)->setVisible(limit >= 0);
    require<Widget>(layout, "txt_chuzhan_now")->setText(std::to_string(SortieRoster::towerUsesLeft(general)));
    require<Widget>(layout, "txt_chuzhan_max")->setText(fmt::format("/{}", limit));
}

}  // namespace

// Chooses between "changed/base" and the plain base by the same conditions as showAbility, so a
// change to one belongs in the other as well.
std::string abilityText(HistoryActor& general, int index) {
    const AbilityRow& row = kAbilityRows[index];
    const int buff = general.states.abilityState[index];
    const bool plagued = general.states.abilityStateTier >= row.plagueThreshold;
    const int base = general.getRealAbility(index, false, nullptr);
    const int64_t scaled = int64_t{base} * (history->getFiveAbilityBuffEffect(buff) + 100);
    if ((buff > 0 && !plagued) || buff < 0 || (buff == 0 && plagued)) return fmt::format("{}/{}", scaled / 100, base);
    return std::to_string(base);
}

std::string movementText(const HistoryActor& general) {
    const int move = qvData->dicJob[general.jobId].spe + general.GetGoodsAddSpeed();
    const int bonus = general.states.speedState * kMovePerBuff;
    // The sign is always written, so a move of 7 with a speed state of 1 reads "7+2". Without a
    // bonus it is just "7".
    return bonus == 0 ? std::to_string(move) : fmt::format("{}{:+}", move, bonus);
}

// Expects a layout with all the widgets named here and in the rows. It sets every one of them
// anew, so it can be called again for another general on the same layout.
void setShowActorData(Widget* layout, HistoryActor& general) {
    // Bust portraits go by the general's face id, the other pictures by his actor id.
    require<Widget>(layout, "Image_TouXiang")
        ->setPicture(modConst->EDITION_BUST_PORTRAITS ? facePicture(general.faceId)
                                                      : history->getFaceImgPath(general.actorId));
    require<Widget>(layout, "Text_XingMing")->setText(qvData->dicHero[general.actorId].getActorName());
    require<Widget>(layout, "Text_bingzhong")->setText(qvData->dicJob[general.jobId].name);
    require<Widget>(layout, "Text_DengJi")->setText(fmt::format("Lv.{}", general.GetActorLv()));

    setRow(layout, "JingYan", general.exp, modConst->getLevelExp(ModConst::kGeneralLevel, general.GetActorLv()));
    setRow(layout, "ShengMing", general.GetCurHp(), general.getTotalHP());
    setRow(layout, "FuZhong", general.GetCurMp(), general.getTotalMP());
    for (int index = 0; index < std::ssize(kAbilityRows); ++index) showAbility(layout, general, index);
    showMovement(layout, general);
    showTowerUses(layout, general);
}

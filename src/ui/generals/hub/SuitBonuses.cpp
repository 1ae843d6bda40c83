/*
 * Lists a general's worn suits and the bonuses they can give. `worn` counts the suit-piece effects
 * among his effects, and `fill` turns each counted suit into a pooled list entry, then scans the
 * whole suit-effect table for that suit's bonuses. The count decides only the colour of a line, so
 * bonuses out of reach are listed too.
 */
#include "ui/generals/hub/SuitBonuses.h"

#include <string>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/codes/Effect.h"
#include "platform/ui/Ui.h"
#include "state/HistoryActor.h"
#include "ui/generals/hub/HubParts.h"

namespace suits {
namespace {

using hub::child;

constexpr float kBonusLinePitch = 56, kSuitHeaderHeight = 110;
const engine::Color3B kActiveBonus{255, 116, 40}, kInactiveBonus{131, 101, 86};

}  // namespace

std::map<int, int> worn(const HistoryActor& general) {
    std::map<int, int> counts;
    for (const int32_t id : general.effects.seidElements) {
        const Seid* seid = qvData->dicSeid.row(id);
        // The same id occurring three times gives a count of 3; ids without a table row are
        // skipped.
        if (seid && static_cast<Effect>(seid->type) == Effect::SuitPiece) ++counts[id];
    }
    return counts;
}

void fill(ui::List* list, const HistoryActor& general) {
    list->removeChildrenToPool();
    if (qvData->dicSuiteffect.size() == 0 || general.effects.seidElements.empty()) return;
    for (const auto& [id, count] : worn(general)) {
        const Seid& suit = qvData->dicSeid.rowOrEmpty(id);
        ui::Object* item = list->addItemFromPool();
        child(item, "n0")->setIcon("Seid/" + std::to_string(suit.imgid) + ".png");
        child(item, "n2")->setText(suit.sename);
        auto* lines = child<ui::List>(item, "n3");
        lines->removeChildrenToPool();
        int shown = 0;
        for (int row = 0; row < qvData->dicSuiteffect.size(); ++row) {
            const SuitEffect& bonus = qvData->dicSuiteffect[row];
            if (bonus.seid != id) continue;
            for (const int effect : bonus.effect_seid) {
                auto* line = child<ui::Text>(lines->addItemFromPool(), "n1");
                line->setText(checkedFormat(LL("（%d件套）"), bonus.seid_num) +
                              qvData->dicSeid.rowOrEmpty(effect).Info);
                // With 3 pieces worn, the lines of a 2-piece bonus light up and those of a 4-piece
                // bonus stay dim.
                line->setTextColor(count >= bonus.seid_num ? kActiveBonus : kInactiveBonus);
                ++shown;
            }
        }
        // Three lines make the inner list 3 * 56 = 168 high and the entry 110 + 168 = 278.
        if (shown > 1) {
            lines->setHeight(static_cast<float>(shown) * kBonusLinePitch);
            item->setHeight(kSuitHeaderHeight + static_cast<float>(shown) * kBonusLinePitch);
        }
    }
}

}  // namespace suits

// The marked cells: where a general can go and strike, and what the fog covers.

#include <algorithm>
#include <iterator>

#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/units/UnitSprite.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "graphics/DBufferGraphics.h"
#include "ui/battle/GuideController.h"

using namespace mapview;

namespace {

/// `HitType::count` of an area of effect that takes in the whole map.
constexpr int kEverywhere = -2;

/// Woods and mountains can be seen into only from the next cell.
void lookAround(HistoryActor& general, DPoint from) {
    for (const HitType::Offset offset : field::offsets(qvData->atkSe[general.getViewAreaId()])) {
        const DPoint cell = field::moved(from, offset);
        if (!field::underFog(cell)) continue;
        // Near takes in the diagonals: a wood at offset 1, 1 is opened, one at 2, 0 stays fogged,
        // and open ground at 2, 0 is opened. Each cell is judged by its own land alone, so a wood
        // does not hide what lies behind it.
        const bool near = std::abs(offset.x) <= 1 && std::abs(offset.y) <= 1;
        const int land = history->getLandAttr(cell.x, cell.y)->mapid;
        if (near || (land != Land::Forest && land != Land::Mountain)) history->fog_map.set(cell.x, cell.y, 0);
    }
}

}  // namespace

// Needs a selected item. One used on enemies brings its own area in up_ex. For the others
// super_seid[0] names the area if the mod allows it and the entry is not 0; failing that, the
// acting general's own item range counts, so cur_actor must then be set.
const HitType& BattleScreen::itemArea() const {
    const GoodAttr& item = *controler.selectedGood;
    if (ItemKind::isUsedOnEnemies(item.ueid)) return qvData->atkSe[item.up_ex];
    const bool ownRange = modConst->MODIFY_GOODS_EFFECT && item.super_seid[0] != 0;
    return qvData->atkSe[ownRange ? item.super_seid[0] : history->cur_actor->getGoodHitArea()];
}

void BattleScreen::paintRegions(DBufferGraphics* graphics) {
    // For a general whom the player cannot see nothing is lit, since the cells around him would
    // give away where he stands.
    if (const HistoryActor* selected = history->cur_actor; selected && !concealed(*selected)) {
        if (controler.state == BattleState::MoveRegionShown) paintMoveRegion(graphics);
        if (controler.state == BattleState::ChooseTarget) paintAttackRegion(graphics);
    }
    if (isChoosing() && !fogged(cursor())) drawOnCell(graphics, cursorImage.get(), cursor());
    if (controler.state == BattleState::ClickTarget && controler.ai.curGain)
        drawOnCell(graphics, redCellImage.get(), controler.ai.curGain->targetCell);
}

void BattleScreen::paintMoveRegion(DBufferGraphics* graphics) {
    HistoryActor& selected = *history->cur_actor;
    const QVImage* mark = (selected.side == Side::Own ? blueCellImage : greenCellImage).get();
    graphics->setColor_RGB(kWhite);
    for (const MovePath& path : BattleActor::moveList) {
        const DPoint at = toScreen(path.cell);
        // How the selected general fares on the land of this cell, written before the mark so that
        // the mark lies over the figure.
        const int strength =
            selected.getActorLandInfo(static_cast<short>(history->getLandId(path.cell.x, path.cell.y)));
        graphics->drawString(std::to_string(strength), at.x + 2, at.y + 35);
        graphics->drawImage(mark, at.x, at.y);
    }

    const GuideController* guide = GuideController::getInstance();
    // While the move guide is shown, the cells in reach of a strike are left out. They have to
    // stay the last step, as this return skips whatever follows.
    if (guide->isShow() && guide->getGuidType() == kMoveGuide) return;
    for (const DPoint cell : controler.ai.getAttackAreaToShow()) drawOnCell(graphics, redCellImage.get(), cell);
}

void BattleScreen::paintAttackRegion(DBufferGraphics* graphics) {
    const auto cells = attackRegion();
    if (!cells) return paintWholeMap(graphics, redCellImage.get());
    for (const DPoint cell : *cells) drawOnCell(graphics, redCellImage.get(), cell);
}

// Yields the cells that can be aimed at, or nullopt for the whole map, which callers must treat
// apart from an empty list. A selected item goes before a skill, and a skill before the plain
// attack.
std::optional<std::vector<DPoint>> BattleScreen::attackRegion() const {
    const SkillAttr* skill = controler.selectedSkill;
    // A skill of this kind is aimed like a plain attack, so from here on it counts as no skill at
    // all.
    if (skill && skill->seid == SkillKind::TemporaryEffect) skill = nullptr;
    const bool item = controler.selectedGood != nullptr;
    const HitType& area = item    ? itemArea()
                          : skill ? qvData->atkSe[skill->atkid]
                                  : field::attackArea(history->cur_actor);
    if (!item && area.count == field::kAnywhere) return std::nullopt;

    const DPoint from = field::cellOf(history->cur_actor);
    std::vector<DPoint> cells;
    for (const HitType::Offset offset : field::offsets(area)) cells.push_back(field::moved(from, offset));
    // The general's own cell joins the list for items, and for skills with a count of 0 or more
    // that are not aimed at enemies. For a plain attack this line never adds it.
    if (item || (skill && area.count >= 0 && skill->object != SkillTarget::Enemy)) cells.push_back(from);
    return cells;
}

// Gives as a list what paintRegions lights, under the same conditions on the general and the
// state, so a change to one calls for the same change to the other. Cells of movement and of
// attack are simply joined, without a check for doubles.
std::vector<DPoint> BattleScreen::litCells() const {
    const HistoryActor* selected = history->cur_actor;
    if (!selected || concealed(*selected)) return {};
    if (controler.state == BattleState::MoveRegionShown) {
        std::vector<DPoint> cells;
        for (const MovePath& path : BattleActor::moveList) cells.push_back(path.cell);
        for (const DPoint cell : controler.ai.getAttackAreaToShow()) cells.push_back(cell);
        return cells;
    }
    if (controler.state != BattleState::ChooseTarget) return {};
    if (auto cells = attackRegion()) return *cells;
    std::vector<DPoint> cells;
    // The whole map except the general's own cell, just as paintWholeMap marks it.
    std::ranges::copy_if(allCells, std::back_inserter(cells),
                         [selected](DPoint cell) { return cell != field::cellOf(selected); });
    return cells;
}

// Reads cur_actor without a check; both callers make sure beforehand that there is one.
void BattleScreen::paintWholeMap(DBufferGraphics* graphics, const QVImage* mark) {
    for (const DPoint cell : allCells)
        if (cell != field::cellOf(history->cur_actor)) drawOnCell(graphics, mark, cell);
}

void BattleScreen::paintActionGain(DBufferGraphics* graphics) {
    const SkillAttr* skill = controler.selectedSkill;
    if (!history->cur_actor) return;
    // A skill brings its own area, and there 0 is an index like any other. For anything else the
    // general's seid26Value decides, and 0 means that the action has no wider area to show.
    const int areaId = skill ? skill->mpid : history->cur_actor->effects.seid26Value;
    if (!skill && areaId == 0) return;

    const HitType& area = qvData->mpSe[areaId];
    if (skill && area.count == kEverywhere) return paintWholeMap(graphics, effectMarkImage.get());
    // The first offset is the cursor's own cell.
    const auto offsets = field::offsets(area);
    for (size_t i = 1; i < offsets.size(); ++i)
        drawOnCell(graphics, effectMarkImage.get(), field::moved(cursor(), offsets[i]));
}

void BattleScreen::setFog() {
    if (!fogOn()) return;
    ByteGrid& fog = history->fog_map;
    // 1 is fog and 0 is clear. The map is built afresh each time, so a cell seen earlier is fogged
    // again once nobody looks at it.
    fog.fill(1);

    const bool undecided = controler.state == BattleState::ActionMenu || controler.state == BattleState::ChooseTarget;
    const DPoint start{controler.moveStartX, controler.moveStartY};
    for (const auto& view : controler.battleActors) {
        HistoryActor& general = *view->actor;
        // Only own and friendly generals lift the fog, and only until their death has been shown.
        if ((general.side != Side::Own && general.side != Side::Friend) || general.counters.deathShown) continue;
        const bool walking = general.actionPose == ViewState::Walking;
        if (!walking) fog.set(general.x, general.y, 0);

        // A move that can still be taken back shows nothing new.
        const bool fromStart = (walking || undecided) && &general == history->cur_actor && start.x >= 0 && start.y >= 0;
        if (fromStart) fog.set(start.x, start.y, 0);
        lookAround(general, fromStart ? start : field::cellOf(&general));
    }
    // Comes last because these elements overrule sight in both directions: a state other than 0
    // fogs a cell that a general sees, and 0 clears one that nobody sees.
    for (const FogElem& element : history->fog_elems) fog.set(element.x, element.y, element.state != 0);
}

void BattleScreen::paintFog(DBufferGraphics* graphics) {
    if (!fogOn()) return;
    // Clamping keeps the loops on the map where the screen reaches past its edge.
    const DPoint first = clampToMap(cellAt(0, 0)), last = clampToMap(cellAt(screen().width, screen().height));
    // Neighbouring cells of fog in a row go as one strip.
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x;) {
            if (!field::underFog({x, y})) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end <= last.x && field::underFog({end, y})) ++end;
            const DPoint at = toScreen({x, y});
            // With fog on cells 3 to 6 of a row, end stops at 7, four tiles are drawn from cell 3,
            // and the search goes on at 7.
            graphics->drawImageRepeated(fogImage.get(), end - x, kCellSize, at.x, at.y, kDrawNormal);
            x = end;
        }
    }
}

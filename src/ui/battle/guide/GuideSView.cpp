/*
 * Leads through a battle by pointing at map cells, action buttons and entries of lists or grids.
 * setGuide loads the guides, and aimAt asks targetAreaOf where the target of a place lies at that
 * moment. letsThrough decides whether a press may reach the battle, and onTouchEnded what the
 * finished tap does to the guide. A tap on the target can start a delay, during which
 * advancePending holds back further presses and taps.
 */
#include "ui/battle/guide/GuideSView.h"

#include "app/Chess.h"
#include "battle/BattleScreen.h"
#include "battle/view/menus/NewSecondSelectScreen.h"
#include "battle/view/menus/SecondSelectController.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "graphics/controls/lists/GridView.h"
#include "platform/engine/actions/Actions.h"
#include "state/History.h"

namespace {

constexpr int kAdvanceTag = 1;

// Null when the screen is not there or is of another class.
template <class Kind>
Kind* stackedScreen(ScreenId id) {
    return dynamic_cast<Kind*>(Chess::getInstance()->getScreenByID(id));
}

bool battleIsIn(std::initializer_list<BattleState> states) {
    const auto* battle = stackedScreen<BattleScreen>(ScreenId::Battle);
    return battle && std::ranges::count(states, battle->controler.state) > 0;
}

/// Nothing when the screen that holds the target is not open.
std::optional<engine::Rect> targetAreaOf(const LocationDataS& location) {
    switch (location.touchType) {
        case LocationDataS::kMapCell: {
            // The cell's corner on the map less the scroll: with view_x at 100, column 3 starts at
            // 3 * kCellSize - 100.
            const engine::Vec2 corner = location.touchCell * kCellSize - engine::Vec2(history->view_x, history->view_y);
            return GuideVeil::sceneAreaOf({corner, {kCellSize, kCellSize}});
        }
        case LocationDataS::kActionButton: {
            const auto* menu = stackedScreen<SelectActionScreen>(ScreenId::SelectAction);
            if (!menu) return {};
            return GuideVeil::sceneAreaOf(menu->getButtonRect(location.touchAction));
        }
        case LocationDataS::kListEntry:
            return SecondSelectController::getInstance()->getSkillNodeRect(location.touchStrategy);
        case LocationDataS::kGridEntry: {
            const auto* dialog = stackedScreen<NewSecondSelectScreen>(ScreenId::NewSecondSelect);
            if (!dialog || !dialog->getGrid()) return {};
            return GuideVeil::sceneAreaOf(dialog->getGrid()->getItemRect(location.touchItem));
        }
        // An unknown type gives an empty area, not nothing, so aimAt still returns a target for
        // it.
        default: return engine::Rect();
    }
}

}  // namespace

void GuideSView::setGuide(int id) {
    guides = loadBattleGuides(id);
    playNextGuide();
}

std::vector<const GuideTalk*> GuideSView::locationsOf(int guide) const {
    std::vector<const GuideTalk*> locations;
    for (const LocationDataS& location : guides[guide].locations) locations.push_back(&location);
    return locations;
}

std::optional<StepGuideView::Target> GuideSView::aimAt(int guide, int location) {
    constexpr float kBubbleShift = 120;
    const LocationDataS& place = guides[guide].locations[location];
    const std::optional<engine::Rect> area = targetAreaOf(place);
    if (!area) return {};
    if (place.touchType >= LocationDataS::kMapCell && place.touchType <= LocationDataS::kGridEntry)
        advanceDelay = place.delay;
    const engine::Vec2 middle = visibleSize().center();
    // The bubble keeps to the other half of the screen: a target centred below the middle puts it
    // 120 above the middle, any other 120 below.
    return Target{*area, *area, middle + engine::Vec2(0, area->center().y < middle.y ? kBubbleShift : -kBubbleShift)};
}

// Both belong together: if only the action were stopped, nothing would reset advancePending and
// later taps would be ignored.
void GuideSView::cancelAdvance() {
    stopActionByTag(kAdvanceTag);
    advancePending = false;
}

// The press has to hit the target while the battle is in one of the four states listed; while an
// action runs, it is held back.
bool GuideSView::letsThrough() {
    notePress();
    return !advancePending && hitsTarget(touchStart) &&
           battleIsIn({BattleState::ChooseUnit, BattleState::MoveRegionShown, BattleState::ActionMenu,
                       BattleState::ChooseTarget});
}

// Without an awaited target a tap simply goes on. With one, a tap beside it only plays the arrow,
// and a tap on it advances after the delay.
void GuideSView::onTouchEnded(engine::Vec2 point) {
    if (!isTap(point) || advancePending || battleIsIn({BattleState::RunAction})) return;
    if (!awaitsTarget())
        playNextGuide();
    else if (!touchRect.containsPoint(point))
        showArrowAni();
    else if (!listenIsSwallowsTouches())
        advanceLater();
}

void GuideSView::advanceLater() {
    advancePending = true;
    // The flags are reset before the next guide step plays, so that its taps count again.
    const auto advance = [this] {
        lastMessageShown = advancePending = false;
        playNextGuide();
    };
    // The tag is what cancelAdvance finds the waiting step by.
    runAction(engine::act::sequence({engine::act::delay(advanceDelay), engine::act::call(advance)}), kAdvanceTag);
}

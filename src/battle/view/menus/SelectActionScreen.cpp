#include "battle/view/menus/SelectActionScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <span>
#include <vector>

#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/BattleScreen.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/MapView.h"
#include "battle/view/menus/Strategies.h"
#include "battle/view/panels/SceneName.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/StateCode.h"
#include "graphics/controls/DImageButton.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using namespace strategies;

namespace {

constexpr int kButtonWidth = 86, kButtonHeight = 50;
constexpr int kIdsPerChoice = 10;
constexpr float kSpreadSeconds = 0.05f;
constexpr int kOnlyMoveLeft = 2;  // of TurnMarks::moveStage

enum Picture {
    kAttackPicture = 1,
    kSkillPicture,
    kHighPicture,
    kItemPicture,
    kTreasurePicture,
    kWaitPicture,
    kBesiegePicture
};

/// The places of the buttons when the ring opens to the right.
constexpr DPoint kFivePlaces[] = {{93, -5}, {53, -63}, {-5, -103}, {53, 53}, {-5, 93}};
constexpr DPoint kSixPlaces[] = {{93, -25}, {53, -83}, {-5, -123}, {93, 25}, {53, 83}, {-5, 123}};
constexpr int kMirrorX = -5;

bool hasExtraAction() {
    return modConst->IS_TREASURE_SKILL || modConst->EDITION_BESIEGE;
}

DPoint generalOnScreen() {
    return mapview::toScreen({history->cur_actor->x, history->cur_actor->y});
}

bool grantsTreasure(int value) {
    if (value == kEveryStrategy) return true;
    if (value < 1 || value > kEveryStrategy) return false;
    return qvData->dicSkill.findIf([value](const SkillAttr& skill) {
        return isTreasure(skill) && value == (value <= kLastNumber ? numberOf(skill) : skill.skill_type);
    });
}

bool hasTreasureSkill(const HistoryActor& general) {
    for (const SkillAttr& skill : qvData->dicSkill) {
        if (isTreasure(skill) && hasLearnt(general, skill) && hasMasteryFor(general, skill)) return true;
    }
    return general.effects.seid306Value && std::ranges::any_of(general.effects.seidSkillSlots, [](int seid) {
               return seid != 0 && std::ranges::any_of(qvData->dicSeid.rowOrEmpty(seid).special_effe, grantsTreasure);
           });
}

bool hasBattleItem() {
    using namespace ItemKind;
    return std::ranges::any_of(consumables(), [](const Stock& stock) {
        const int kind = stock.item->ueid;
        return kind != ChangeJob && kind != RenameCard && (kind < Material || kind > SkillBook) &&
               (kind < BoostPower || kind > BoostDefence);
    });
}

/// The box of the ring's buttons, spread from `start` by `offsets`.
DRect ringBox(DPoint start, std::span<const DPoint> offsets) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const DPoint offset : offsets) {
        left = std::min(left, start.x + offset.x);
        top = std::min(top, start.y + offset.y);
        right = std::max(right, start.x + offset.x + kButtonWidth);
        bottom = std::max(bottom, start.y + offset.y + kButtonHeight);
    }
    return {left, top, right - left, bottom - top};
}

bool overlap(const DRect& one, const DRect& other) {
    return one.x < other.x + other.width && other.x < one.x + one.width && one.y < other.y + other.height &&
           other.y < one.y + one.height;
}

/// How far the ring must move to stand whole within `area`, its buttons spread from `start` by `offsets`.
DPoint keepWithin(const DRect& area, DPoint start, std::span<const DPoint> offsets) {
    const DRect box = ringBox(start, offsets);
    const auto within = [](int low, int length, int from, int room) {
        if (length > room || low < from) return from - low;
        return std::min(0, from + room - low - length);
    };
    return {within(box.x, box.width, area.x, area.width), within(box.y, box.height, area.y, area.height)};
}

bool coversCell(DPoint at, DPoint start, std::span<const DPoint> offsets) {
    return std::ranges::any_of(offsets, [&](DPoint offset) {
        return overlap({start.x + offset.x, start.y + offset.y, kButtonWidth, kButtonHeight},
                       {at.x, at.y, kCellSize, kCellSize});
    });
}

/// Where the ring's buttons, spread by `offsets`, start for the general's cell at `at`: around him, moved within the
/// screen and below the plate over the battle, and then, where an edge above or below him has pushed its upper or
/// lower buttons onto him, moved along to the side that it opens to until his cell is free.
DPoint ringStart(DPoint at, std::span<const DPoint> offsets, bool opensLeft, const DRect& plate) {
    DRect area = mapview::screen();
    const DPoint moved = keepWithin(area, at, offsets);
    DPoint start(at.x + moved.x, at.y + moved.y);
    if (overlap(ringBox(start, offsets), plate)) {
        area = {area.x, plate.y + plate.height, area.width, area.y + area.height - plate.y - plate.height};
        start.y += keepWithin(area, start, offsets).y;
    }
    int along = 0;
    for (const DPoint offset : offsets) {
        const int x = start.x + offset.x, y = start.y + offset.y;
        if (y >= at.y + kCellSize || at.y >= y + kButtonHeight) continue;
        along = opensLeft ? std::min(along, at.x - (x + kButtonWidth)) : std::max(along, at.x + kCellSize - x);
    }
    if (coversCell(at, start, offsets)) start.x += along;
    start.x += keepWithin(area, start, offsets).x;
    return start;
}

}  // namespace

SelectActionScreen::SelectActionScreen(BattleControler* controller)
    : DialogScreen(ScreenId::SelectAction), controler(controller) {
    drawBackground = false;
    if (history->cur_actor) InitButtonGroup();
}

int SelectActionScreen::getHeroRegionIndex() const {
    const int margin = hasExtraAction() ? 103 : 97;
    const auto third = [margin](int at, int length) {
        return at < margin ? 0 : at > length - margin - kCellSize ? 2 : 1;
    };
    const DPoint at = generalOnScreen();
    const DRect screen = mapview::screen();
    return 3 * third(at.y, screen.height) + third(at.x, screen.width);
}

void SelectActionScreen::InitButtonGroup() {
    HistoryActor& general = *history->cur_actor;
    const int region = getHeroRegionIndex();
    DPoint at = generalOnScreen();
    if (general.x + 1 == history->map_width) at.x -= kCellSize;
    const auto offsetOf = [](int position, bool opensLeft) {
        const DPoint offset = hasExtraAction() ? kSixPlaces[position] : kFivePlaces[position];
        return opensLeft ? DPoint(2 * kMirrorX - offset.x, offset.y) : offset;
    };
    struct Button {
        int choice, picture, position;
        DPoint offset;
    };
    std::vector<Button> ring{{ActionChoice::Attack, kAttackPicture, 0}, {ActionChoice::Skill, kSkillPicture, 1}};
    if (modConst->IS_HIGH_SKILL) ring.push_back({ActionChoice::HighSkill, kHighPicture, 2});
    ring.push_back({ActionChoice::Item, kItemPicture, 3});
    if (hasExtraAction())
        ring.push_back(
            {ActionChoice::TreasureOrBesiege, modConst->IS_TREASURE_SKILL ? kTreasurePicture : kBesiegePicture, 4});
    ring.push_back({ActionChoice::StandBy, kWaitPicture, hasExtraAction() ? 5 : 4});

    // The ring opens around its general wherever he stands, moved only as far as the screen's edges make it, to the
    // side away from the nearer edge; to the other where only that leaves his cell free.
    const SceneName* title = controler && controler->screen ? controler->screen->sceneName : nullptr;
    const DRect plate = title && title->visible && title->boxWidth > title->offsetX
                            ? DRect(0, 0, title->boxWidth - title->offsetX, title->boxHeight())
                            : DRect();
    DPoint start;
    for (const bool opensLeft : {region % 3 == 2, region % 3 != 2}) {
        std::vector<DPoint> offsets;
        for (Button& button : ring) offsets.push_back(button.offset = offsetOf(button.position, opensLeft));
        start = ringStart(at, offsets, opensLeft, plate);
        if (!coversCell(at, start, offsets)) break;
    }
    attackTargetX = start.x + ring.front().offset.x;
    attackTargetY = start.y + ring.front().offset.y;
    for (const Button& button : ring) addButton(button.choice, button.picture, start, button.offset);
    enableButtons(general);
    setActiveControl(actionButtons.front());
}

void SelectActionScreen::addButton(int choice, int picture, DPoint start, DPoint offset) {
    const auto load = [this](const std::string& path) {
        return images.emplace_back(CreateGlobalImageFile(path)).get();
    };
    auto* button = addControl<DImageButton>(DRect(start.x, start.y, kButtonWidth, kButtonHeight),
                                            choice * kIdsPerChoice, load(fmt::format("ui/action{}.png", picture)),
                                            load(fmt::format("ui/{}enlarge.png", picture)),
                                            load(fmt::format("ui/action{0}_{0}.png", picture)));
    button->runAnimation(
        DTweenMoveBy::create(kSpreadSeconds, {static_cast<float>(offset.x), static_cast<float>(offset.y)}));
    actionButtons.push_back(button);
}

bool SelectActionScreen::canAttack(const HistoryActor& general) {
    controler->ai.GenerateAttackGainList(BattleActor::move_index);
    if (general.getStateS8(StateCode::Blind) != 0 || general.effects.seid515Value != 0) return false;
    return std::ranges::any_of(controler->ai.gainList, [](const auto& gain) {
        return !mapview::fogOn() || !mapview::fogged(gain->targetCell);
    });
}

void SelectActionScreen::enableButtons(HistoryActor& general) {
    bool ordinary = general.effects.seid306Value == 1, high = false;
    const auto lenders = lendersOf(general);
    for (const SkillAttr& skill : qvData->dicSkill) {
        if (knows(general, skill) && !isTreasure(skill))
            (modConst->IS_HIGH_SKILL && skill.skill_high ? high : ordinary) = true;
        if (std::ranges::any_of(lenders, [&](const HistoryActor* lender) { return hasLearnt(*lender, skill); }))
            (modConst->IS_HIGH_SKILL ? high : ordinary) = true;
    }
    const bool extra = modConst->EDITION_BESIEGE ? general.bEnableRoundAttack() : hasTreasureSkill(general);
    const bool mayAct = general.turn.moveStage != kOnlyMoveLeft;
    const bool mayCast = mayAct && general.getStateS8(StateCode::SpellSeal) == 0;

    const auto enable = [this](int choice, bool on) {
        if (DImageButton* button = buttonFor(choice)) button->enabled = on;
    };
    enable(ActionChoice::Attack, canAttack(general) && mayAct);
    enable(ActionChoice::Item, mayAct && hasBattleItem());
    enable(ActionChoice::Skill, mayCast && ordinary);
    enable(ActionChoice::HighSkill, mayCast && high);
    enable(ActionChoice::TreasureOrBesiege, mayCast && extra);
}

DImageButton* SelectActionScreen::buttonFor(int choice) const {
    const auto found = std::ranges::find(actionButtons, choice * kIdsPerChoice, &DImageButton::id);
    return found == actionButtons.end() ? nullptr : *found;
}

engine::Rect SelectActionScreen::getButtonRect(int button) const {
    constexpr int kTopInset = 15, kHeightCut = 10;
    const int fifth = hasExtraAction() ? ActionChoice::TreasureOrBesiege : ActionChoice::StandBy;
    const int choices[] = {ActionChoice::Attack, ActionChoice::Skill,    ActionChoice::StandBy, fifth,
                           ActionChoice::Item,   ActionChoice::HighSkill};
    const DImageButton* found =
        button >= kAttack && button <= kHighSkill ? buttonFor(choices[button - kAttack]) : nullptr;
    const DRect area = found ? found->rect : DRect();
    return engine::Rect(area.x, area.y + kTopInset, area.width, area.height - kHeightCut);
}

void SelectActionScreen::choose(int choice) {
    controler->SelectAction(choice);
    removeScreen(this, true);
}

void SelectActionScreen::onMessage(Message* message) {
    const int choice = message->type / kIdsPerChoice;
    if (message->type % kIdsPerChoice == DImageButton::kReleased && choice <= ActionChoice::TreasureOrBesiege)
        choose(choice);
}

void SelectActionScreen::takeBackWalk() {
    choose(ActionChoice::Cancel);
    playSound(mapview::kCancelSound);
}

bool SelectActionScreen::pointerClicked(int x, int y) {
    if (DialogScreen::pointerPressed(x, y)) return true;
    // A disabled button takes no press, but it is not beside the ring either.
    if (std::ranges::any_of(actionButtons, [x, y](const DImageButton* button) { return button->contains(x, y); }))
        return true;
    takeBackWalk();
    return true;
}

bool SelectActionScreen::onKeyPressed(int key) {
    if (key != kKeyBack) return DialogScreen::onKeyPressed(key);
    takeBackWalk();
    return true;
}

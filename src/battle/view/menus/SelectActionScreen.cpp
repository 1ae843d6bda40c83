#include "battle/view/menus/SelectActionScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <vector>

#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/MapView.h"
#include "battle/view/menus/Strategies.h"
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
/// By region: keeps the ring on the screen.
constexpr DPoint kRingShift[] = {{0, 150}, {0, 150}, {-100, 100}, {}, {}, {}, {0, -150}, {0, -150}, {0, -150}};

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

/// How far the ring must move to stand whole within the screen, its buttons spread from `start` by `offsets`: the
/// region's shift keeps it on a screen of the design's size, and a smaller or narrower one would cut its far buttons.
DPoint keepWithinScreen(DPoint start, std::span<const DPoint> offsets) {
    const DRect screen = mapview::screen();
    int left = screen.x + screen.width, top = screen.y + screen.height, right = screen.x, bottom = screen.y;
    for (const DPoint offset : offsets) {
        left = std::min(left, start.x + offset.x);
        top = std::min(top, start.y + offset.y);
        right = std::max(right, start.x + offset.x + kButtonWidth);
        bottom = std::max(bottom, start.y + offset.y + kButtonHeight);
    }
    const auto within = [](int low, int high, int from, int length) {
        if (high - low > length) return from - low;
        if (low < from) return from - low;
        return std::min(0, from + length - high);
    };
    return {within(left, right, screen.x, screen.width), within(top, bottom, screen.y, screen.height)};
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
    DPoint start(at.x + kRingShift[region].x, at.y + kRingShift[region].y);
    const auto place = [opensLeft = region % 3 == 2](int position) {
        const DPoint offset = hasExtraAction() ? kSixPlaces[position] : kFivePlaces[position];
        return opensLeft ? DPoint(2 * kMirrorX - offset.x, offset.y) : offset;
    };
    struct Button {
        int choice, picture;
        DPoint offset;
    };
    std::vector<Button> ring{{ActionChoice::Attack, kAttackPicture, place(0)},
                             {ActionChoice::Skill, kSkillPicture, place(1)}};
    if (modConst->IS_HIGH_SKILL) ring.push_back({ActionChoice::HighSkill, kHighPicture, place(2)});
    ring.push_back({ActionChoice::Item, kItemPicture, place(3)});
    if (hasExtraAction())
        ring.push_back({ActionChoice::TreasureOrBesiege,
                        modConst->IS_TREASURE_SKILL ? kTreasurePicture : kBesiegePicture, place(4)});
    ring.push_back({ActionChoice::StandBy, kWaitPicture, place(hasExtraAction() ? 5 : 4)});

    std::vector<DPoint> offsets;
    for (const Button& button : ring) offsets.push_back(button.offset);
    const DPoint moved = keepWithinScreen(start, offsets);
    start = {start.x + moved.x, start.y + moved.y};
    attackTargetX = at.x + moved.x + place(0).x;
    attackTargetY = at.y + moved.y + place(0).y;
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

// What the strategy popup offers, and how large it is for that.

#include <algorithm>

#include "battle/view/menus/SecondSelectController.h"
#include "battle/view/menus/Strategies.h"
#include "data/ChessData.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/EmptyListNote.h"

using namespace strategies;
using widgets::ListView;
using widgets::Widget;

namespace {

// The list is as wide as four cells in the layout and can grow to nine, which is also the most a
// row holds.
constexpr int kCellsInLayout = 4, kCellsPerRow = 9, kMostOftenUsed = 9;
/// The frame and the ground behind it are laid out at this scale.
constexpr double kFrameScale = 0.34;

// Strategies with skill_high set never get into this popup, whichever way the general might come
// by them.
bool isCandidate(const HistoryActor& general, const SkillAttr& skill) {
    return skill.skill_high == 0 && isOnOffer(general, skill);
}

bool isReplaced(const HistoryActor& general, const SkillAttr& skill) {
    return general.checkSeidIsReplaced(skill.skid, SeidReplacement::kSkills);
}

}  // namespace

// The strategies are collected before the cells are built because growFor needs their number. The
// often used list then takes the width the main list has grown to.
void SecondSelectController::InitGroup() {
    if (new_select_type == kItems) listItems();
    if (new_select_type != kStrategies) return;
    std::vector<ActorSkillUsed> used = collectSkills();
    auto* list = part<ListView>("ListView_3");
    growFor(list, std::ssize(used));
    part("ListView_1")->setWidth(list->getWidth());
    listSkills();
    listOftenUsed(std::move(used));
}

void SecondSelectController::listItems() {
    std::vector<Stock> stock = consumables();
    // Hidden items are removed before growFor, so the size matches the cells that are really
    // added.
    std::erase_if(stock, [](const Stock& entry) { return IsNotDisplayGoods(*entry.item); });
    growFor(part<ListView>("ListView_2"), std::ssize(stock));
    for (const Stock& entry : stock) addItem(entry.item, entry.count);
}

// Gathers own, granted and borrowable strategies with their use counts, for sizing the popup and
// for the often used list. Treasure strategies and own ones that have been replaced are left out.
std::vector<SecondSelectController::ActorSkillUsed> SecondSelectController::collectSkills() const {
    const Grants grants(*actor);
    const auto lenders = lendersOf(*actor);
    std::vector<ActorSkillUsed> used;
    for (SkillAttr& skill : qvData->dicSkill) {
        if (!isCandidate(*actor, skill) || isTreasure(skill)) continue;
        const bool known = knows(*actor, skill), own = known && hasMasteryFor(*actor, skill);
        if (own && isReplaced(*actor, skill)) continue;
        if (own || (!known && grants.include(skill)) || canBorrow(lenders, skill))
            used.push_back({&skill, getSkillUsedNum(skill.skid)});
    }
    return used;
}

void SecondSelectController::listSkills() {
    const Grants grants(*actor);
    const auto lenders = lendersOf(*actor);
    const auto& replacement = actor->lasting.seidReplacement;
    for (SkillAttr& skill : qvData->dicSkill) {
        openRow(part<ListView>("ListView_3"));
        if (!isCandidate(*actor, skill)) continue;
        const bool known = knows(*actor, skill), own = known && hasMasteryFor(*actor, skill);
        const bool granted = !known && grants.include(skill);
        const bool replaced = isReplaced(*actor, skill), treasure = isTreasure(skill);
        // Leaves before the replacement loop too, so an own or granted strategy that is itself
        // replaced gets no cell, even if it also stands in for another.
        if ((own && treasure) || ((own || granted) && replaced)) continue;

        const size_t cellsBefore = skillNodes.size();
        if ((own || granted) && !treasure) addSkillToList(&skill, own ? Origin::Own : Origin::Granted);
        // One cell for each time the strategy occurs among the replacements: if its number is in
        // seidafter twice, it gets two cells besides its own.
        for (auto i = replacement ? std::ranges::count(replacement->seidafter, numberOf(skill)) : 0; i > 0; --i)
            addSkillToList(&skill, Origin::Granted);
        // Borrowing is the last resort: it applies only if the steps above added no cell for this
        // strategy.
        if (skillNodes.size() == cellsBefore && !treasure && !replaced && canBorrow(lenders, skill))
            addSkillToList(&skill, Origin::Borrowed);
    }
}

// Drops strategies never used or now replaced, then shows up to nine, the most used first. The
// stable sort keeps those with equal counts in dicSkill order.
void SecondSelectController::listOftenUsed(std::vector<ActorSkillUsed> used) {
    std::erase_if(used, [this](const auto& entry) { return entry.count == 0 || isReplaced(*actor, *entry.skill); });
    std::ranges::stable_sort(used, std::greater(), &ActorSkillUsed::count);
    for (int i = 0; i < std::min<int>(used.size(), kMostOftenUsed); ++i) addOftenUsedSkill(used[i].skill);
    auto* often = part<ListView>("ListView_1");
    sayWhenEmpty(often, often->getItems().empty(), ListGround::Dark);
}

// Without a record for this general and strategy the count is 0, which listOftenUsed then filters
// out.
int SecondSelectController::getSkillUsedNum(int index) const {
    for (const ActorSkillUsedList& record : history->skillUsedLists) {
        if (record.actorId == actor->actorId && record.skillId == index) return record.usedCount;
    }
    return 0;
}

// Adds to the present sizes, so it must run once per opening, on a freshly loaded layout; a second
// call would enlarge everything again.
void SecondSelectController::growFor(ListView* list, int cells) {
    // Up to four cells add no width and nine or more add five cell widths; seven cells add three.
    const float wider = (std::clamp(cells, kCellsInLayout, kCellsPerRow) - kCellsInLayout) * cellTemplate->getWidth();
    // Up to 9 cells keep the height, 10 to 18 double it, and more make it two and a half times as
    // high.
    const float taller = list->getHeight() * (cells <= kCellsPerRow ? 0 : cells <= 2 * kCellsPerRow ? 1 : 1.5f);
    list->setSize(list->getWidth() + wider, list->getHeight() + taller);
    Widget *frame = part("Image_1_0"), *ground = part("Image_1");
    // Sizes here are before scaling, so the growth is divided by the scale: 34 more on the list
    // means 100 more on the frame.
    frame->setSize(frame->getWidth() + wider / kFrameScale, frame->getHeight() + taller / kFrameScale);
    ground->setWidth(ground->getWidth() + wider / kFrameScale);
}

Widget* SecondSelectController::openRow(ListView* list) {
    // On an empty list the index is -1, and the test on last relies on getItem returning null for
    // it.
    if (Widget* last = list->getItem(list->numChildren() - 1); last && last->numChildren() < kCellsPerRow) return last;
    Widget* row = widgets::Panel::create();
    // A row has the width of nine cells from the start, however few it will hold.
    row->setSize(cellTemplate->getWidth() * kCellsPerRow, cellTemplate->getHeight());
    list->pushBackCustomItem(row);
    return row;
}

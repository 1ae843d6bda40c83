/*
 * Two forge screens over one shared base, plus a small system view. Each screen's init builds its
 * package and then loads the recipe list; the base gets the filter entries from loadFilterList and
 * the verdict on a recipe from lists. The two meet in the filter members: a drop-down writes an
 * entry's value into its member, and lists switches on that member, so an entry value and its case
 * must change together.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "ui/items/ForgingSystem.h"
#include "ui/items/ForgingView.h"
#include "ui/items/ForgingViewNew.h"

namespace {

/// Values of the position class of an item type.
enum PositionClass { kAuxiliary = 0, kWeapon = 1, kArmour = 2 };

// Goes from the recipe's product to its item record, then to that item's type, whose itpos is
// compared with PositionClass.
int positionClassOf(const HeCheng& recipe) {
    return qvData->dicItemType[qvData->dicItem[recipe.hecheng].itid].itpos;
}

}  // namespace

// ---- The older forge

bool ForgingView::init() {
    build("DuanZaoUI");
    // The build comes first, since it sets the filters that decide which rows are loaded.
    loadCanForgingData(false);
    return true;
}

void ForgingView::close() {
    ForgingScreen::close();
    // The slot is emptied only while it still holds this screen, so closing an old one leaves a
    // successor in place.
    if (singleNodeSlot<ForgingView>() == this) singleNodeSlot<ForgingView>().reset();
}

bool ForgingView::lists(const HeCheng& recipe) const {
    const bool gate = passesVersionGate(recipe);
    switch (recipeFilter) {
        case 0: return gate && forging::isComposable(recipe.id, 1);
        case 1: return gate && positionClassOf(recipe) == kWeapon;
        case 2: return gate && positionClassOf(recipe) == kArmour;
        case 3: return gate && positionClassOf(recipe) == kAuxiliary;
        case 4: return gate && recipe.is_consumable != 0;
        case 5: return gate;
        // Filter records replace the version gate with a test of their own: a recipe without
        // "check" is never listed here, though it may be under 5.
        case 6: return recipe.check != 0 && forging::hasLastVersion(recipe.id) && matchesFilterRecord(recipe);
        default: return false;
    }
}

void ForgingView::loadFilterList() {
    // The last field is rebuildsAgain: picking one of the first two entries again leaves the list
    // as it is.
    std::vector<FilterEntry> entries{
        {LL("keduanzao"), 0, 0, 0, false}, {LL("wuqi"), 1, 0, 0, false}, {LL("fangju"), 2}, {LL("fuzhu"), 3}};
    for (FilterEntry& record : filterRecords(6)) entries.push_back(std::move(record));
    entries.push_back({LL("qita"), 4});
    entries.push_back({LL("quanbu"), 5});
    fillDropDown({"btn_shaiXuan", "list_shaiXuan", "ctrl_filter", &recipeFilter}, entries);
}

// ---- The newer forge

bool ForgingViewNew::init() {
    build("DuanZaoNewUI");
    loadCanForgingData(false);
    return true;
}

void ForgingViewNew::close() {
    ForgingScreen::close();
    if (singleNodeSlot<ForgingViewNew>() == this) singleNodeSlot<ForgingViewNew>().reset();
}

bool ForgingViewNew::lists(const HeCheng& recipe) const {
    // Kind 7 is the value given to the filter records, which bring their own gate; the other kinds
    // use the common one.
    const bool gate =
        kindFilter == 7 ? recipe.check != 0 && forging::hasLastVersion(recipe.id) : passesVersionGate(recipe);
    if (!gate) return false;
    bool kind = false;
    switch (kindFilter) {
        case 1: kind = positionClassOf(recipe) == kWeapon; break;
        case 2: kind = positionClassOf(recipe) == kArmour; break;
        case 3: kind = positionClassOf(recipe) == kAuxiliary; break;
        case 4: kind = recipe.is_consumable != 0; break;
        case 6: kind = true; break;
        case 7: kind = matchesFilterRecord(recipe); break;
        default: return false;
    }
    if (!kind) return false;
    // The second filter narrows what the first let through. With kindFilter 1 and forgeFilter 5,
    // the rows are weapons that cannot be composed even once.
    switch (forgeFilter) {
        case 0: return forging::isComposable(recipe.id, 1);
        case 5: return !forging::isComposable(recipe.id, 1);
        case 6: return true;
        default: return false;
    }
}

void ForgingViewNew::loadFilterList() {
    if (ui::Object* button = optionalPart("btn_shaiXuan")) button->setText(LL("quanbu"));
    std::vector<FilterEntry> kinds{{LL("wuqi"), 1, 0, 0, false}, {LL("fangju"), 2}, {LL("fuzhu"), 3}};
    for (FilterEntry& record : filterRecords(7)) kinds.push_back(std::move(record));
    kinds.push_back({LL("qita"), 4});
    kinds.push_back({LL("quanbu"), 6});
    fillDropDown({"btn_shaiXuan", "list_shaiXuan", "ctrl_filter", &kindFilter}, kinds);
    fillDropDown({"btn_shaiXuan2", "list_shaiXuan2", "ctrl_filter2", &forgeFilter},
                 {{LL("keduanzao"), 0, 0, 0, false}, {LL("bukeduanzao"), 5, 0, 0, false}, {LL("quanbu"), 6}});
}

// ---- The forging system

ForgingSystem* ForgingSystem::getInstance() {
    return engine::create<ForgingSystem>();
}

bool ForgingSystem::init() {
    initWithFui("HeChengXiTongUI", "view_forgingSystemUI");
    setCloseClick(part("btn_close"));
    return true;
}

/*
 * Answers from the recipe table and the player's holdings what may be listed and forged, and
 * groups recipes into list rows. materialsOf turns the parallel lists of a recipe into entries,
 * and the checks on a number of forges walk them through forEachNeed, which sums repeated items.
 * The holdings are only read, so an answer holds until they next change.
 */
#include "ui/items/forging/ForgingRules.h"

#include <algorithm>

#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryGood.h"

namespace forging {
namespace {

/// Each entry with the running total of its item, which is what the entry needs for one forge.
template <class Visit>
void forEachNeed(const HeCheng& recipe, Visit visit) {
    std::map<int, int> totals;
    for (const Material& material : materialsOf(recipe)) {
        // Item 7 listed with 2 and later with 3 is visited with totals 2 and 5, so the later visit
        // covers both entries.
        const int total = totals[material.item] += material.count;
        if (!visit(material, total)) return;
    }
}

}  // namespace

std::vector<Material> materialsOf(const HeCheng& recipe) {
    std::vector<Material> materials;
    // Material ids in the table count from 1, rows of the item table from 0.
    for (int i = 0; i < recipe.good_id.size(); ++i)
        materials.push_back({recipe.good_id[i] - 1, recipe.good_count[i], recipe.good_consumable[i] != 0});
    return materials;
}

const HeCheng* findRecipe(int recipeId) {
    return qvData->dicHecheng.findIf([recipeId](const HeCheng& recipe) { return recipe.id == recipeId; });
}

int getGoodCount(int item, bool stackable) {
    if (stackable) return history->getConsumeGoodNum(item);
    return static_cast<int>(std::ranges::count_if(
        history->goods, [item](const auto& good) { return (good->GetGoodID() & 0xffff) == item; }));
}

bool hasLastVersion(int recipeId) {
    const HeCheng* recipe = findRecipe(recipeId);
    if (!recipe) return true;
    const std::vector<Material> materials = materialsOf(*recipe);
    // Nothing to be the last version of: the upgrade is open.
    if (materials.empty()) return true;
    return getGoodCount(materials[0].item, materials[0].stackable) >= materials[0].count;
}

bool isComposable(int recipeId, int times) {
    const HeCheng* recipe = findRecipe(recipeId);
    if (!recipe) return true;
    bool enough = true;
    forEachNeed(*recipe, [&](const Material& material, int total) {
        // The multiplication is done in 64 bits, as the need for many forges can exceed an int.
        enough = getGoodCount(material.item, material.stackable) >= static_cast<int64_t>(total) * times;
        return enough;
    });
    return enough;
}

int getCanForgingNum(int recipeId) {
    const HeCheng* recipe = findRecipe(recipeId);
    if (!recipe) return kUnlimited;
    int most = kUnlimited;
    forEachNeed(*recipe, [&](const Material& material, int total) {
        // Holding 11 of an item with totals 2 and 5 gives 5, then 2. A total of 0 sets no limit
        // and must not be divided by.
        if (total > 0) most = std::min(most, getGoodCount(material.item, material.stackable) / total);
        if (most < 1) most = 0;
        return most > 0;
    });
    return most;
}

void RecipeRows::clear() {
    productOrder.clear();
    recipesByProduct.clear();
    rowToSelect = -1;
}

void RecipeRows::push(const HeCheng& recipe, bool selectNext, int lastForgedItem) {
    if (selectNext && rowToSelect == -1 && !recipe.good_id.empty() && recipe.good_id[0] - 1 == lastForgedItem) {
        // A product not yet listed is not found, which gives the current size: exactly the row
        // that push_back below assigns to it.
        const auto listed = std::ranges::find(productOrder, recipe.hecheng);
        rowToSelect = static_cast<int>(listed - productOrder.begin());
    }
    auto& schemes = recipesByProduct[recipe.hecheng];
    if (schemes.empty()) productOrder.push_back(recipe.hecheng);
    // Keeps a pointer to the caller's recipe, which must outlive the rows.
    schemes.push_back(&recipe);
}

const std::vector<const HeCheng*>* RecipeRows::schemesOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(productOrder.size())) return nullptr;
    const auto found = recipesByProduct.find(productOrder[row]);
    return found == recipesByProduct.end() || found->second.empty() ? nullptr : &found->second;
}

}  // namespace forging

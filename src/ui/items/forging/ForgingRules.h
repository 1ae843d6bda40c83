#pragma once

#include <map>
#include <vector>

struct HeCheng;

/// The rules of the forge (duan zao) that both of its screens apply. A recipe is known by its id, counted from 0.
namespace forging {

/// Reads each material entry of a recipe. A count or flag list shorter than the ids reads 0 where it ends.
struct Material {
    int item = 0;  ///< row of the item table
    int count = 0;
    bool stackable = false;
};
std::vector<Material> materialsOf(const HeCheng& recipe);

/// Null when no recipe has the id.
const HeCheng* findRecipe(int recipeId);

/// A stackable item by its count, any other by the instances in the store room; what generals wear does not count.
int getGoodCount(int item, bool stackable);
/// An upgrade is listed only while its first material, the last version of the product, is held in full.
bool hasLastVersion(int recipeId);
/// A material named twice needs both counts.
bool isComposable(int recipeId, int times);
/// How many times the holdings allow; `kUnlimited` for a recipe without materials.
int getCanForgingNum(int recipeId);
constexpr int kUnlimited = 2147483647;

/// The recipe list: one row for each product, in the order in which its first listed recipe stands in the table.
struct RecipeRows {
    std::vector<int> productOrder;
    /// The first is the product's main recipe, the others its other schemes.
    std::map<int, std::vector<const HeCheng*>> recipesByProduct;
    /// The row to select when the rows are next drawn, or -1.
    int rowToSelect = -1;

    void clear();
    /// After a forge, the row of the first listed recipe that takes the product just made as its first material is
    /// selected: the next step of an upgrade.
    void push(const HeCheng& recipe, bool selectNext, int lastForgedItem);
    /// Null outside the rows.
    const std::vector<const HeCheng*>* schemesOfRow(int row) const;
};

}  // namespace forging

#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"
#include "ui/items/forging/ForgingRules.h"

struct HeCheng;
namespace ui {
class List;
class Root;
}  // namespace ui

/// What the two generations of the forge share: the recipe list under the screen's filters, the chosen product with
/// its schemes and materials, the forge, and the popups of what it made. The screen is not on the back key; only its
/// close button closes it, and the next opening builds it anew.
class ForgingScreen : public Popup {
public:
    /// Shows or hides the view.
    void show(bool visible);
    /// Closes it for good.
    void remove();

    /// Rebuilds the rows under the filters. After a forge, `selectNext` selects the next step of the upgrade.
    void loadCanForgingData(bool selectNext);
    /// The chosen product, or the empty panel for -1.
    void loadForgingInfo(int product);
    void startForging(const HeCheng* recipe);

    const forging::RecipeRows& rows() const { return rows_; }
    int lastForgedItem = 0;

protected:
    enum class Generation { Older, Newer };

    /// One drop-down of filters and the screen member that it sets.
    struct FilterEntry {
        std::string title;
        int value = 0;
        /// The chosen filter record's item type and effect kind.
        int itemType = 0, effectKind = 0;
        /// Choosing it again rebuilds the list all the same.
        bool rebuildsAgain = true;
    };
    struct DropDown {
        const char* button;
        const char* list;
        const char* controller;
        int* member;
    };

    explicit ForgingScreen(Generation generation) : generation_(generation) {}
    /// Builds the screen hidden, with the filters at their start.
    void build(const std::string& package);
    /// Whether the filters list the recipe.
    virtual bool lists(const HeCheng& recipe) const = 0;
    virtual void loadFilterList() = 0;

    /// The gate of the upgrades: a recipe with "check" needs its first material in full.
    static bool passesVersionGate(const HeCheng& recipe);
    bool matchesFilterRecord(const HeCheng& recipe) const;
    void fillDropDown(const DropDown& dropDown, const std::vector<FilterEntry>& entries);
    void toggleDropDown(const DropDown& dropDown);
    void closeDropDown(const DropDown& dropDown);
    /// The filter records of the tables that have a name, as entries of `value`.
    static std::vector<FilterEntry> filterRecords(int value);

    int filterItemType = 0, filterEffectKind = 0;

private:
    bool newer() const { return generation_ == Generation::Newer; }
    int rowCount() const;
    void placeKmz();
    void bindAnimationSwitch();
    void loadCanForgingList(int row, ui::Object* item);
    void loadCanForgingList2(int row, ui::Object* item);
    void fillRow(ui::Object* item, int product, const char* picture, const char* name);
    void showEmptyPanel();
    void loadForgingSchemeBtn(int product);
    void setForgingSchemeIndex(int scheme);
    void stepScheme(int product, int step);
    void loadForgingSchemes(const HeCheng& recipe);
    void fillMaterialRow(ui::Object* row, const HeCheng& recipe, int entry);
    void setUpCountSlider(const HeCheng& recipe, int craftable);
    void onCountSliderChanged(const HeCheng& recipe);
    int forgeCount() const;
    void onForgeReply(const HeCheng& recipe, bool accepted);

    // What a forge made
    void loadForgingSucResources(const HeCheng& recipe);
    void loadCoproductSucResources();
    ui::Component* openResultPopup(int item);
    void closeResultPopup();
    /// A tap on the panel's mask, once it can be read, and Back close it so.
    void bindResultClose(ui::Component* popup, const std::function<void()>& close);
    /// Whether the panel of what was forged has shown long enough to be read: the later taps of a triple tap on Forge
    /// land on it, and must not close it.
    bool resultReadable() const;

    Generation generation_;
    forging::RecipeRows rows_;
    ui::List* recipeList_ = nullptr;
    ui::List* materialList_ = nullptr;
    ui::Root* resultRoot_ = nullptr;
    ui::Component* resultPopup = nullptr;
    ui::Component* resultPopupContent = nullptr;
    uint64_t resultShownFrame_ = 0;
    std::map<int, int> pendingCoproducts;
    PanelBack resultBack_;
    /// Back closes an open drop-down of the filters, as a tap on the mask beside it does.
    PanelBack filterBack_, secondFilterBack_;
};

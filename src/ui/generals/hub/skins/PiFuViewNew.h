#pragma once

#include <map>
#include <vector>

#include "ui/common/PanelBack.h"
#include "ui/generals/hub/HubScreen.h"

struct HeroSkin;

/// The skins of the hub's general (pi fu): the looks he may wear by type and category, the worn one beside the chosen
/// one, the change, and what all owned skins give together.
class PiFuViewNew : public HubScreen {
public:
    /// Opens it over the hub, for the current general, or gives the one that is open.
    static PiFuViewNew* getInstance();
    /// Null while it is closed.
    static PiFuViewNew* current();

    bool init() override;
    ui::Component* page() const { return view; }

private:
    /// All categories, the skins that can be put on now, or a category by its position in the table.
    enum Category { kAllSkins = -1, kUsableNow = -2 };
    /// All skins, the general's own, the ones anybody may wear.
    enum Type { kAnyType, kExclusive, kGeneric };

    void close() override;
    void loadResource();
    void initSkinsPanel();
    void updateAllPanel();

    // The list and its filters
    void updateSkinsScreenPanel();
    void updateSkinsRightPanel();
    void chooseCategory(int category, const std::string& title);
    void setDropDown(int page);
    void loadSkinsData();
    void refreshList();
    void loadSkinsList(int index, ui::Object* item);
    void changeSkin(int generalId);

    // The worn and the chosen skin, and all skins together
    void updateSkinsLeftPanel();
    void fillSkinRows(ui::List* rows, const HeroSkin& skin, bool chosen);
    void updateSkinsAllInfoPanel();
    void updateSeidinfoPanel();

    ui::Component* mainPanel = nullptr;
    std::vector<HeroSkin*> skinRows;
    int categoryFilter = kAllSkins;
    int typeFilter = kAnyType;
    HeroSkin* selectedSkin = nullptr;
    /// Effect id to the times that the owned skins grant it.
    std::map<int, int> seidCounts;
    /// Back closes the panel of all skins or the open drop-down of the filter, as their own buttons do.
    PanelBack allSkinsBack, filterBack;
};

#pragma once

#include <functional>
#include <map>
#include <string>

#include "state/HistoryGood.h"
#include "ui/generals/hub/HubScreen.h"

class HistoryActor;

/// The inlays of the hub's general's equipment (xiang qian): the three worn pieces with their four positions, the
/// inlays of the bag that fit the chosen position, one inlay's detail, and the set bonuses that the general wears.
/// It stands on a root of its own above the hub; the back key does not close it.
class XiangqianViewNew : public HubScreen {
public:
    /// The kinds of the inlay list's filter.
    enum Filter { kAllInlays = -1, kFittings, kJades, kBeads };

    /// Opens it over the hub, or gives the one that is open.
    static XiangqianViewNew* getInstance();
    /// Null while it is closed.
    static XiangqianViewNew* current();

    bool init() override { return true; }
    /// Shows that general.
    int init(HistoryActor* general);
    ~XiangqianViewNew() override;

    ui::Component* page() const { return view; }
    /// The item ids that the inlay list shows, by row.
    const std::map<int, int>& listed() const { return inlayIds; }

    /// Fits the inlay into the chosen position; what sat there goes back to the bag.
    void dealEquip(int inlayId);
    /// Gives the inlay of the chosen position back to the bag.
    void dealUnequip(int inlayId);
    /// Takes back the HP and MP that the effects of the item's grade add to the general.
    void clearSeidAddHP(const HistoryGood& item);
    /// The path, or the default item picture when it names no file.
    static std::string getItemPath(const std::string& path);

private:
    void loadResource();
    void close() override;
    void loadAllPanel();

    // The inlays of the bag
    void loadLeftPanel();
    void updateXiangqianPanel();
    void loadXiangqianData();
    void loadXiangqianList(int row, ui::Object* item);
    void chooseFilter(int kind, const std::string& title);

    // The set bonuses
    void loadMiddlePanel();
    void loadSuitList();
    void updateSuitPanel();

    // One inlay
    void loadAbovePanel();
    void setDetailView(int itemId);
    void toggleSeidInfo(int itemId);

    // The worn pieces and their positions
    void loadRightPanel();
    void updateEquipPanel();
    void selectPosition(int slot, int position, int stored);
    void loadSeidPanel();
    void updateSeidinfoPanel();

    HistoryGood& worn(int slot) const;

    ui::Component* infoPanel = nullptr;
    ui::List* inlayList = nullptr;

    HistoryActor* actor = nullptr;
    /// Row of the inlay list to the item id shown there.
    std::map<int, int> inlayIds;
    /// Suit effect to the number of its pieces that the general wears.
    std::map<int, int> suitCounts;
    int filterType = kAllInlays;
    /// The chosen worn piece (0 weapon, 1 armour, 2 assist) and its position, -1 for none.
    int gearType = -1, position = -1;
    /// gearType * 4 + position, -1 for none.
    int selectedCell = -1;
    /// The inlay that the detail shows, and the one that sits in the chosen position; -1 for none.
    int detailItem = -1, fittedItem = -1;
    /// The chosen piece as it was when its position was chosen.
    HistoryGood gear;
};

#pragma once

#include <vector>

#include "ui/common/PanelBack.h"
#include "ui/generals/hub/HubScreen.h"

class HistoryActor;
class HistoryGood;

/// The equipment of the hub's general, one slot at a time (zhuang bei): the pieces of the store room that he may wear
/// there, by quality and class, and the piece shown with the button that wears, replaces or takes it off.
class ZhuangbeiViewNew : public HubScreen {
public:
    /// Opens it over the hub, or gives the one that is open.
    static ZhuangbeiViewNew* getInstance();
    /// Null while it is closed.
    static ZhuangbeiViewNew* current();

    bool init() override { return true; }
    /// Shows that general; `kind` 1 the weapon, 2 the armour, 3 the assist item.
    void init(HistoryActor* general, int kind);
    ui::Component* page() const { return view; }

    /// The newer screens' rule: the job's table, or a kind that the general's effects grant.
    static bool isCanUse(HistoryActor* general, HistoryGood* good);

private:
    void close() override;
    void loadResource();
    void loadAllPanel();

    // The store room's pieces and their filters
    void loadLeftPanel();
    void updateEquipPanel();
    void loadEquipmentData();
    void refreshList();
    void loadEquipList(int index, ui::Object* item);
    void toggleDropDown(const char* button, const char* controller);
    void chooseQuality(int quality, const std::string& title);
    void chooseClass(int id, const std::string& title);

    // The piece shown and what its button does
    void loadRightPanel();
    void setDetailView(HistoryGood* good);
    void loadSeidPanel();
    void updateSeidinfoPanel();
    void dealEquip(HistoryGood* good);
    void dealUnequip(HistoryGood* good);

    HistoryActor* equipGeneral = nullptr;
    int slotKind = 1;
    std::vector<HistoryGood*> candidateGoods, shownGoods;
    int reverseOrder = 0;
    int qualityFilter = -1;
    int classFilter = -1;
    HistoryGood* detailGood = nullptr;
    /// Back closes an open drop-down of the filters, as a second tap on its button does.
    PanelBack qualityBack, classBack;
};

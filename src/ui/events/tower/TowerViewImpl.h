/*
 * Declares the tower view that implements TowerView: it holds the towers by id, which callers can
 * read but not change through towers(), and pointers to the widgets that show them, each null
 * until it is set.
 */
#pragma once

#include <map>

#include "ui/events/tower/TowerView.h"

namespace ui {
class List;
}

class TowerViewImpl : public TowerView {
public:
    bool init() override;
    void show(bool visible) override;
    void close() override;

    void getTowerList();
    void loadResource();
    void initListFromResponse();

    /// The towers that the service named, by id.
    const std::map<int, int>& towers() const { return towerIds; }

private:
    void initTowerLayer();
    void updateTowerListPanel();
    void updateButtonPanel();
    static void openFloors(int towerId);

    std::map<int, int> towerIds;
    ui::Component* mainComponent = nullptr;
    ui::List* towerList = nullptr;
    ui::Object* leftButton = nullptr;
    ui::Object* rightButton = nullptr;
};

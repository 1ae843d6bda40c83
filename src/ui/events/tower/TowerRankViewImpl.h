/*
 * Declares the tower ranking panel, which keeps the selected tower and kind, the last board
 * received and pointers to the parts that it redraws when a new board arrives.
 */
#pragma once

#include <map>
#include <nlohmann/json.hpp>

#include "ui/events/tower/TowerRankView.h"

namespace ui {
class List;
}

class TowerRankViewImpl : public TowerRankView {
public:
    /// The kinds of ranking, as "rankID" sends them.
    enum Kind { kNoKind = 0, kHighestFloor = 1, kFirstClears = 3 };

    bool init() override;
    void show(bool visible) override;
    void close() override;

    void getRankData(int towerID, int rankID);
    int shownTower() const { return curTowerId; }
    int shownKind() const { return curRankId; }

private:
    void loadResource();
    void initListFromResponse();
    void initTowerRankLayer();
    void initTowerRankList();
    void updateTowerRankList();
    void addKindTab(Kind kind);
    void takeBoard(const nlohmann::json& tower);
    void clearBoard();
    void updateRank();
    std::string valueText(const nlohmann::json& row) const;
    void fillOwnRow(int place, const nlohmann::json& row);

    int curTowerId = 0;
    // Stays kNoKind while the selected tower has no tab for a known kind.
    int curRankId = kNoKind;
    nlohmann::json selfInfo;
    nlohmann::json rankListData;
    // Rows by place counted from 0, so key 0 is the first place.
    std::map<int, nlohmann::json> rankRows;
    // Heading of the tower's first kind tab; later clicks set the text directly and leave this
    // alone.
    std::string heading;

    ui::List* towerList = nullptr;
    ui::List* rankTypeList = nullptr;
    ui::List* rankItemList = nullptr;
    ui::Object* topItems[3] = {};
    ui::Object* selfRankItem = nullptr;
    ui::Object* infoText = nullptr;
};

#pragma once

#include <array>

#include "ui/common/Popup.h"

class HistoryGood;

/// The money (chou jin) and the items that the last battle has won; null for an empty place.
inline int choujinNum = 0;
inline std::array<HistoryGood*, 3> battleBonusGood{};

/// The banner at the end of a won battle. After a second it hands over to the trophies, and after two it is gone.
class BattleEndController : public SinglePopup<BattleEndController> {
public:
    /// Hiding does not stop the count-down.
    void show(bool visible);
    void addParent(engine::Node* parent);
    bool popView() override;

private:
    void initcsbFiles();
    void testCountDown();
    void setMaskEnabled(bool enabled);

    int tickCount = 0;
};

#include "ui/battle/TowerResultPanel.h"

#include "battle/BattleControler.h"

void TowerResultPanel::show(bool visible) {
    if (isOpen()) view()->setVisible(visible);
}

void TowerResultPanel::loadResource(const std::string& name, const std::string& background,
                                    std::string_view closeButton) {
    openComponent("CommonUI", name, {.backKey = false});
    part("n0")->setIcon(background);
    bindSilentClick(part(closeButton), [this] {
        if (BattleControler* battle = BattleControler::getInstance()) battle->resultPending = 0;
        close();
        forget();
    });
}

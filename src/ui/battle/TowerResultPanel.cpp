#include "ui/battle/TowerResultPanel.h"

#include "battle/BattleControler.h"

namespace {

/// How many screens the shade spans, so that no edge of it shows.
constexpr float kShadeReach = 2;

}  // namespace

void TowerResultPanel::show(bool visible) {
    if (isOpen()) view()->setVisible(visible);
}

void TowerResultPanel::loadResource(const std::string& name, const std::string& background,
                                    std::string_view closeButton) {
    openComponent("CommonUI", name, {.backKey = false});
    part("n0")->setIcon(background);
    // The panel is scaled to the screen's width and stands in a band of a taller screen: its shade reaches past every
    // edge of the screen around it.
    const engine::Size screen = visibleSize(), panel = view()->getScaledSize();
    ui::Object* shade = part("mask");
    shade->setPivot(0.5f, 0.5f, true);
    shade->setPosition(view()->getContentSize().center());
    shade->setScale(kShadeReach * screen.width / panel.width, kShadeReach * screen.height / panel.height);
    bindSilentClick(part(closeButton), [this] {
        if (BattleControler* battle = BattleControler::getInstance()) battle->resultPending = 0;
        close();
        forget();
    });
}

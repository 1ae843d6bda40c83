/*
 * Builds the popup that lists a battle's rewards and runs the caller's callback when it is closed.
 * A cell is cloned from a model layout for each reward and filled with picture, name and count.
 * The button and the Back key share one closing action.
 */
#include "battle/control/rewards/RewardPopup.h"

#include <string>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/codes/GoldId.h"
#include "platform/engine/Director.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/PanelBack.h"

namespace {

using widgets::require;
using widgets::Widget;

constexpr int kPopupZOrder = 9999;
// The largest count written out: 9999 is shown as it is, 10000 as 9999+.
constexpr int kLargestShownCount = 9999;

// A special good that is missing from the special item list is shown as id 0. Gold itself and ids
// from the avatars on keep their own.
int displayId(int goldId) {
    // Special goods lie past gold itself and before the avatars; the avatars and the showcase come after.
    const bool special = goldId > GoldId::kGold && goldId < GoldId::kAvatars.first;
    return special && qvData->inSpecialItemList(goldId) == -1 ? 0 : goldId;
}

void fillCell(Widget* cell, const BattleReward& reward) {
    const int id = displayId(reward.goldId);
    require<widgets::ImageView>(cell, "Image_20")
        ->loadTexture(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(id)));
    require<widgets::Text>(cell, "Text_2")->setString(qvData->getGoodNameByGoldID(id));
    // The goods come by their row of the gold mall: the cell counts the pieces that the bag gains.
    const int pieces = piecesOf(reward.goldId, reward.count);
    require<widgets::Text>(cell, "Text_3")->setString(pieces > kLargestShownCount ? "9999+" : std::to_string(pieces));
    cell->setTouchEnabled(true);
    // Captures the id by value, as the click comes long after this function has returned. The
    // detail view thus opens for the same id that the cell shows.
    cell->addClickEventListener([id](Widget*) { GoodDetailView::getInstance()->loadGoodDetail(id); });
}

}  // namespace

// The callback has to hold a function, since closing calls it without a test and an empty
// std::function throws.
void showRewardPopup(const std::vector<BattleReward>& rewards, std::function<void()> onClose,
                     const std::string& title) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* root = widgets::loadLayout("ty_jiesuan_lingqujieguo.csb");
    scene->addChild(root, kPopupZOrder);

    auto* panel = require<Widget>(root, "Panel_1");
    panel->setTouchEnabled(true);
    // Keeps touches on the panel from reaching the screens beneath.
    panel->setSwallowTouches(true);
    panel->setAnchorPoint(engine::anchor::kCenter);
    const ChessApplication* application = ChessApplication::getInstance();
    const engine::Node* layer = application ? application->getChessLayer() : nullptr;
    // Centres on the chess layer where there is one, otherwise on the running scene.
    const auto area = (layer ? layer : scene)->getContentSize();
    panel->setPosition(area.width / 2, area.height / 2);

    // The removal comes last because it can destroy the button, and with it the listener that
    // holds this closure and the callback.
    const auto ok = [root, onClose = std::move(onClose)] {
        onClose();
        root->removeFromParent();
    };
    require<Widget>(panel, "Button_16")->addClickEventListener([ok](Widget*) { ok(); });
    // The popup stands over every screen, and Back gives its one answer, as a question's.
    BackOnScene::attach(root, ok, BackOnScene::Rank::Dialog);

    // An empty title leaves the text that the layout brings.
    if (!title.empty()) require<widgets::Text>(panel, "Text_title")->setString(title);

    auto* list = require<widgets::ListView>(panel, "ListView_10");
    list->removeAllItems();
    // Serves as a pattern and is not put in the list itself.
    const auto* model = require<Widget>(widgets::loadLayout("ty_jiesuan_lingqujieguo_daoju.csb"), "Panel_7");
    for (const BattleReward& reward : rewards) {
        Widget* cell = model->clone();
        fillCell(cell, reward);
        list->pushBackCustomItem(cell);
    }
}

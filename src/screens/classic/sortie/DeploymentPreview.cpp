/*
 * Reads a battle's map picture and starting cells out of its scene script, then draws the map with
 * numbered marks in a panel that goes away on a touch or on back. The static readers fill plain
 * data, and showOver turns it into widgets. Either step can fail, by an empty optional or by
 * false, and the caller is then expected to apologise.
 */
#include "screens/classic/sortie/DeploymentPreview.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "data/ModConst.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"
#include "scenes/RedeScreen.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/PanelBack.h"

namespace {

constexpr float kCellPixels = 48;
constexpr float kShorterSide = 300;
constexpr float kNumberSize = 48;
constexpr engine::Color4B kNumberInk{251, 252, 195, 255}, kNumberOutline{69, 1, 1, 255};

// The anchor is the top left corner, so a mark's position says where that corner goes, not its
// middle. The number is a child and scales with the mark.
engine::Sprite* createMark(int number) {
    engine::Sprite* mark = engine::Sprite::create();
    mark->setTexture("Mark/preview.png");
    mark->setAnchorPoint({0, 1});
    widgets::Text* text = widgets::Text::create(std::to_string(number), "Arial", kNumberSize);
    text->setTextColor(kNumberInk);
    text->enableOutline(kNumberOutline, 2);
    text->setPosition(mark->getContentSize().center());
    mark->addChild(text);
    return mark;
}

}  // namespace

std::optional<DeploymentPreview> DeploymentPreview::ofComingBattle() {
    return ofBattle(history->game_scene, history->force_limit_value);
}

std::optional<DeploymentPreview> DeploymentPreview::ofBattle(int scene, int seats) {
    RedeScreen* hub = RedeScreen::find();
    if (!hub || !hub->script.GetDispatchInfo(scene)) return std::nullopt;
    DeploymentPreview preview{
        fmt::format("HM/{}{}", hub->script.preScanBackground, modConst->IS_SUPPORT_JPG ? ".jpg" : ".bmp")};
    // Places beyond the seats are dropped: eight places and five seats give marks 1 to 5. With no
    // seats the preview still exists, as a map without marks.
    for (const params::DispatchOwn& place : hub->script.dispatchList)
        if (std::ssize(preview.cells) < seats) preview.cells.emplace_back(place.column, place.row);
    return preview;
}

void DeploymentPreview::apologise() {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        LL("zanbutigongyulangongneng"), [](auto) {}, ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

bool DeploymentPreview::showOver(widgets::Widget* layout) const {
    const widgets::Picture picture(mapFile);
    const engine::Size pixels = picture ? picture.size() : engine::Size();
    // A picture that can't be read counts as size zero and ends here, before the division by its
    // shorter side.
    if (pixels.width < 1 || pixels.height < 1) return false;
    const float scale = kShorterSide / std::min(pixels.width, pixels.height);

    widgets::Widget* panel = widgets::loadLayout("ty_ChuZhan_ditu.csb");
    auto* map = widgets::require<widgets::Widget>(panel, "Image_XiangSu");
    map->setPicture(picture);
    map->setSize(pixels.width * scale, pixels.height * scale);
    int number = 0;
    for (const DPoint cell : cells) {
        engine::Sprite* mark = createMark(++number);
        mark->setScale(scale);
        // Rows count down from the top while y grows upwards. A 960 by 640 picture gets the scale
        // 300 / 640 = 0.46875 and shows at 450 by 300, so cell (2, 3) lands at x 45 and y 300 -
        // 67.5 = 232.5.
        mark->setPosition(cell.x * kCellPixels * scale, map->getHeight() - cell.y * kCellPixels * scale);
        map->addChild(mark);
    }
    widgets::require<widgets::Widget>(panel, "Panel_cover")->addClickEventListener([panel](widgets::Widget*) {
        panel->removeFromParent();
    });
    BackOnScene::attach(panel, [panel] { panel->removeFromParent(); });
    layout->addChild(panel);
    return true;
}

/*
 * Fits the logical screen to the device's frame and passes the result to the director, the chess
 * layer and the frame buffer's clip. The game state and the display mode in history decide the
 * design size and whether the screen grows to the frame's shape. The result stays in screenSize,
 * which the frame buffer also reads for its row length, so the clip is reset after a change. The
 * game state must be up to date before a screen is set, because the battle check is made afresh
 * along the way.
 */
#include "graphics/ChessViewTool.h"

#include <algorithm>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Sprite.h"
#include "state/History.h"

using engine::Director;
using engine::ResolutionPolicy;

namespace {

constexpr float kBattleDesignWidth = 640;
constexpr float kBattleDesignHeight = 400;
constexpr float kNarrowestPhoneShape = 1.5f;

// Values of the display-mode setting.
constexpr int kFillFrame = 0;
constexpr int kKeepMargins = 1;

constexpr int kTwilight = 1;

DSizeF sizeOf(int width, int height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}
DSizeF configuredDesignSize() {
    return sizeOf(DESIGN_SCREEN_SIZE_X, DESIGN_SCREEN_SIZE_Y);
}
DSizeF frameSize() {
    return Director::getInstance()->getLayoutFrameSize();
}

bool inBattle() {
    return history && (history->game_state == GameState::Battle || history->game_state == GameState::StageCleared);
}

int displayMode() {
    return history ? history->setting_flag9 : kFillFrame;
}

ChessLayer* chessLayer() {
    ChessApplication* application = ChessApplication::getInstance();
    return application ? application->getChessLayer() : nullptr;
}

void placeLayer(DSizeF size, DPointF centre) {
    ChessLayer* layer = chessLayer();
    if (!layer) return;
    layer->setContentSize(size);
    ChessApplication::getInstance()->setChessLayerPointX(centre.x);
    ChessApplication::getInstance()->setChessLayerPointY(centre.y);
}

void resetBufferClip() {
    Chess* chess = Chess::getInstance();
    if (DBufferGraphics* graphics = chess ? chess->getGraphics() : nullptr) graphics->resetClip();
}

// Reads history without a check, so callers must have passed inBattle() first. A picture that is
// not there falls through to the next choice: an eclipse at twilight without map_image_c shows
// map_image_b. The result is null if it comes down to map_image and that is empty.
const QVImage* shownBattleMap() {
    const int timeType = qvData ? qvData->dicTime[history->msg_value_a].type : 0;
    const bool dark = timeType == TimeElemAttr::kNight || history->air == Weather::Eclipse;
    if (dark && history->map_image_c) return history->map_image_c.get();
    if (timeType == kTwilight && history->map_image_b) return history->map_image_b.get();
    return history->map_image.get();
}

}  // namespace

// Members are initialised in the order the class declares them, so designSize must stay declared
// before the two sizes copied from it.
ChessViewTool::ChessViewTool() : designSize(configuredDesignSize()), fullSize(designSize), screenSize(designSize) {}

ChessViewTool* ChessViewTool::getInstance() {
    return &engine::immortal<ChessViewTool>();
}

void ChessViewTool::computeFullSize(float frameWidth, float frameHeight) {
    fullSize = inBattle() ? DSizeF(kBattleDesignWidth, kBattleDesignHeight) : configuredDesignSize();
    // Stops with the plain design size, since a zero side would become a divisor below.
    if (frameWidth <= 0 || frameHeight <= 0) return;

    const float frameShape = frameHeight / frameWidth;
    const float designShape = fullSize.height / fullSize.width;
    // One side only ever grows, so the whole design still fits. In battle, a 2000 by 1000 frame
    // has shape 0.5 against 0.625, and the width becomes 640 * 1.25 = 800; a 1024 by 768 frame has
    // 0.75, and the height becomes 400 * 1.2 = 480.
    if (frameShape > designShape) {
        fullSize.height *= frameShape / designShape;
    } else {
        fullSize.width *= designShape / frameShape;
    }
}

void ChessViewTool::setScreenDefaultSize() {
    // Read again on each call, because the configured size can change after construction.
    designSize = configuredDesignSize();
    computeFullSize(frameSize().width, frameSize().height);
    setFullScreenScale(1, 1);
    // In fill mode the screen reaches past the design size, while the layer keeps the design size
    // and is centred in it.
    screenSize = displayMode() == kFillFrame ? fullSize : designSize;
    applyScreenSize(designSize);
}

void ChessViewTool::setScreenFullSize() {
    computeFullSize(frameSize().width, frameSize().height);
    if (ChessLayer* layer = chessLayer(); layer && layer->getA()) layer->getA()->setScale(1);
    // In other display modes screenSize stays as an earlier call left it. The layer gets the whole
    // screen here, not the design size.
    if (displayMode() == kFillFrame) screenSize = fullSize;
    applyScreenSize(screenSize);
}

// Expects screenSize to be set already. The clip comes last because it is taken from the new
// screenSize.
void ChessViewTool::applyScreenSize(DSizeF layerSize) {
    const auto policy = !inBattle() && isPAD() ? ResolutionPolicy::FixedHeight : ResolutionPolicy::ShowAll;
    Director::getInstance()->setDesignResolutionSize(screenSize.width, screenSize.height, policy);
    placeLayer(layerSize, {screenSize.width / 2, screenSize.height / 2});
    resetBufferClip();
}

void ChessViewTool::setScreenMaxSizeParam(int width, int height) {
    maxSize = sizeOf(width, height);
}

void ChessViewTool::setScreenMaxSize(int width, int height) {
    // Asking for 1200 by 900 under caps of 1024 by 768 gives 1024 by 768. A cap of zero makes the
    // call do nothing.
    width = std::min(width, static_cast<int>(maxSize.width));
    height = std::min(height, static_cast<int>(maxSize.height));
    if (width <= 0 || height <= 0) return;

    screenSize = sizeOf(width, height);
    Director::getInstance()->setFrameSize(screenSize);
    Director::getInstance()->setDesignResolutionSize(screenSize.width, screenSize.height, ResolutionPolicy::ShowAll);
    if (ChessLayer* layer = chessLayer(); layer && layer->getParent()) layer->getParent()->setContentSize(screenSize);
    // Halved as whole numbers: a width of 641 puts the centre at 320.
    const DSizeF half = sizeOf(width / 2, height / 2);
    placeLayer(screenSize, {half.width, half.height});
    resetBufferClip();
}

void ChessViewTool::setScreenSize(float /*width*/, float /*height*/) {
    resetBufferClip();
}

// A 1024 by 768 frame gives 1.33 and counts as a tablet; exactly 1.5 does not.
bool ChessViewTool::isPAD() const {
    return frameSize().width / frameSize().height < kNarrowestPhoneShape;
}

DSizeF ChessViewTool::getScreenContentOffSize() const {
    return inBattle() ? getBattleContentOffSize() : getRedeContentOffSize();
}

DSizeF ChessViewTool::getRedeContentOffSize() const {
    return marginsAround(DESIGN_SCREEN_SIZE_X, DESIGN_SCREEN_SIZE_Y);
}

// Zero margins outside battle, in other display modes and when there is no map picture. The battle
// check also guards shownBattleMap, which needs history.
DSizeF ChessViewTool::getBattleContentOffSize() const {
    const QVImage* map = inBattle() && displayMode() == kKeepMargins ? shownBattleMap() : nullptr;
    return map ? marginsAround(map->width, map->height) : DSizeF();
}

// Half of what the scaled content leaves free on each axis: 900 by 400 at scale 1 in a 1000 by 500
// frame gives 50 and 50. Content larger than the frame gives 0, never a negative margin.
DSizeF ChessViewTool::marginsAround(int contentWidth, int contentHeight) const {
    const DSizeF content = sizeOf(contentWidth, contentHeight);
    return {std::max((frameSize().width - content.width * fullScreenScale.width) * 0.5f, 0.0f),
            std::max((frameSize().height - content.height * fullScreenScale.height) * 0.5f, 0.0f)};
}

DPointF ChessViewTool::screen2GL(DPointF point) const {
    return Director::getInstance()->convertToWorld(point);
}
// Converts one corner only and passes the size through unchanged.
DRectF ChessViewTool::screen2GL(DRectF rect) const {
    return {screen2GL(DPointF(rect.x, rect.getTop())), rect.getSize()};
}

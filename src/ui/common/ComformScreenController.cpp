#include "ui/common/ComformScreenController.h"

#include <utility>

#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

struct ComformScreenController::Look {
    engine::Color4B mask;
    bool panel;
    float buttonY, messageY, fontSize, messageScale;
    engine::Color4B ink;
    float confirmX;  ///< Beside the cancel button.
};

namespace {

constexpr float kPressedZoom = -0.1f;
/// The buttons' x positions are given for a layout of this width.
constexpr float kReferenceWidth = 640;
constexpr float kLoneConfirmX = 321.44f, kCancelX = 357.01f;
/// Questions answered in turn as one takes the place of another.
constexpr int kMostDisplaced = 4;

float designX(float x) {
    return std::floor(static_cast<float>(DESIGN_SCREEN_SIZE_X) * x / kReferenceWidth);
}

}  // namespace

ComformScreenController* ComformScreenController::getInstance() {
    return singleNode<ComformScreenController>();
}

ComformScreenController::~ComformScreenController() {
    KeyBackController::getInstance()->popViewController(this);
}

bool ComformScreenController::init() {
    root_ = widgets::loadLayout("ty_TongYong_erji.csb", engine::Size(DESIGN_SCREEN_SIZE_X, DESIGN_SCREEN_SIZE_Y));
    mask_ = MaskGrayLayer::create(MaskGrayLayer::kDark);
    message_ = widgets::require<widgets::Text>(root_, "Text_ixon_name");
    const auto wire = [this](const char* name, EventType event) {
        auto* button = widgets::require<widgets::Button>(root_, name);
        button->setZoomScale(kPressedZoom);
        bindClick(button, [this, event] { answer(event); });
        return button;
    };
    confirm_ = wire("Button_qd", CONFIRM);
    cancel_ = wire("Button_qx", CANCEL);
    return true;
}

void ComformScreenController::setDeterminMenue(const std::string& text, Callback callback, ComformType type) {
    constexpr Look kStandard{MaskGrayLayer::kDark, true, 135.31f, 219.88f, 40, 0.34f, {72, 51, 37, 255}, 285.88f};
    setUp(kStandard, text, std::move(callback), type);
}

void ComformScreenController::setDeterminMenueStyle2(const std::string& text, Callback callback, ComformType type) {
    constexpr Look kBare{{255, 255, 255, 0}, false, 100, 160.88f, 26, 1, {247, 230, 211, 255}, 255.88f};
    setUp(kBare, text, std::move(callback), type);
}

void ComformScreenController::setUp(const Look& look, const std::string& text, Callback callback, ComformType type) {
    // A question that another takes the place of is answered as Back would answer it: what waits for its answer, such
    // as a payment, would otherwise wait for the rest of the run. Its answer may itself ask again, a few times at most.
    for (int displaced = 0; displaced < kMostDisplaced && shown_ && callback_ && type_ != NO_BUTTON; ++displaced)
        std::exchange(callback_, {})(type_ == TWO_BUTTONS ? CANCEL : CONFIRM);
    mask_->setColor(look.mask.rgb());
    mask_->setOpacity(look.mask.a);
    widgets::require(root_, "Image_1")->setVisible(look.panel);

    confirm_->setVisible(type != NO_BUTTON);
    confirm_->setPosition(designX(type == TWO_BUTTONS ? look.confirmX : kLoneConfirmX), look.buttonY);
    cancel_->setVisible(type == TWO_BUTTONS);
    cancel_->setPosition(designX(kCancelX), look.buttonY);

    message_->setPositionY(look.messageY);
    message_->setFontSize(look.fontSize);
    message_->setScale(look.messageScale);
    message_->setTextColor(look.ink);
    message_->setString(text);
    callback_ = std::move(callback);
    type_ = type;
}

void ComformScreenController::show(bool visible) {
    if (gameHallConst && gameHallConst->EnableGameHallMode) {
        root_->setScale(static_cast<float>(qvData->confirmDialogScale));
        mask_->setScale(static_cast<float>(qvData->confirmDialogScale));
    }
    shown_ = visible;
    if (!visible) {
        KeyBackController::getInstance()->popViewController(this);
        root_->removeFromParent();
        mask_->removeFromParent();
        return;
    }
    KeyBackController::getInstance()->pushDialog(this);
    if (!root_->isRunning()) {
        GlobalPrompt::withdrawAll();
        root_->setAnchorPoint(engine::anchor::kCenter);
        root_->setPosition(visibleSize().center());
        mask_->setContentSize(visibleSize());
        addToRunningScene(root_, ORDER_TOP);
        addToRunningScene(mask_, ORDER_TOP - 1);
        engine::EventDispatcher::getInstance()->noteScreenOpened();
    }
}

bool ComformScreenController::isOnScreen() const {
    return shown_ && root_ && root_->isRunning();
}

bool ComformScreenController::popView() {
    if (!isOnScreen()) return false;
    // A dialog without buttons waits for the game, not for the player.
    if (type_ != NO_BUTTON) answer(type_ == TWO_BUTTONS ? CANCEL : CONFIRM);
    return true;
}

void ComformScreenController::answer(EventType event) {
    show(false);
    // A copy: the callback may well set the dialog up for the next question.
    if (const Callback callback = callback_) callback(event);
}

engine::Rect ComformScreenController::getYesButtonRect() const {
    return {confirm_->getParent()->convertToWorldSpace(confirm_->getPosition()), confirm_->getContentSize()};
}

void ComformScreenController::specialScale(float scale) {
    root_->setScale(scale);
}

const std::string& ComformScreenController::getMessage() const {
    return message_->getString();
}

#include "ui/common/GlobalPrompt.h"

#include "app/Localization.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "ui/common/ScreenTools.h"

namespace act = engine::act;

namespace {

constexpr int kZOrder = 99999999;
constexpr float kFontSize = 16, kHeightOnScreen = 300, kRise = 50;
constexpr float kUnfoldSeconds = 0.15f, kFadeSeconds = 0.5f, kGap = 4;
constexpr engine::Size kBorder{14, 4};
constexpr engine::Color3B kLightInk{0, 255, 255};

/// The screens' own fixed texts are looked up in the strings, so that they show in the game's language, also where
/// they end in blanks, which no key of the strings keeps; any other text shows as it is.
std::string shownText(const std::string& text) {
    const std::string core = text.substr(0, text.find_last_not_of(' ') + 1);
    const std::string found = LL(core);
    return found == core ? text : found;
}

}  // namespace

void GlobalPrompt::showGlobalPrompt(const std::string& text, std::function<void()> onClose, float seconds,
                                    engine::Node* parent) {
    GlobalPrompt* toast = create(text, true, std::move(onClose), seconds);
    if (parent)
        parent->addChild(toast, kZOrder);
    else
        addToRunningScene(toast, kZOrder);
}

GlobalPrompt* GlobalPrompt::create(const std::string& text, bool light, std::function<void()> onClose, float seconds) {
    auto* toast = engine::create<GlobalPrompt>();
    engine::Sprite* background = createSharedSprite(light ? "global_boxbg1.png" : "global_boxbg2.png");
    background->setPosition(ChessViewTool::getInstance()->getFullSize().width / 2, kHeightOnScreen);
    background->setCascadeOpacityEnabled(true);
    background->setScaleY(0);
    toast->addChild(background);
    toast->background = background;
    addCaption(background, shownText(text), "Arial")->setTextColor(light ? kLightInk : engine::color::kRed);

    background->runAction(act::sequence({
        act::scaleTo(kUnfoldSeconds, 1),
        act::delay(seconds),
        act::spawn({act::fadeOut(kFadeSeconds), act::moveBy(kFadeSeconds, {0, kRise})}),
        act::call([toast, onClose = std::move(onClose)] {
            const std::function<void()> done = onClose;
            toast->removeFromParentAndCleanup();
            if (done) done();
        }),
    }));
    return toast;
}

void GlobalPrompt::onEnter() {
    Layer::onEnter();
    engine::Node* parent = getParent();
    if (!parent || !background) return;
    const float step = background->getContentSize().height + kGap;
    for (engine::Node* sibling : parent->getChildren())
        if (auto* earlier = dynamic_cast<GlobalPrompt*>(sibling); earlier && earlier != this)
            earlier->setPositionY(earlier->getPositionY() - step);
}

engine::Label* GlobalPrompt::addCaption(engine::Node* background, const std::string& text, const std::string& font) {
    const engine::Size box = background->getContentSize();
    const engine::Size room(std::max(0.f, box.width - 2 * kBorder.width),
                            std::max(0.f, box.height - 2 * kBorder.height));
    auto* label = engine::Label::createWithSystemFont(text, font, kFontSize, room, engine::TextHAlignment::Center,
                                                      engine::TextVAlignment::Center);
    label->setShrinkToFit(true);
    label->setPosition(box.center());
    background->addChild(label);
    return label;
}

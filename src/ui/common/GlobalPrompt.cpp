#include "ui/common/GlobalPrompt.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "platform/ui/Component.h"
#include "platform/widgets/parts/ButtonFace.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/Popup.h"
#include "ui/common/ScreenTools.h"

namespace act = engine::act;

namespace {

constexpr int kZOrder = 99999999;
constexpr float kFontSize = 16, kHeightOnScreen = 300, kRise = 50;
constexpr float kUnfoldSeconds = 0.15f, kFadeSeconds = 0.5f, kGap = 4;
constexpr engine::Size kBorder{14, 4};
constexpr engine::Color3B kLightInk{0, 255, 255};
/// Scales of the screen that differ less than this are the game's own.
constexpr float kSameScale = 0.01f;

/// The screens' own fixed texts are looked up in the strings, so that they show in the game's language, also where
/// they end in blanks, which no key of the strings keeps; any other text shows as it is.
std::string shownText(const std::string& text) {
    const std::string core = text.substr(0, text.find_last_not_of(' ') + 1);
    const std::string found = LL(core);
    return found == core ? text : found;
}

constexpr const char* kWaitingForTheDialog = "waiting for the dialog";
constexpr const char* kFollowingTheScreen = "following the screen";
constexpr const char* kKeepingClear = "keeping clear of the dialog and the tabs";
/// A screen that is only built again closes and opens within one frame; one that stays away longer has gone.
constexpr int kFramesUntilGone = 2;

/// A question, or a list that the player reads, is up: a toast that comes meanwhile waits until it has closed.
bool dialogShows() {
    const ComformScreenController* question = singleNodeSlot<ComformScreenController>().get();
    if (question && question->isOnScreen()) return true;
    const engine::Node* scene = mainScene();
    return scene && std::ranges::any_of(scene->getChildren(), [](const engine::Node* child) {
               return child->isVisible() && dynamic_cast<const CommonPopScreen*>(child) != nullptr;
           });
}

/// A popup that is open, or a package screen's root that shows its view. A question is none: a toast waits beneath it.
struct ClosingScreens {
    std::vector<engine::Ref<engine::Node>> screens;
};

/// The screens that fade as they close, until they leave the scene.
std::vector<engine::Ref<engine::Node>>& closingScreens() {
    return engine::immortal<ClosingScreens>().screens;
}

bool isClosing(const engine::Node& node) {
    std::erase_if(closingScreens(), [](const engine::Ref<engine::Node>& screen) { return !screen->isRunning(); });
    return std::ranges::any_of(closingScreens(),
                               [&node](const engine::Ref<engine::Node>& screen) { return screen.get() == &node; });
}

bool showsAsScreen(const engine::Node& node) {
    if (!node.isRunning() || !node.isVisibleInTree() || isClosing(node)) return false;
    if (dynamic_cast<const ComformScreenController*>(&node) || dynamic_cast<const CommonPopScreen*>(&node))
        return false;
    if (const auto* popup = dynamic_cast<const Popup*>(&node)) return popup->isOpen();
    return dynamic_cast<const ui::Root*>(&node) &&
           std::ranges::any_of(node.getChildren(), [](const engine::Node* child) { return child->isVisible(); });
}

/// What a screen shows, by which a screen built again in a new node is known as the same: the view of a package's root,
/// or the screen's own name. Empty where it has none.
std::string shownName(const engine::Node& screen) {
    if (dynamic_cast<const ui::Root*>(&screen))
        for (const engine::Node* child : screen.getChildren())
            if (child->isVisible()) return child->getName();
    return screen.getName();
}

/// The band that the toast covers as it stands unfolded, before it rises as it fades, in the scene's space.
engine::Rect bandOf(const engine::Node& toast, const engine::Node& background) {
    const engine::Size size = background.getContentSize() * toast.getScaleY();
    const engine::Vec2 middle = toast.convertToWorldSpace({background.getPositionX(), kHeightOnScreen});
    return {middle.x - size.width / 2, middle.y - size.height / 2, size.width, size.height};
}

/// The box of the window that the newest popup shows over the screen, in the scene's space; none where that popup
/// is a package's screen, which takes the whole view.
std::optional<engine::Rect> dialogBox() {
    const Popup* popup = Popup::newestShowing();
    if (!popup || !popup->view() || popup->component() || !popup->view()->isVisibleInTree()) return std::nullopt;
    const engine::Node& window = *popup->view();
    const engine::Rect box = window.getNodeToWorldTransform().apply(engine::Rect({}, window.getContentSize()));
    if (box.size.height >= engine::Director::getInstance()->getVisibleSize().height) return std::nullopt;
    return box;
}

/// Moves the toast off the window of a dialog that it would cover; gives whether it now stands above the window, none
/// where it covered none.
std::optional<bool> placeClearOfTheDialog(engine::Node& toast, const engine::Node& background) {
    const std::optional<engine::Rect> box = dialogBox();
    if (!box) return std::nullopt;
    const engine::Rect band = bandOf(toast, background);
    const engine::Size size = band.size;
    const engine::Vec2 middle = band.center();
    if (!band.intersectsRect(*box)) return std::nullopt;
    // Above the window where the screen has room for it, as on a wide screen, else below it; a window that leaves
    // room on neither side keeps the toast where it stands, on the screen.
    const float gap = kGap * toast.getScaleY();
    const bool above = box->maxY() + gap + size.height <= engine::Director::getInstance()->getVisibleSize().height;
    if (!above && box->minY() - gap - size.height < 0) return std::nullopt;
    const float placed = above ? box->maxY() + gap + size.height / 2 : box->minY() - gap - size.height / 2;
    toast.setPositionY(toast.getPositionY() + placed - middle.y);
    return above;
}

struct LiveToasts {
    std::vector<GlobalPrompt*> toasts;
};

/// Every toast that has not ended yet.
std::vector<GlobalPrompt*>& liveToasts() {
    return engine::immortal<LiveToasts>().toasts;
}

/// A button of the screen beneath a toast, or another toast, in the scene's space.
struct Beneath {
    engine::Rect box;
    bool tab = false;
};

/// Adds the buttons below `node` where they can be seen: within `seen`, which a node that clips its children narrows.
void addButtons(const engine::Node& node, engine::Rect seen, std::vector<Beneath>& buttons) {
    if (!node.isVisible()) return;
    const engine::Rect box = node.getNodeToWorldTransform().apply(engine::Rect({}, node.getContentSize()));
    if (const auto* face = dynamic_cast<const widgets::ButtonFace*>(&node)) {
        if (box.intersectsRect(seen)) buttons.push_back({box, face->isTab()});
        return;
    }
    if (node.clipsToBounds()) {
        if (!box.intersectsRect(seen)) return;
        seen = seen.intersection(box);
    }
    for (const engine::Node* child : node.getChildren()) addButtons(*child, seen, buttons);
}

/// Moves the toast off the tabs of the screen beneath it that it would cover from its unfolding to the end of its
/// rise, towards the middle of the screen, as the toasts give way: to the nearest height where it covers no button, a
/// tab or another, within the middle half of the screen's height, so that it never goes out onto a title or the
/// buttons at a screen's foot. Where there is none it stays where it stands.
void placeClearOfTheTabs(engine::Node& toast, const engine::Node& background, const engine::Node& screen) {
    const engine::Rect band = bandOf(toast, background);
    const float rise = kRise * toast.getScaleY(), gap = kGap * toast.getScaleY();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    std::vector<Beneath> buttons;
    addButtons(screen, engine::Rect({}, visible), buttons);
    // The other toasts keep their places too.
    for (const GlobalPrompt* other : liveToasts())
        if (other != &toast && other->isVisible() && !other->getChildren().empty()) {
            const engine::Node& ground = *other->getChildren().front();
            buttons.push_back({ground.getNodeToWorldTransform().apply(engine::Rect({}, ground.getContentSize()))});
        }
    // Only the buttons beneath the toast's width stand in its way, at whatever height.
    std::erase_if(buttons, [&band](const Beneath& button) {
        return button.box.maxX() <= band.minX() || button.box.minX() >= band.maxX();
    });
    const auto covers = [&](float bottom, bool tabsAlone) {
        const engine::Rect swept(band.minX(), bottom, band.size.width, band.size.height + rise);
        return std::ranges::any_of(buttons, [&](const Beneath& button) {
            return (button.tab || !tabsAlone) && button.box.intersectsRect(swept);
        });
    };
    if (!covers(band.minY(), true)) return;
    const bool down = band.center().y > visible.height / 2;
    std::vector<float> bottoms;
    for (const Beneath& button : buttons) {
        const float bottom = down ? button.box.minY() - gap - rise - band.size.height : button.box.maxY() + gap;
        const float middle = bottom + band.size.height / 2;
        if (middle >= visible.height / 4 && middle <= visible.height * 3 / 4 &&
            (down ? bottom < band.minY() : bottom > band.minY()))
            bottoms.push_back(bottom);
    }
    std::ranges::sort(bottoms, {}, [&band](float bottom) { return std::abs(bottom - band.minY()); });
    const auto clear = std::ranges::find_if(bottoms, [&](float bottom) { return !covers(bottom, false); });
    if (clear != bottoms.end()) toast.setPositionY(toast.getPositionY() + *clear - band.minY());
}

/// The screen that stands in front of the others on the running scene, or null.
engine::Node* frontmostScreen() {
    const engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    const std::vector<engine::Node*>& children = scene->getChildren();
    const auto front = std::find_if(children.rbegin(), children.rend(),
                                    [](const engine::Node* child) { return showsAsScreen(*child); });
    return front == children.rend() ? nullptr : *front;
}

/// Keeps the toast clear of the window of a dialog, as `placeClearOfTheDialog` tells, or else of the tabs of the
/// screen in front.
std::optional<bool> placeClear(engine::Node& toast, const engine::Node& background) {
    if (const std::optional<bool> above = placeClearOfTheDialog(toast, background)) return above;
    if (const engine::Node* screen = frontmostScreen()) placeClearOfTheTabs(toast, background, *screen);
    return std::nullopt;
}

}  // namespace

GlobalPrompt::~GlobalPrompt() {
    std::erase(liveToasts(), this);
}

void GlobalPrompt::screenClosing(engine::Node& screen) {
    if (!isClosing(screen)) closingScreens().emplace_back(&screen);
}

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
    // The toast is laid out on the game's screen. The hall lays out its own at a design size some times the game's:
    // there the toast takes the size and the place on the screen that it has in the game, in the middle of its width.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (const float scale = gameScreenScale(); std::abs(scale - 1) > kSameScale) {
        toast->setAnchorPoint({0, 0});
        toast->setScale(scale);
        background->setPositionX(visible.width / 2 / scale);
    }
    background->setCascadeOpacityEnabled(true);
    background->setScaleY(0);
    toast->addChild(background);
    toast->background = background;
    toast->text_ = shownText(text);
    toast->onClose_ = std::move(onClose);
    toast->raisedFrame_ = engine::Director::getInstance()->getTotalFrames();
    withdraw(text);
    addCaption(background, toast->text_, "Arial")->setTextColor(light ? kLightInk : engine::color::kRed);
    liveToasts().push_back(toast);

    background->runAction(act::sequence({
        act::scaleTo(kUnfoldSeconds, 1),
        act::delay(seconds),
        act::spawn({act::fadeOut(kFadeSeconds), act::moveBy(kFadeSeconds, {0, kRise})}),
        act::call([toast] { toast->end(); }),
    }));
    return toast;
}

void GlobalPrompt::withdraw(const std::string& text) {
    const std::string shown = shownText(text);
    const std::vector<GlobalPrompt*> toasts = liveToasts();
    for (GlobalPrompt* toast : toasts)
        if (std::ranges::count(liveToasts(), toast) > 0 && toast->text_ == shown) toast->end();
}

void GlobalPrompt::withdrawAll() {
    withdrawRaisedBefore(UINT64_MAX);
}

void GlobalPrompt::withdrawEarlier() {
    withdrawRaisedBefore(engine::Director::getInstance()->getTotalFrames());
}

void GlobalPrompt::withdrawRaisedBefore(uint64_t frame) {
    const std::vector<GlobalPrompt*> toasts = liveToasts();
    for (GlobalPrompt* toast : toasts)
        if (std::ranges::count(liveToasts(), toast) > 0 && toast->raisedFrame_ < frame) toast->end();
}

void GlobalPrompt::holdAll() {
    for (GlobalPrompt* toast : liveToasts())
        if (toast->isRunning() && toast->background) toast->waitForTheDialog();
}

void GlobalPrompt::waitForTheDialog() {
    if (isScheduled(kWaitingForTheDialog)) return;
    setVisible(false);
    background->pause();
    schedule(
        [this](float) {
            if (dialogShows()) return;
            setVisible(true);
            background->resume();
            unschedule(kWaitingForTheDialog);
        },
        0, kWaitingForTheDialog);
}

void GlobalPrompt::end() {
    // Once only, and nothing of the toast is touched after it has left its parent, which may free it.
    if (std::erase(liveToasts(), this) == 0) return;
    const std::function<void()> done = std::move(onClose_);
    removeFromParentAndCleanup();
    if (done) done();
}

void GlobalPrompt::onEnter() {
    Layer::onEnter();
    engine::Node* parent = getParent();
    if (!parent || !background) return;
    if (dialogShows()) waitForTheDialog();
    if (!screenFound_) schedule([this](float) { followScreen(); }, 0, kFollowingTheScreen);
    // The place stands above the middle of a wide screen, and below it on a taller one, where the earlier toasts would
    // go down onto the buttons at the foot of a dialog: they give way towards the middle, or away from the window that
    // the toast has left clear. A toast that a screen puts in a node of its own stands where that screen has it.
    bool aboveTheMiddle = kHeightOnScreen * getScaleY() > engine::Director::getInstance()->getVisibleSize().height / 2;
    if (parent == engine::Director::getInstance()->getRunningScene()) {
        if (const std::optional<bool> above = placeClear(*this, *background)) aboveTheMiddle = !*above;
        // A window that opens over the word, such as the question that follows a victory, leaves its title to be read,
        // and tabs that a screen shows later stay in sight.
        schedule([this](float) { placeClear(*this, *background); }, 0, kKeepingClear);
    }
    const float step = (background->getContentSize().height + kGap) * getScaleY() * (aboveTheMiddle ? -1 : 1);
    for (engine::Node* sibling : parent->getChildren())
        if (auto* earlier = dynamic_cast<GlobalPrompt*>(sibling); earlier && earlier != this)
            earlier->setPositionY(earlier->getPositionY() + step);
}

void GlobalPrompt::onExit() {
    // A toast may stand inside the screen that it follows, as a naming layer's word does: leaving the scene with it, it
    // lets the screen go, or the two would hold each other for ever.
    unschedule(kFollowingTheScreen);
    unschedule(kKeepingClear);
    screen_ = {};
    Layer::onExit();
}

void GlobalPrompt::followScreen() {
    // Within the frame of the word, its screen may still close or hide, or another open.
    if (engine::Director::getInstance()->getTotalFrames() <= raisedFrame_) return;
    if (!screenFound_) {
        screenFound_ = true;
        screen_ = frontmostScreen();
        if (screen_) screenShows_ = shownName(*screen_);
    }
    if (!screen_) return unschedule(kFollowingTheScreen);
    if (showsAsScreen(*screen_)) {
        framesWithoutScreen_ = 0;
        return;
    }
    // The same screen built again in a new node, as the package's menu is once a battle has handed back to it: the
    // word stands its time over it.
    if (engine::Node* front = frontmostScreen();
        front && front != screen_.get() && !screenShows_.empty() && shownName(*front) == screenShows_) {
        screen_ = front;
        framesWithoutScreen_ = 0;
        return;
    }
    if (++framesWithoutScreen_ >= kFramesUntilGone) end();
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

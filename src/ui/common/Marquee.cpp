/*
 * Runs a line of text through a clipping box, from its right edge to its left, a set number of
 * times. `setDetail` stores the text and the count, and `show` starts the passes. Each finished
 * pass lowers the count and starts the next, until none is left and the ticker hides itself.
 */
#include "ui/common/Marquee.h"

#include <algorithm>

#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "ui/common/ScreenTools.h"

namespace act = engine::act;

namespace {

constexpr int kZOrder = 1000;
constexpr float kFontSize = 18, kGapAbove = 50, kCharactersPerSecond = 10, kPlacingInterval = 0.02f;
constexpr const char* kPlacing = "placing";

}  // namespace

Marquee* Marquee::getInstance() {
    return singleNode<Marquee>();
}

bool Marquee::init() {
    addChild(boxSprite = createSharedSprite("ui/global_boxbg1.png"));
    boxSprite->setAnchorPoint(engine::anchor::kBottomLeft);
    boxSprite->setClipsToBounds(true);
    label = engine::Label::createWithSystemFont("", "Arial", kFontSize);
    label->setTextColor(engine::color::kWhite);
    label->setAnchorPoint(engine::anchor::kLeft);
    boxSprite->addChild(label);
    placeBox();
    setVisible(false);
    addToRunningScene(this, kZOrder);
    return true;
}

void Marquee::setDetail(const std::string& text, int count) {
    label->setString(text);
    repeatCount = count;
}

void Marquee::show(bool visible) {
    setVisible(visible);
    if (!visible) {
        repeatCount = 0;
        unschedule(kPlacing);
        label->stopAllActions();
    } else if (!isScheduled(kPlacing)) {
        // The schedule doubles as the sign that passes are running, so showing twice starts no
        // second run. It is set before the first pass because `marqueeAction` calls `show(false)`
        // when the count is below 1, and that must find the schedule to remove it.
        schedule([this](float) { placeBox(); }, kPlacingInterval, kPlacing);
        marqueeAction();
    }
}

void Marquee::placeBox() {
    const engine::Size screen = visibleSize(), box = boxSprite->getContentSize();
    boxSprite->setPosition((screen.width - box.width) / 2, screen.height - box.height - kGapAbove);
}

void Marquee::marqueeAction() {
    if (repeatCount < 1) return show(false);
    const engine::Size box = boxSprite->getContentSize();
    label->setPosition(box.width, box.height / 2);
    // The label is placed by its left edge, so one 300 wide ends at x = -300, wholly out of the
    // box.
    const engine::Vec2 end(-label->getContentSize().width, box.height / 2);
    label->runAction(act::sequence({act::moveTo(getActionTime(kCharactersPerSecond), end), act::call([this] {
                                        --repeatCount;
                                        marqueeAction();
                                    })}));
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): 30 characters take 3 seconds,
// whether each has one byte or three.
float Marquee::getActionTime(float charactersPerSecond) const {
    const auto startsCharacter = [](char byte) { return (byte & 0xc0) != 0x80; };
    return static_cast<float>(std::ranges::count_if(label->getString(), startsCharacter)) / charactersPerSecond;
}

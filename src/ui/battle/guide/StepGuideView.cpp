/*
 * Turns a running step number into a guide, a location and a message, and builds the picture of
 * that step. `playNextGuide` finds the step, `playStep` asks the subclass where it points, and
 * `showCurrStep` replaces the nodes of the step before. The subclass supplies the guides and
 * handles the touches, with `touchRect` and `lastMessageShown` as the state it shares with this
 * class. A run ends through `closeCallback(false)`, when no step is left or a target is missing.
 */
#include "ui/battle/guide/StepGuideView.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/NineSlice.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "ui/battle/UITools.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ScreenTools.h"

namespace act = engine::act;

namespace {

/// Without `loop` it removes itself after one pass.
engine::Sprite* createAnimationSprite(const std::string& sheet, const std::string& prefix, bool loop) {
    constexpr int kFrames = 25;
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(sheet);
    engine::Animation animation;
    animation.delayPerFrame = 0.04f;
    // The frame names count from 1; 25 frames of 0.04 s make a pass of one second.
    for (int i = 1; i <= kFrames; ++i)
        animation.addFrame(cache->getSpriteFrameByName(fmt::format("{}{}.png", prefix, i)));

    engine::Sprite* sprite = engine::Sprite::create();
    sprite->runAction(loop ? act::repeatForever(act::animate(animation))
                           : act::sequence({act::animate(animation), act::removeSelf()}));
    return sprite;
}

/// A small hole gets a margin in proportion, a large one 12 on each side.
float framedLength(float length) {
    // The two rules meet at a length of 116, where both give 140, so the frame does not jump in
    // size. A length of 58 becomes 70, one of 200 becomes 224.
    constexpr float kGrowth = 1.2068965f, kLargestGrown = 140, kMargins = 24;
    return length * kGrowth <= kLargestGrown ? length * kGrowth : length + kMargins;
}

}  // namespace

// Drops the guides when showing as well as when hiding, so a run's guides must be set after this
// call.
void StepGuideView::show(bool visible) {
    GuideVeil::show(visible);
    cancelAdvance();
    lastMessageShown = false;
    dropGuides(guideCount());
    stepIndex = currentGuide = 0;
    removeAllChildren();
}

void StepGuideView::playNextGuide() {
    // After a location's last message the walk stands still until the flag is cleared; a further
    // call brings only the picture, not the next location.
    if (lastMessageShown) return showEndImage();
    // Counts from the first guide on each call. With `stepIndex` 3 and locations of 2, 0 and 2
    // messages, 3 - 2 leaves 1, the location without messages takes 1 more, and the third plays
    // its message 0. A guide without locations uses up no step.
    int ahead = stepIndex;
    for (currentGuide = 0; currentGuide < guideCount(); ++currentGuide) {
        for (int location = 0; const GuideTalk* talk : locationsOf(currentGuide)) {
            const int steps = std::max(1, static_cast<int>(talk->messages.size()));
            if (ahead < steps) return playStep(location, *talk, ahead);
            ahead -= steps;
            ++location;
        }
    }
    closeCallback(false);
}

void StepGuideView::playStep(int location, const GuideTalk& talk, int message) {
    const std::optional<Target> target = aimAt(currentGuide, location);
    if (!target) return closeCallback(false);

    // Moved on before anything is drawn, so the next call finds the following step.
    ++stepIndex;
    endImage = talk.messageImage;
    // `lastMessageShown` stays false here; `awaitsTarget` goes by the hidden bubble instead.
    if (talk.messages.empty()) {
        showCurrStep(*target, {}, 0);
        return showEndImage();
    }
    // With three messages, index 2 is the last. `speakers` is read with the same index, so it
    // needs an entry for each message.
    lastMessageShown = message + 1 == std::ssize(talk.messages);
    showCurrStep(*target, talk.messages[message], talk.speakers[message]);
}

// Builds the step anew from the veil up. The container comes after the veil and the skip button
// after the container, so that neither lies under the dark layer. The area to tap and the hole are
// set apart, since a target may give them different sizes.
void StepGuideView::showCurrStep(const Target& target, const std::string& message, int speaker) {
    removeAllChildren();
    addVeil();
    stepContainer = engine::Node::create();
    addChild(stepContainer);
    if (canSkip(currentGuide)) addSkipButton([this] { askToSkip(); });
    touchRect = target.touch;
    cutHole(target.highlight);
    addHighlightFrame(target.highlight);
    addTalkBubble(target.bubble, message, speaker);
}

void StepGuideView::addHighlightFrame(const engine::Rect& area) {
    constexpr engine::Rect kStretched{69, 69, 1, 1};
    const engine::Size size(framedLength(area.size.width), framedLength(area.size.height));
    engine::NineSlice* frame = engine::NineSlice::create("Guide/stencil.png", kStretched);
    // If the picture cannot be made, an empty slice stands in, so the arrow and the sparks still
    // have a frame to sit on.
    highlightFrame = frame ? frame : engine::NineSlice::create();
    highlightFrame->setName("guideFrame");
    highlightFrame->setContentSize(size);
    highlightFrame->setPosition(area.center());
    stepContainer->addChild(highlightFrame);

    engine::Sprite* arrow = createAnimationSprite("jiantou.plist", "jiantou_", true);
    arrow->setScale(0.2f);
    arrow->setPosition(size.width / 2, size.height - 5);
    highlightFrame->addChild(arrow);
}

void StepGuideView::addTalkBubble(engine::Vec2 position, const std::string& message, int speaker) {
    talkBubble = widgets::ImageView::create("img_duihuakuang_bg1.png");
    talkBubble->setPosition(position);
    // The bubble is made even without words, because `awaitsTarget` reads its visibility.
    talkBubble->setVisible(!message.empty());
    stepContainer->addChild(talkBubble);
    if (message.empty()) return;

    constexpr float kTextScale = 0.5f, kFontSize = 32;
    // Speakers count from 1 and rows from 0, so speaker 5 is row 4. Without such a row, face and
    // name are left out and the words still show.
    if (const ActorAttr* general = qvData->dicHero.find(speaker - 1)) {
        auto* face = widgets::ImageView::create(UITools::getFaceByRow(speaker - 1));
        face->setSize(120, 120);
        face->setAnchorPoint(engine::anchor::kBottomLeft);
        talkBubble->addChild(face);

        // Anchored at its left end, so that a long name stays off the face.
        auto* name = widgets::Text::create(general->getActorName(), "hyqtsj.TTF", kFontSize);
        name->setTextColor({240, 200, 110, 255});
        name->setScale(kTextScale);
        name->setAnchorPoint(engine::anchor::kLeft);
        name->setPosition(135, 104);
        talkBubble->addChild(name);
    }

    auto* words = widgets::RichText::create();
    engine::TextStyle style = words->getStyle();
    style.size = 28;
    style.lineSpacing = 20;
    style.color = engine::color::kWhite;
    words->setStyle(style);
    words->setTextVerticalAlignment(engine::TextVAlignment::Top);
    words->setTextAreaSize({620, 180});
    words->setText(message);
    // At half scale the area of 620 by 180 covers 310 by 90. Centred at (290, 45), it starts at x
    // 135, level with the name, and ends at y 90, below it.
    words->setScale(kTextScale);
    words->setAnchorPoint(engine::anchor::kCenter);
    words->setPosition(290, 45);
    talkBubble->addChild(words);
}

void StepGuideView::showEndImage() {
    if (endImage.empty()) return;
    auto* picture = widgets::ImageView::create("Guide/" + endImage);
    picture->setName("guidePicture");
    picture->setScale(0.5f);
    picture->setPosition(visibleSize().center());
    picture->setTouchEnabled(true);
    picture->addClickEventListener([](widgets::Widget* tapped) { tapped->removeFromParent(); });
    stepContainer->addChild(picture);
}

void StepGuideView::showArrowAni() {
    if (!highlightFrame) return;
    // A frame whose shorter side is 110 gets sparks at a scale of 0.25, one of 220 at 0.5. The
    // negative scales below mirror the sprite for the left and bottom corners.
    constexpr float kScalePerUnit = 0.25f / 110;
    const engine::Size size = highlightFrame->getContentSize();
    const float scale = std::min(size.width, size.height) * kScalePerUnit;
    for (const bool top : {false, true}) {
        for (const bool right : {false, true}) {
            engine::Sprite* spark = createAnimationSprite("texiao.plist", "texiao_", false);
            spark->setPosition(right ? size.width : 0, top ? size.height : 0);
            spark->setScale(right ? scale : -scale, top ? scale : -scale);
            highlightFrame->addChild(spark);
        }
    }
}

void StepGuideView::notePress() {
    touchTime = engine::Clock::steadyMillis();
}

// Measures from `touchStart` and from the last `notePress`, which must therefore be called when
// the finger comes down.
bool StepGuideView::isTap(engine::Vec2 end) const {
    return end.distance(touchStart) <= widgets::Widget::kGuideSlack &&
           engine::Clock::steadyMillis() - touchTime < widgets::Widget::kGuideTapMillis;
}

// Called only by way of the skip button, so the veil, the container and the button exist by then.
// The listener is switched off with them, or it would go on taking touches while the question is
// open.
void StepGuideView::setStepShown(bool shown) {
    clipNode->setVisible(shown);
    stepContainer->setVisible(shown);
    skipButton->setVisible(shown);
    if (touchListener) touchListener->setEnabled(shown);
    // An advance that is waiting must not build its step behind the question.
    if (shown)
        resume();
    else
        pause();
}

void StepGuideView::askToSkip() {
    setStepShown(false);
    const auto onAnswer = [this](ComformScreenController::EventType answer) {
        setStepShown(true);
        // The player may have been hidden while the question was open; then there is nothing left
        // to skip.
        if (answer != ComformScreenController::CONFIRM || !isVisible()) return;
        cancelAdvance();
        // Drops the guide in hand along with those before it: at index 1 of three guides, two go
        // and the third becomes index 0. That is why the counters restart. `lastMessageShown` must
        // be cleared too, or `playNextGuide` would stop at the picture.
        dropGuides(std::min(currentGuide + 1, guideCount()));
        stepIndex = currentGuide = 0;
        lastMessageShown = false;
        playNextGuide();
    };
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(LL("shifoutiaoguo"), onAnswer, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

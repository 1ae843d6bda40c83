/*
 * Paints the story scene and moves on what is timed by painting: the walk, the face animations and
 * the typed narration. States before Map show figures on a slanted grid or talking busts, and the
 * others show faces and narration on a map. The general's x and y are grid cells in the first case
 * and screen pixels in the second. Some painters also change state, returning it to Map when a
 * face animation or a narration is over.
 */
#include <algorithm>

#include "app/Localization.h"
#include "app/PlatformShims.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/talk/TalkPager.h"
#include "platform/engine/text/Label.h"
#include "scenes/BustState.h"
#include "scenes/RedeScreen.h"
#include "state/Direction.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// The scenes were laid out on a screen of this width, with the grid's origin at this x.
constexpr int kBaseWidth = 640, kGridOriginX = 300;

// Multiplies before dividing, to keep the precision: on a width of 960, 300 becomes 450.
int scaledX(int x) {
    return DESIGN_SCREEN_SIZE_X * x / kBaseWidth;
}

/// A point that follows the general's cell; `baseX` is its x for the grid's origin.
int besideX(const HistoryActor& general, int baseX) {
    return (general.x - general.y + 1) * 8 + scaledX(baseX);
}

const ChessViewTool& screen() {
    return *ChessViewTool::getInstance();
}

void paintBust(DBufferGraphics* graphics, int actorId, int x, int y, int mode) {
    const HistoryActor* general = history->actor(actorId);
    if (!general) return;
    graphics->drawImage(history->GetBustImage(actorId, 0), x, y, mode);
    // Style 0 is the plain bust; a higher one lays a second picture over it, at offsets kept for
    // each general.
    if (general->bustStyle < 1) return;
    graphics->drawImage(history->GetBustImage(actorId, general->bustStyle), x + history->getBustHImg(actorId, 1),
                        y + history->getBustHImg(actorId, 2), mode);
}

void approach(uint16_t& value, int target) {
    constexpr int kFaceSpeed = 2;
    // The clamp also prevents overshooting: from 7 to 10 the value goes 9, then 10.
    value += std::clamp(target - value, -kFaceSpeed, kFaceSpeed);
}

}  // namespace

// A step in x moves the figure 8 right and 4 down, a step in y 8 left and 4 down. On the base
// width, cell (50, 50) gives (308, 146).
DPoint RedeScreen::spritePoint(int x, int y) {
    return {(x - y + 1) * 8 + scaledX(kGridOriginX), (x + y - 1) * 4 - 250};
}

// The inverse of cellMiddle, so their constants must change together. On the base width, the
// middle of (50, 50) is (312, 189), and both sums here give 808 / 16 = 50.
DPoint RedeScreen::cellAt(int x, int y) {
    x -= scaledX(kGridOriginX) - kGridOriginX;
    return {(2 * y + x + 118) / 16, (742 - x + 2 * y) / 16};
}

DPoint RedeScreen::cellMiddle(int x, int y) {
    return {(x - y) * 8 + 312 + scaledX(kGridOriginX) - kGridOriginX, (x + y) * 4 - 211};
}

// Two sheets serve four directions, as paintNormal mirrors Left and Right. Any other direction
// gives null, and the figure is neither painted nor found by the pointer.
const QVImage* RedeScreen::sheetOf(const HistoryActor& general) {
    switch (general.direction) {
        case Direction::Up:
        case Direction::Left: return history->pmapobj_images_b[general.rImageId];
        case Direction::Right:
        case Direction::Down: return history->pmapobj_images_a[general.rImageId];
        default: return nullptr;
    }
}

void RedeScreen::onPaint(DBufferGraphics* graphics) {
    constexpr int kHandCursor = 3;
    paintBackground(graphics);
    // Depends on the order of the enum: the states declared before Map are the scenes with
    // figures.
    if (state < State::Map) {
        tellLabel->setString("");
        if (!modConst->EDITION_BUST_PORTRAITS || state == State::Free) paintNormal(graphics);
        if (modConst->EDITION_BUST_PORTRAITS) paintBustAction(graphics);
    } else {
        paintMap(graphics);
    }
    if (hoverActor) ChessSetCursor(kHandCursor);
    Screen::onPaint(graphics);
    // Comes after the narration, since a chapter title empties the label that paintNarration may
    // just have filled.
    paintChapterTitle();
    // One step for each paint, taken after the figures are drawn, so it shows in the next paint.
    stepFreeWalk();
}

void RedeScreen::paintBackground(DBufferGraphics* graphics) {
    constexpr int kFullWidth = 900;
    const QVImage* picture = history->map_image.get();
    if (!picture)
        return graphics->setColor_RGB(0).fillRect(0, 0, screen().getScreenWidth(), screen().getScreenHeight());
    // A picture wider than the screen gets a negative x and loses the same amount on both sides.
    graphics->drawImage(picture, (screen().getScreenWidth() - picture->width) / 2, 0, kDrawOpaque);
    if (picture->width != kFullWidth) graphics->drawImage(history->storyBackdrop(), 0, 0, kDrawOpaque);
}

void RedeScreen::paintChapterTitle() {
    if (!chapterName) return titleLabel->setString("");
    titleLabel->setString(checkedFormat(LL("didzhang"), chapterIndex + 1) + "\n" + *chapterName);
    tellLabel->setString("");
}

void RedeScreen::paintNormal(DBufferGraphics* graphics) {
    // Later figures cover earlier ones, and pointerDragged searches this same order backwards to
    // find the one in front.
    sortActorQueue([](const HistoryActor& general) { return std::pair<int, int>(general.y, general.x); });
    for (const HistoryActor* general : actorQueue) {
        const DPoint at = spritePoint(general->x, general->y);
        if (general->actionPose & kSpeakingMark)
            graphics->drawImage(markImage.get(), besideX(*general, 295), at.y - 15);

        const QVImage* sheet = sheetOf(*general);
        if (!sheet) continue;
        const int height = sheet->height / kSheetRows;
        const bool mirrored = general->direction == Direction::Right || general->direction == Direction::Left;
        graphics->drawRegion(sheet, 0, (general->actionPose & kPoseRow) * height, sheet->width, height,
                             mirrored ? kDrawMirror : kDrawNormal, at.x, at.y);
    }
    if (state == State::Free && hoverActor && countdown == 1 && !modConst->CLOSE_ACTOR_INFO) paintNameTag(graphics);
}

void RedeScreen::paintNameTag(DBufferGraphics* graphics) {
    constexpr int kHeight = 20, kWhite = 0xFFFFFF, kBlue = 0x0000FF;
    const HistoryActor& general = *hoverActor;
    const std::string name = qvData->dicHero[general.actorId].getActorName();
    const int width = graphics->getStringWidth(name);
    // The top lies 10 pixels above the figure's spritePoint.
    const int left = besideX(general, 335), top = (general.x + general.y - 66) * 4;
    graphics->setColor_RGB(kWhite).fillRect(left, top, width + 10, kHeight);
    graphics->setColor_RGB(kBlue).drawRect(left, top, besideX(general, 345) + width, top + kHeight);
    graphics->setColor_RGB(0).drawString(name, besideX(general, 340), top + 5);
}

void RedeScreen::paintBustAction(DBufferGraphics* graphics) {
    constexpr int kBustSize = 440;
    const int speaking = history->bust_state[BustState::Speaking];
    if (speaking != BustState::kLeftSpeaks && speaking != BustState::kRightSpeaks) return;

    const bool leftSpeaks = speaking == BustState::kLeftSpeaks;
    const int middle = screen().getScreenWidth() / 2, top = screen().getScreenHeight() - kBustSize;
    // Only the left bust shakes, along a diagonal, as the same offset is added to x and taken from
    // y. The silent side is darkened.
    paintBust(graphics, history->bust_state[BustState::Left], middle - scaledX(kBustSize) + bustShakeX,
              top - bustShakeX, leftSpeaks ? kDrawNormal : kDrawNormal | kDrawDark);
    paintBust(graphics, history->bust_state[BustState::Right], middle, top,
              leftSpeaks ? kDrawMirror | kDrawDark : kDrawMirror);
}

void RedeScreen::paintMap(DBufferGraphics* graphics) {
    const bool flagged = modConst->BACKGROUND_INTRODUCTION_IS_BIG_HEAD_IMAGE && !modConst->EDITION_BUST_PORTRAITS;
    for (const HistoryActor* general : actorQueue) {
        const QVImage* face = history->GetFaceImage(general->actorId, flagged);
        // The face in motion is left to the animation, which draws nothing in BattleRequested; the
        // map then shows no faces at all.
        if (general == clickedActor)
            paintFaceAnimation(graphics, face);
        else if (state != State::BattleRequested)
            graphics->drawImage(face, general->x, general->y);
    }
    if (tellLineCount > 0 || state == State::Narration) paintNarration(graphics);
}

void RedeScreen::paintFaceAnimation(DBufferGraphics* graphics, const QVImage* face) {
    constexpr uint32_t kFadeTicks = 17;
    constexpr int kFaintest = 9;
    HistoryActor& general = *clickedActor;
    bool over = false;
    if (state == State::FaceMoving) {
        approach(general.x, general.aiTargetX);
        approach(general.y, general.aiTargetY);
        graphics->drawImage(face, general.x, general.y);
        over = general.x == general.aiTargetX && general.y == general.aiTargetY;
    } else if (state == State::FaceAppearing || state == State::FaceLeaving) {
        // The step runs from 0 to 8 over 17 ticks, so a face appears with fades 9 down to 1 and
        // leaves with 1 up to 9.
        const int step = static_cast<int>(std::min(tickCount, kFadeTicks) / 2);
        const int fade = drawCrossFade(state == State::FaceLeaving ? 1 + step : kFaintest - step);
        graphics->drawImage(face, general.x, general.y, kDrawNormal | fade);
        over = tickCount >= kFadeTicks;
    }
    if (!over) return;
    state = State::Map;
    clickedActor = nullptr;
}

void RedeScreen::paintNarration(DBufferGraphics* graphics) {
    // Read once, because typeNarration may end the narration, and this paint must still show the
    // line.
    const bool typing = state == State::Narration;
    // At least 1, so that a narration with no line counted still has a valid index for the line
    // being typed.
    const int count = std::clamp(tellLineCount, 1, kTellLines);
    std::string text;
    for (int i = 0; i < (typing ? count - 1 : count); ++i) text += tellLines[i] + "\n";
    if (typing) {
        typeNarration(tellLines[count - 1]);
        text += tellLines[count - 1].substr(0, tellTypedBytes);
    }
    tellLabel->setString(text);
    if (!tellBackImage) return;
    graphics->drawImage(tellBackImage.get(), (screen().getScreenWidth() - tellBackImage->width) / 2,
                        DESIGN_SCREEN_SIZE_Y - tellBackImage->height, kDrawOpaque);
}

void RedeScreen::typeNarration(const std::string& line) {
    constexpr int kHurriedCharacters = 10;
    constexpr int kColourCodeBytes = 4;
    const bool hurried = rightPressed && history->setting(Setting::HoldToFastForward);
    const int length = static_cast<int>(std::ssize(line));
    // Past the end it gives 0, which is neither a continuation byte nor a bracket, so looking
    // ahead stops there.
    const auto byteAt = [&](int at) { return at < length ? static_cast<unsigned char>(line[at]) : 0; };

    if (tellTypedBytes < length) {
        // A new character comes on even ticks only, or up to ten when hurried.
        if (tickCount % 2 != 0) return;
        for (int characters = hurried ? kHurriedCharacters : 1; characters > 0 && tellTypedBytes < length;
             --characters) {
            // A character is its first byte and the continuation bytes after it, however many its script takes.
            do ++tellTypedBytes;
            while ((byteAt(tellTypedBytes) & 0xC0) == 0x80);
            // A colour code or its closing bracket comes with the character before it.
            if (byteAt(tellTypedBytes) == '[' && byteAt(tellTypedBytes + 1) == 'C')
                tellTypedBytes += kColourCodeBytes;
            else if (byteAt(tellTypedBytes) == ']')
                ++tellTypedBytes;
        }
        tellTypedBytes = std::min(tellTypedBytes, length);
    } else if (countdown <= 0) {
        // Tested before manual paging, so the click that sets countdown to 0 ends the narration
        // there too. A click during typing takes effect once the line is complete.
        state = State::Map;
    } else if (hurried) {
        countdown = 0;
    } else if (history->setting(Setting::ManualPaging)) {
        TalkPager::blinkCursor(static_cast<int>(tickCount));
    } else {
        --countdown;
    }
}

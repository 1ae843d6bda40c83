/*
 * Paints a dialogue box and drives it at the same time: each paint advances the pager and turns
 * the page when it is due. From modConst and talk.newFormat, onPaint picks the stage with its four
 * actors, the plain box or the classic one. The chosen look paints the ground and the faces and
 * settles where the text starts, and paintPage draws the lines from there. In the two boxes a
 * placement.side of 1 means the right-hand layout.
 */
#include <algorithm>
#include <array>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/RichLabel.h"

namespace {

constexpr int kLineHeight = 20;
constexpr int kWhite = 0xFFFFFF, kStageTitleColor = 0xF9F1E4, kStageTextColor = 0x321005;

int screenWidth() {
    return ChessViewTool::getInstance()->getScreenWidth();
}

}  // namespace

void RichLabel::onPaint(DBufferGraphics* graphics) {
    if (finished) return sendMessage(id);
    if (!currentItem()) return;

    const bool big = modConst->IS_BIG_HEAD_IMAGE;
    const bool stage = modConst->IS_USING_NEW_TALK == 1 && talk.newFormat;
    if (stage) {
        paintGround(graphics, !big || (!faceImage && talk.positionCode < 0));
        paintStage(graphics);
    } else {
        const bool plain = modConst->NEW_RICHLABEL == 1 && !talk.newFormat;
        paintGround(graphics, plain ? big && !faceImage : !big || !faceImage);
        DPoint origin(rect.x + 20, rect.y + 20);
        if (hasFaceBox()) origin = plain ? paintPlainFaceBox(graphics) : paintClassicFaceBox(graphics);
        paintPage(graphics, origin);
    }
    graphics->resetFont();

    // Comes after painting, because paintPage counts the ticks that isDue compares. A delay other
    // than 0 means auto-play, which rules out fast-forwarding.
    if (pager.isDue(delay != 0, delay == 0)) stage ? newNextPage() : nextPage();
    if (delay == 0) TalkPager::blinkCursor(tickCount);
}

void RichLabel::paintGround(DBufferGraphics* graphics, bool tiled) {
    if (mode == kTalkBanner) {
        if (bannerImage)
            graphics->drawImage(bannerImage.get(), (screenWidth() - bannerImage->width) / 2, rect.y, kDrawOpaque);
    } else if (tiled && mode != kTalkInDuel && tileImage) {
        graphics->setClip(rect.x, rect.y, rect.width, rect.height);
        for (int y = rect.y; y < rect.y + rect.height; y += tileImage->height)
            for (int x = rect.x; x < rect.x + rect.width; x += tileImage->width)
                graphics->drawImage(tileImage.get(), x, y, kDrawOpaque);
        graphics->resetClip();
    }
    graphics->setColor_RGB(kWhite);
    graphics->setFont(kFont16);
}

void RichLabel::paintPage(DBufferGraphics* graphics, DPoint origin) {
    // advance changes the pager as well as reading it, so this must run just once a paint; a
    // second call would speed up both the typing and the count of waiting ticks.
    for (const std::string& line : pager.advance(currentItem()->lines, tickCount)) {
        graphics->drawString(line, origin.x, origin.y);
        origin.y += kLineHeight;
    }
}

void RichLabel::paintStage(DBufferGraphics* graphics) {
    drawTalkActorFace(graphics);
    graphics->drawImage(frameImage.get(), rect.x, rect.y, kDrawOpaque);
    drawTalkActorName(graphics);
    drawPageList(graphics);
}

void RichLabel::drawTalkActorFace(DBufferGraphics* graphics) {
    constexpr std::array kSlotX{0, 140, 340, 480};
    const TalkItem& item = *currentItem();
    const int y = rect.y - (modConst->USE_HD_FACE == 1 ? 120 : 115);
    for (int i = 0; i < std::ssize(kSlotX); ++i) {
        const TalkActor& slot = qvData->talkActors[i];
        if (slot.actorId < 0) continue;
        // A speaker must match in both id and slot to be lit; the other actors are drawn darkened.
        const bool speaks = slot.actorId == item.speakerId && item.position == i;
        graphics->drawImage(slot.image, rect.x + kSlotX[i], y, speaks ? kDrawOpaque : kDrawDarken);
    }
}

void RichLabel::drawTalkActorName(DBufferGraphics* graphics) {
    graphics->setColor_RGB(kStageTitleColor).drawString(talk.title, rect.x + 30, rect.y + 15);
}

void RichLabel::drawPageList(DBufferGraphics* graphics) {
    graphics->setColor_RGB(kStageTextColor);
    // complete is read before paintPage advances the pager, so with a side of 1 a page that
    // finishes typing in this paint moves from 37 to 67 only in the next one.
    paintPage(graphics, {rect.x + 40, rect.y + (pager.complete && placement.side == 1 ? 67 : 37)});
}

bool RichLabel::hasFaceBox() const {
    // Outside a duel a face box implies a faceImage, and paintClassicFaceBox reads
    // faceImage->width on the strength of that.
    return mode == kTalkInDuel || (faceImage && (mode == kTalkOnMap || mode == kTalkInStory || mode == kTalkGuide));
}

void RichLabel::paintTitle(DBufferGraphics* graphics, int x, int y) {
    constexpr int kShortTitle = 50;
    if (mode == kTalkInDuel && !modConst->IS_BIG_HEAD_IMAGE) return;
    graphics->drawString(talk.title, graphics->getStringWidth(talk.title) < kShortTitle ? x + 10 : x, y);
}

DPoint RichLabel::paintPlainFaceBox(DBufferGraphics* graphics) {
    const bool right = placement.side == 1;
    graphics->drawImage(frameImage.get(), rect.x, rect.y);
    paintTitle(graphics, rect.x + 160, rect.y + 3);
    graphics->drawImage(faceImage, rect.x + (right ? 330 : 0), rect.y - 10);
    return {rect.x + (right ? 15 : 130), rect.y + 35};
}

DPoint RichLabel::paintClassicFaceBox(DBufferGraphics* graphics) {
    const bool big = modConst->IS_BIG_HEAD_IMAGE, right = placement.side == 1, duel = mode == kTalkInDuel;
    const bool keptOnScreen = mode == kTalkOnMap || mode == kTalkGuide;
    const int x = rect.x, y = rect.y;

    // Big faces push everything aside.
    int shiftX = !big ? 0 : !duel ? 36 : right ? -34 : -44;
    int shiftY = big && duel ? (right ? -60 : -1) : 0;
    int faceShift = big ? 30 : 0;
    // For a big face whose box lies above the top of the screen, the rise cancels y: at y = -30 it
    // is -20, which puts a left-hand face at -30 + 20 + 5 = -5.
    const int faceRise = !big ? 0 : y < 0 ? y + 10 : 10;
    const int margin = big ? 20 : 0, drop = big ? 20 : 0;
    int titleX = 125, textX = 100;
    int left;

    if (modConst->EDITION_BUST_PORTRAITS && !duel) {
        left = right ? x - 150 - margin : x + 200;
        graphics->drawImage(frameImage.get(), right ? left - 2 : x + 175, y + 30, right ? kDrawMirror : kDrawNormal);
    } else if (!right) {
        left = x + shiftX + 80;
        if (const int excess = x + shiftX + 389 + margin - screenWidth(); keptOnScreen && excess > 0) {
            faceShift += excess;
            left = screenWidth() - margin - 509;
        }
        graphics->drawImage(frameImage.get(), left - 25, y + shiftY);
        if (!duel) graphics->drawImage(faceImage, x - faceShift + 125, y - faceRise + 5, kDrawMirror);
    } else {
        titleX = 225;
        textX = 10;
        shiftY = duel ? -60 : -30;
        faceShift -= 100;
        // With big faces, x = 10, shiftX = 36 and margin = 20, room is -26: the face moves 26 to
        // the right, shiftX becomes 10, and left comes to -50, which the max below turns into 0.
        if (const int room = x + 20 - shiftX - margin; keptOnScreen && room < 0) {
            faceShift -= room;
            shiftX = x + 20 - margin;
        }
        left = std::max(x - shiftX - margin - 30, 0);
        graphics->drawImage(frameImage.get(), left - 2, y + 30 + shiftY, kDrawMirror);
        if (!duel) graphics->drawImage(faceImage, x + 425 - faceImage->width + faceShift, y + 10 - faceRise);
    }

    // With small faces, no duel and no bust portraits, both sides agree. On the right shiftY is
    // -30, so the title is at y - 30 + 10 and the text at y - 30 + 62, the same y - 20 and y + 32
    // as on the left.
    const int top = y + drop + shiftY;
    paintTitle(graphics, left + titleX + (big ? 10 : 0), top + (big ? 3 : 0) + (right ? 10 : -20));
    return {left + textX, top + (right ? 62 : 32)};
}

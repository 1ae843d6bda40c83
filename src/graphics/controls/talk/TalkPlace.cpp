/*
 * Works out where a dialogue box stands and keeps the marks that go with its speaker. The rules
 * write into one TalkPlacement and leave alone what they do not decide, so earlier values of rect
 * and side can show through. onStage marks the speaker of a story scene and then picks one of
 * three layouts. The mark and the busts live in the shared history, so they outlast the placement.
 */
#include "graphics/controls/talk/TalkPlace.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/talk/TalkList.h"
#include "graphics/controls/talk/TalkPager.h"
#include "scenes/BustState.h"
#include "scenes/RedeScreen.h"
#include "state/Direction.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// The screen that these places were drawn up for.
constexpr int kBaseWidth = 640, kBaseHeight = 400;

int screenWidth() {
    return ChessViewTool::getInstance()->getScreenWidth();
}

int screenHeight() {
    return ChessViewTool::getInstance()->getScreenHeight();
}

bool facesDownOrLeft(const HistoryActor& general) {
    return general.direction == Direction::Down || general.direction == Direction::Left;
}

}  // namespace

void TalkPlacement::takeSpeechSize() {
    rect.width = kWidth;
    rect.height = kHeight;
}

// The width comes from all lines, later pages included, so the box need not change as pages turn.
// Five lines, the widest 200, give 240 by 100, at (200, 150) on a 640 by 400 screen.
void TalkPlacement::forNarration(const std::vector<std::string>& lines) {
    constexpr int kMargin = 20, kLineHeight = 20;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, DBufferGraphics::getStringFontWidth(line, kFont16));
    rect.width = widest + 2 * kMargin;
    rect.height = kLineHeight * std::min<int>(std::ssize(lines), TalkPager::kLinesPerPage) + 2 * kMargin;
    rect.x = (screenWidth() - rect.width) / 2;
    rect.y = (screenHeight() - rect.height) / 2;
}

void TalkPlacement::onMap(int place, HistoryActor& speaker, bool atViewCentre, int lift) {
    constexpr int kEdgeZone = 220, kHalfCell = kCellSize / 2;
    const int width = screenWidth(), height = screenHeight();
    side = facesDownOrLeft(speaker);
    if (place == kTalkGuide) {
        rect.x = width - 455;
        rect.y = height - 115;
        return;
    }

    // The scroll has to come before view_x and view_y are read, or the offsets would belong to the
    // old view.
    if (!atViewCentre) history->CenterActor(&speaker);
    const int dx = atViewCentre ? width / 2 - kHalfCell : speaker.xx() - history->view_x;
    const int dy = atViewCentre ? height / 2 - kHalfCell : speaker.yy() - history->view_y;
    // Lifts a box at the speaker's side more the lower he stands: with height 400 and his cell's
    // middle at 200, by 25.
    const int beside = dy - divideOrZero((dy + kHalfCell) * 50, height);
    if (dx < kEdgeZone) {
        rect.x = dx + 63;
        rect.y = beside - kHalfCell;
        boxCorner = Corner::Right;
    } else if (dx > width - kEdgeZone) {
        rect.x = dx - 450;
        rect.y = beside - lift;
        boxCorner = Corner::Left;
    } else {
        // In the top third a box above could leave the screen: at height 400, dy 100 would give
        // -15, so it goes below, at 163.
        boxCorner = dy < height / 3 ? Corner::Below : Corner::Above;
        rect.x = std::min(std::max(dx - 200, kCellSize), width - 260);
        rect.y = boxCorner == Corner::Below ? dy + 63 : dy - 115;
    }
}

void TalkPlacement::inStory(const HistoryActor& speaker) {
    const bool big = modConst->IS_BIG_HEAD_IMAGE;
    if (speaker.direction == Direction::Up || speaker.direction == Direction::Right) {
        rect.x = 15;
        side = 0;
    }
    // A speaker low in the scene gets the box at the top: at height 400, from x + y = 113 on.
    if (screenHeight() / 2 < (speaker.x + speaker.y) * 4 - 250) {
        rect.y = big ? 35 : 45;
        return;
    }
    const RedeScreen* hub = RedeScreen::find();
    const bool aboveMenu = hub && hub->state == RedeScreen::State::Free;
    rect.y = screenHeight() - (aboveMenu ? 155 : 115) - (big ? 15 : 0);
}

void TalkPlacement::inDuel() {
    // Centres the base area in a larger screen, so side must be set before: at width 1280, side 0
    // gives 340 and side 1 gives 505.
    rect.x = side == 0 ? (screenWidth() - kBaseWidth) / 2 + 20 : (screenWidth() + kBaseWidth) / 2 - 455;
    rect.y = side == 0 ? (screenHeight() - kBaseHeight) / 2 + 20 : (screenHeight() + kBaseHeight) / 2 - 125;
}

void TalkPlacement::besideBusts(const TalkItem& item) {
    // Any speaker but pairSecond takes the left seat, in place of pairFirst.
    side = item.speakerId == item.pairSecond;
    rect.x = side ? 270 : 0;
    rect.y = 0;
    history->bust_state[BustState::Left] = side ? item.pairFirst : item.speakerId;
    history->bust_state[BustState::Right] = item.pairSecond;
    history->bust_state[BustState::Speaking] = side ? BustState::kRightSpeaks : BustState::kLeftSpeaks;
}

bool TalkPlacement::onStage(int place, HistoryActor& speaker, const TalkItem& item) {
    if (place != kTalkOnMap && place != kTalkInStory && place != kTalkInDuel) return false;
    takeSpeechSize();
    if (place != kTalkInStory) {
        rect.x = screenWidth() <= kBaseWidth ? 20 : (screenWidth() - 600) / 2;
        rect.y = place == kTalkOnMap ? screenHeight() - 130 : screenHeight() / 2 + 70;
        return true;
    }

    markSpeaker(speaker);
    if (!modConst->EDITION_BUST_PORTRAITS && modConst->NEW_RICHLABEL == 0) {
        inStory(speaker);
    } else if (modConst->NEW_RICHLABEL == 1) {
        rect.x = 20;
        rect.y = 270;
    } else {
        besideBusts(item);
    }
    return true;
}

// Only cur_actor can be unmarked later, so call unmarkSpeaker before another general is marked.
void markSpeaker(HistoryActor& speaker) {
    history->cur_actor = &speaker;
    speaker.actionPose = static_cast<int8_t>(speaker.actionPose | RedeScreen::kSpeakingMark);
}

void unmarkSpeaker() {
    if (history->cur_actor) history->cur_actor->actionPose &= RedeScreen::kPoseRow;
}

void resetTalkPair() {
    if (!modConst->EDITION_BUST_PORTRAITS) return;
    auto& busts = history->bust_state;
    busts[BustState::Left] = busts[BustState::Right] = -1;
    busts[BustState::Speaking] = busts[BustState::Shown] = 0;
}

std::string talkFacePath(int number) {
    return fmt::format("img/Face/{}.png", number);
}

void loadTalkSlotFace(int slot, int number) {
    constexpr float kSlotFaceScale = 0.25531915f;
    static std::map<int, ImagePtr> pictures;
    TalkActor* seat = qvData->talkActors.find(slot);
    if (!seat) return;
    seat->slotText = talkFacePath(number);
    // Replacing the entry lets go of the slot's former picture, so seat->image must be set anew
    // right after.
    pictures[slot] = CreateShrinkImageFile(seat->slotText, kSlotFaceScale, true);
    seat->image = pictures[slot].get();
}

/*
 * Shows a speaker's face and a list of numbered answers, and sends one message when an answer is
 * chosen. Painting drives the box: as its age in ticks grows, onPaint brings in the panel, then
 * the rows, works out the gap between them and at last sets ready. Pointer and key input is
 * ignored until then, so the row rectangles are never used for a choice before the gap is known.
 * The chosen row is left in selected for the receiver to read.
 */
#include "graphics/controls/ChoiceBox.h"

#include <algorithm>

#include "app/Sounds.h"
#include "core/QvUtils.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/GameKey.h"
#include "graphics/controls/Pictures.h"
#include "state/History.h"

namespace {

// The box's age, in ticks, at which each thing appears.
constexpr int kPanelTick = 9, kFirstRowTick = 21, kSecondRowTick = 31, kReadyTick = 41;

constexpr int kPanelLeft = 161, kPanelTop = 22;
constexpr int kRowLeft = 192, kRowWidth = 290, kTextLeft = 197;

}  // namespace

ChoiceBox::ChoiceBox(int actorId, std::string_view text, int controlId)
    : QVControl({}, controlId),
      face(history->GetFaceImage(actorId, modConst->USE_HD_FACE != 0)),
      headBackground(loadLayoutPicture("ui/choice_head_bg.png")),
      background(loadLayoutPicture("ui/ChoiceBox/bg.png")),
      talkBackground(loadLayoutPicture("ui/ChoiceBox/talk_bg.png")),
      highlight(loadLayoutPicture("ui/ChoiceBox/choice_bg.png")) {
    // The base is built with an empty rectangle, because the size comes from the background
    // picture; centring has to follow the size.
    GeneratePageList(text);
    rect.width = widthOf(background.get());
    rect.height = heightOf(background.get());
    rect.x = (ChessViewTool::getInstance()->getScreenWidth() - rect.width) / 2;
    rect.y = (DESIGN_SCREEN_SIZE_Y - rect.height) / 2;
}

void ChoiceBox::GeneratePageList(std::string_view text) {
    choices.clear();
    // The added line break makes an empty last line an answer too.
    for (const std::string& line : qv_utils::split(std::string(text) + '\n', '\n')) {
        // The number is taken before the push, so it starts at 1: the text "Yes\nNo" gives "1.Yes"
        // and "2.No".
        choices.push_back(std::to_string(size() + 1) + "." + line);
    }
}

int ChoiceBox::rowTop(int row) const {
    return rect.y + kPanelTop + gap + rowPitch() * row;
}

// The tap area starts half a gap above the text and is one pitch high, so neighbouring rows meet
// with no dead strip. With a gap of 10 and text 16 high, row 0 has its text at 10 and takes taps
// from 5 to 31, measured from the panel's top.
DRect ChoiceBox::getRowRect(int row) const {
    return {rect.x + kRowLeft, rect.y + kPanelTop + gap / 2 + rowPitch() * row, kRowWidth, rowPitch()};
}

int ChoiceBox::rowAt(int x, int y) const {
    if (!ready || !contains(x, y)) return -1;
    for (int row = 0; row < size(); ++row) {
        if (contains(getRowRect(row), x, y)) return row;
    }
    return -1;
}

bool ChoiceBox::pointerPressed(int x, int y) {
    const int row = rowAt(x, y);
    if (row < 0) return false;
    // A press just lights the row; the choice is made by the release, so the finger can still
    // slide to another answer.
    selected = row;
    playSound(0);
    return true;
}

bool ChoiceBox::pointerPressDragged(int x, int y) {
    const int row = rowAt(x, y);
    // Calling pointerPressed only for a new row plays the sound once per change, not on each move.
    return row >= 0 && (row == selected || pointerPressed(x, y));
}

void ChoiceBox::onPressed(int key) {
    if (!ready || size() == 0) return;
    // The arrows move the light through the rows, round from the last to the first, and Enter takes the lit one; with
    // none lit yet, Enter lights the first, so that a page turned by Enter never answers a question unread.
    if (key == kKeyUp || key == kKeyDown) {
        // Going up adds size() - 1 so that the remainder is never negative: with 4 rows, up from
        // row 0 gives (0 + 3) % 4 = 3.
        const int step = key == kKeyDown ? 1 : size() - 1;
        selected = selected < 0 ? (key == kKeyDown ? 0 : size() - 1) : (selected + step) % size();
        return playSound(0);
    }
    if (key == kKeyEnter) {
        if (selected >= 0 && selected < size()) return sendMessage(id + kChosen);
        selected = 0;
        return playSound(0);
    }
    const int row = key - kKeyDigit1;
    if (key < kKeyDigit1 || key > kKeyDigit9 || row >= size()) return;
    selected = row;
    playSound(0);
    sendMessage(id + kChosen);
}

bool ChoiceBox::pointerReleased(int x, int y) {
    const int row = rowAt(x, y);
    if (row < 0) return false;
    // The row under the release counts, even if another one was lit.
    selected = row;
    sendMessage(id + kChosen);
    return true;
}

// A speaker without a face still gets answers: the story could not go on otherwise.
void ChoiceBox::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(background.get(), rect.x, rect.y);
    paintFace(graphics);
    if (tickCount < kPanelTick) return;

    graphics->drawImage(talkBackground.get(), rect.x + kPanelLeft, rect.y + kPanelTop);
    // The free height is shared out above, between and below the rows: a panel 100 high with 3
    // answers of 16 gives (100 - 48) / 4 = 13. The + 1 also keeps the divisor above zero when
    // there are no answers.
    gap = (heightOf(talkBackground.get()) - textHeight() * size()) / (size() + 1);
    if (tickCount >= kReadyTick) ready = true;
    // The comparisons count as 0 or 1: one row from tick 21, two from tick 31, and the rest
    // together at tick 41. The min covers a box with a single answer.
    const int shownRows =
        ready ? size() : std::min(size(), (tickCount >= kFirstRowTick) + (tickCount >= kSecondRowTick));
    // The light goes under the text, so it is drawn first, and it is held back until its row is
    // shown.
    if (selected >= 0 && selected < shownRows) {
        const int lift = (heightOf(highlight.get()) - textHeight()) / 2;
        graphics->drawImage(highlight.get(), rect.x + kRowLeft, rowTop(selected) - lift);
    }
    paintAnswers(graphics, shownRows);
}

void ChoiceBox::paintFace(DBufferGraphics* graphics) const {
    if (!modConst->IS_BIG_HEAD_IMAGE) {
        graphics->drawImage(headBackground.get(), rect.x + 39, rect.y + 25);
        graphics->drawImage(face, rect.x + 60, rect.y + 40);
        return;
    }
    // The fade argument falls from 9 at tick 0 to 1 at tick 8; from tick 9 the face is drawn
    // without a fade.
    const int fade = tickCount < kPanelTick ? drawCrossFade(kPanelTick - tickCount) : 0;
    graphics->drawImage(face, rect.x + 32, rect.y + (modConst->USE_HD_FACE == 1 ? 15 : 20), kDrawNormal | fade);
}

void ChoiceBox::paintAnswers(DBufferGraphics* graphics, int shownRows) {
    graphics->setColor_RGB(0).setFont(kFont16);
    for (int row = 0; row < shownRows; ++row) graphics->drawString(choices[row], rect.x + kTextLeft, rowTop(row));
    graphics->resetFont();
}

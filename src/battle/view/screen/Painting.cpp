// One frame of the battle, from the ground up.

#include <fmt/format.h>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "battle/MapElem.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/panels/LandInfo.h"
#include "battle/view/panels/MiniMap.h"
#include "battle/view/panels/SceneName.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/text/Label.h"

using namespace mapview;

namespace {

/// The entries of `History::bust_state`.
enum Bust { kSpeaker, kPartner, kActiveSide, kShowing, kSlide };

// A picture larger than the screen gets a negative corner and loses the same amount on both sides:
// 1000 wide on a screen of 900 starts at -50.
void drawCentred(DBufferGraphics* graphics, const QVImage* image) {
    graphics->drawImage(image, (screen().width - widthOf(image)) / 2, (screen().height - heightOf(image)) / 2,
                        kDrawOpaque);
}

// Draws the plain bust as style 0 first and, when the general's bustStyle is positive, lays that
// style's picture over it, shifted by the offsets that getBustHImg gives for 1 and 2. An id
// without a general draws nothing.
void drawBust(DBufferGraphics* graphics, int actorId, int x, int y, int mode) {
    const HistoryActor* general = history->actor(actorId);
    if (!general) return;
    graphics->drawImage(history->GetBustImage(actorId, 0), x, y, mode);
    if (general->bustStyle <= 0) return;
    graphics->drawImage(history->GetBustImage(actorId, general->bustStyle), x + history->getBustHImg(actorId, 1),
                        y + history->getBustHImg(actorId, 2), mode);
}

}  // namespace

// Gives the middle of a cell. toScreen counts y down from the top while the engine counts it up
// from the bottom, hence the flip: on a screen 640 high, with cells of 48, a corner at y 100 gives
// 640 - 100 - 24 = 516.
engine::Vec2 Coord2Position(int x, int y) {
    const DPoint corner = toScreen({x, y});
    return {static_cast<float>(corner.x + kCellSize / 2),
            static_cast<float>(screen().height - corner.y - kCellSize / 2)};
}

void BattleScreen::onPaint(DBufferGraphics* graphics) {
    // Must come first: the regions, the generals and the fog layer painted below all ask which
    // cells are fogged, and so would work from the last frame's fog.
    setFog();
    // True only on the frame where the busts appear or go. With the busts just shown and
    // bustHidden still false, the call hides the buttons and flips bustHidden to true, so the two
    // sides agree again and the next frame does nothing.
    if (modConst->EDITION_BUST_PORTRAITS && (history->bust_state[kShowing] != 0) != bustHidden)
        PainBustsetbuttonvisible(bustHidden);

    const BattleState state = controler.state;
    if (state == BattleState::Defeat) {
        if (!endImage) endImage = CreateGlobalImage("Logo/8");
        drawCentred(graphics, endImage->get());
        // The plate stays over the loss, with the round and the limit that lost it: the events that ended the battle
        // may have changed the limit after the plate was last painted.
        if (sceneName && sceneName->visible) sceneName->onPaint(graphics);
        // Leaves before Screen::onPaint, so none of what the base class paints covers the picture
        // of the loss.
        return;
    }
    if (history->screen_state == 0 || state == BattleState::Victory || state == BattleState::LeaveBattle ||
        state == BattleState::AfterVictory)
        paintLoading(graphics);
    else
        paintMap(graphics);
    Screen::onPaint(graphics);
}

// Expects the present value of bustHidden as its argument, because it flips that field whatever it
// is given. The flip also happens without a minimap; otherwise onPaint would find the two values
// different and call again on every frame.
void BattleScreen::PainBustsetbuttonvisible(int visible) {
    if (miniMap) {
        miniMap->visible = minimapButton->visible = visible != 0;
        sceneName->setShown(visible != 0);
    }
    bustHidden = !bustHidden;
}

void BattleScreen::paintLoading(DBufferGraphics* graphics) {
    constexpr int kFullWidth = 900;
    constexpr float kTipDrop = 120;
    if (!loadingImage || !controler.titleShown) return;
    // A loading picture of exactly 900 is taken to fill the screen by itself; with any other width
    // the backdrop goes under it first.
    if (loadingImage->width != kFullWidth) graphics->drawImage(history->battleBackdrop(), 0, 0, kDrawOpaque);
    drawCentred(graphics, loadingImage.get());

    // A negative index means that no tip has been drawn yet. The choice is then kept, so the text
    // does not change from frame to frame.
    if (tipIndex < 0) tipIndex = engine::Random::below(std::max(qvData->tips.size(), 1));
    const engine::Vec2 centre = ChessApplication::getInstance()->getChessLayer()->getContentSize().center();
    titleLabel->setString(getCurrentSenceTitle());
    titleLabel->setPosition(centre);
    titleLabel->setVisible(true);
    tipLabel->setString(qvData->tips[tipIndex]);
    // Label positions count y upward, so taking 120 away puts the tip below the title.
    tipLabel->setPosition({centre.x, centre.y - kTipDrop});
    tipLabel->setVisible(true);
}

void BattleScreen::paintMap(DBufferGraphics* graphics) {
    // The labels are not drawn frame by frame: once paintLoading has made them visible they stay
    // so until they are hidden here.
    titleLabel->setVisible(false);
    tipLabel->setVisible(false);

    paintBG(graphics);
    // The screen's own marker goes before the history variables, so at most one of the two
    // darkenings is applied. It lies over the ground alone, since elements, marks and generals are
    // painted after it.
    if (darkMarker == kDarkOn)
        paintLayerSlec(graphics, darkLevel);
    else if (history->peekVar(Var::DarkenMarker) == kDarkOn)
        paintLayerSlec(graphics, history->peekVar(Var::DarkenPercent));
    paintMapElem(graphics);
    openLandInfo();
    paintRegions(graphics);
    if (highlightTicks >= 0) paintHighlight(graphics);

    paintActor(graphics);
    if (modConst->EDITION_BUST_PORTRAITS) paintBust(graphics);
    paintSkill(graphics);
    paintMagic(graphics);
    if (controler.state == BattleState::ChooseTarget || controler.state == BattleState::ClickTarget)
        paintActionGain(graphics);

    // Worked out anew on each frame, so that the button keeps to the left edge of the minimap
    // wherever that stands. The 1 makes them overlap by a pixel: a minimap at 500 and a button 30
    // wide give 471, and the button ends at 501.
    if (miniMap) minimapButton->rect.x = miniMap->rect.x - widthOf(minimapButtonImage.get()) + 1;
    paintTopBanners(graphics);
    // Comes after the generals, the effects and the banners, so it lies over them; only the wind
    // picture is drawn later.
    paintFog(graphics);
    if (modConst->SHOW_WEATHER_EFFECT && paintedWeather != history->air) weatherDirty = true;
    paintWind(graphics);
}

void BattleScreen::paintBG(DBufferGraphics* graphics) {
    const DRect area = screen();
    const QVImage* picture = history->map_image.get();
    const int left = std::max(history->view_x, 0), top = history->view_y;
    const bool covers = top >= 0 && widthOf(picture) - left >= area.width && heightOf(picture) - top >= area.height;
    // Black fills what the picture leaves open. A picture 1000 wide seen from 300 has 700 left,
    // which does not cover a screen of 900.
    if (!covers) graphics->setColor_RGB(kBlack).fillRect(0, 0, area.width, area.height);
    graphics->drawRegion(picture, left, top, area.width, area.height, kDrawOpaque, 0, 0);
}

void BattleScreen::paintLayerSlec(DBufferGraphics* graphics, int level) {
    graphics->weatherBlockBlack(0, 0, screen().width, screen().height, level);
}

void BattleScreen::paintMapElem(DBufferGraphics* graphics) {
    auto& elements = history->map_elems;
    for (size_t i = 0; i < elements.size(); ++i) {
        MapElem& element = *elements[i];
        element.paint(graphics);
        // A restoreLand of -1 marks an element that never turns into another; the rest are
        // replaced once their countdown stands at 0.
        if (element.restoreLand == -1 || element.countdown != 0) continue;
        // The old element still supplies the values here, so it may be erased only afterwards.
        // Growing the vector does not disturb the reference, because the vector holds pointers and
        // the elements themselves stay where they are.
        elements.push_back(
            std::make_unique<MapElem>(element.x, element.y, element.restoreKind, element.restoreLand, -1));
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BattleScreen::openLandInfo() {
    // A request lasts while the panel is already open or the cursor is off the map, and is dropped
    // as soon as minimap_state is 0.
    if (!history->minimap_state) landInfoPending = false;
    if (!landInfoPending || landInfo || !field::onMap(cursor())) return;
    landInfo = addControl<LandInfo>(cursorX, cursorY, kLandInfo);
    landInfoPending = false;
}

void BattleScreen::paintHighlight(DBufferGraphics* graphics) {
    constexpr int kBlinkTicks = 20, kLastTick = 59;
    // Only the first tick opens the popup, which stays until the last tick clears it. The
    // rectangle is in map pixels, so dividing by the cell size gives the cell.
    if (highlightTicks == 0 && hoverActor) showActorInfo({highlightRect.x / kCellSize, highlightRect.y / kCellSize});
    // The count goes up before the test, so the tile shows on ticks 1 to 9, 20 to 29 and 40 to 49,
    // and is off in between. At 59 the highlight ends, and -1 keeps paintMap from calling again.
    if (++highlightTicks % kBlinkTicks < kBlinkTicks / 2) {
        const QVImage* tile = redCellImage.get();
        graphics->drawTileImage(tile, 0, 0, widthOf(tile), heightOf(tile), highlightRect.x - history->view_x,
                                highlightRect.y - history->view_y, highlightRect.width, highlightRect.height);
    }
    if (highlightTicks < kLastTick) return;
    clear(infoPopup);
    highlightTicks = -1;
}

void BattleScreen::paintActor(DBufferGraphics* graphics) {
    const bool previewing = controler.state == BattleState::ChooseTarget;
    for (const auto& view : controler.battleActors) {
        // Only painting brings a move or a departure to its end.
        const int state = view->actor->actionPose;
        if (ViewState::isMoving(state) || ViewState::isLeaving(state) || !concealed(*view->actor))
            view->paint(graphics, previewing, controler.selectedSkill);
    }
}

void BattleScreen::paintBust(DBufferGraphics* graphics) {
    constexpr int kSize = 440, kLeftSpeaks = 1, kRightSpeaks = 2;
    const auto& busts = history->bust_state;
    const int side = busts[kActiveSide];
    if (side != kLeftSpeaks && side != kRightSpeaks) return;
    // The two busts meet at the middle and stand on the bottom edge. On a screen of 960 by 640 the
    // speaker is at 40, 200 and the partner at 480, 200; the slide moves only the speaker, by the
    // same amount right and down. The one who is not speaking is darkened.
    const int middle = screen().width / 2, top = screen().height - kSize;
    drawBust(graphics, busts[kSpeaker], middle - kSize + busts[kSlide], top + busts[kSlide],
             kDrawNormal | (side == kLeftSpeaks ? 0 : kDrawDark));
    drawBust(graphics, busts[kPartner], middle, top, kDrawMirror | (side == kRightSpeaks ? 0 : kDrawDark));
}

void BattleScreen::paintSkill(DBufferGraphics* graphics) {
    // Without this return an empty list would reset sound_playing on every frame, not just when
    // the last effect ends.
    if (skillEffects.isEmpty()) return;
    for (SkillEffect* effect : skillEffects) effect->paint(graphics);
    // Runs backwards, because removing an effect shifts only those behind it, which have been
    // looked at already.
    for (int i = skillEffects.size() - 1; i >= 0; --i)
        if (skillEffects.elementAt(i)->isFinished()) skillEffects.removeElementAt(i);
    if (skillEffects.isEmpty()) SkillEffect::sound_playing = false;
}

void BattleScreen::paintMagic(DBufferGraphics* graphics) {
    if (!magicEffect || !magicEffect->running) return;
    magicEffect->paint(graphics);
    // Asked after painting, so the effect's last picture is still seen.
    if (magicEffect->isFinished()) magicEffect.reset();
}

// The army's formation, and beside it the time of day.
void BattleScreen::paintTopBanners(DBufferGraphics* graphics) {
    constexpr int kTop = 10, kGap = 10;
    const int width = screen().width;
    const ArraySysAttr* formation = qvData->dicArray.find(history->msg_value_b);
    const QVImage* first = formation ? history->array_images[formation->imgid] : nullptr;
    graphics->drawImage(first, (width - widthOf(first)) / 2, kTop);

    // Values of 1 and below show no time of day. The imgid of a time counts from 1, the images
    // from 0.
    const TimeElemAttr* time = history->msg_value_a > 1 ? qvData->dicTime.find(history->msg_value_a) : nullptr;
    const QVImage* second = time ? history->time_images[time->imgid - 1] : nullptr;
    // Beside a formation, the time starts half its own width plus the gap after the formation's
    // right edge: on a screen of 960, with 100 and 40 wide, that is 530 + 20 + 10 = 560. Alone it
    // is centred, at 460.
    graphics->drawImage(
        second, first ? (width + first->width) / 2 + widthOf(second) / 2 + kGap : (width - widthOf(second)) / 2, kTop);
}

void BattleScreen::paintWind(DBufferGraphics* graphics) {
    DPoint cell{windX, windY};
    // The screen's own marker wins and uses windX and windY with the image already held. Otherwise
    // the history variables decide, and their image is loaded only while none is held.
    if (windMarker != kWindOn) {
        if (history->peekVar(Var::WindMarker) != kWindOn) return;
        if (!windImage)
            windImage = CreateGlobalImageFile(fmt::format("WeatherEffect/{}.png", history->peekVar(Var::WindImage)));
        cell = {history->peekVar(Var::WindX), history->peekVar(Var::WindY)};
    }
    drawOnCell(graphics, windImage.get(), cell);
}

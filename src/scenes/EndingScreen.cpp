/*
 * Runs the ending on a single tick counter that handleTimer advances and onPaint reads to choose
 * the picture. The title comes first, then the credits if the constructor loaded them, then one
 * record for each general in the army. The credits end in onPaint, which sets creditsDone; until
 * then handleTimer does nothing but count. After the last general the timer removes the screen and
 * leaves for the title.
 */
#include "scenes/EndingScreen.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/talk/TalkPlace.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kTitleTicks = 200, kCreditTicks = 180, kRecordTicks = 100;

}  // namespace

EndingScreen::EndingScreen() : Screen(ScreenId::Ending) {
    if (modConst->EDITION_SECTION_MODE) {
        creditsDone = false;
        for (size_t i = 0; i < creditImages.size(); ++i)
            creditImages[i] = CreateImage(fmt::format("big_production{}", i + 1), true);
    }
    qvData->saveUserInfo();
}

void EndingScreen::handleTimer() {
    ++tick;
    if (!creditsDone) return;
    if (tick == kTitleTicks + kRecordTicks) {
        ++generalIndex;
        tick = kTitleTicks;
    }
    if (generalIndex >= history->army.size()) {
        // The way to the title spares the current screen.
        removeScreen(this, false);
        // Returning here matters, as the lookup below would read past the end of the army.
        return chess->ExitToLogo();
    }

    const HistoryActor* general = history->actor(history->army[generalIndex]);
    faceImage = general ? history->face_images[classicFaceNumber(general->faceId)] : nullptr;
}

void EndingScreen::onPaint(DBufferGraphics* graphics) {
    if (tick < kTitleTicks) return graphics->drawImage(titleImage.get(), 0, 0);
    if (creditsDone) return paintRecord(graphics);

    // Ticks 200 to 379 show the first picture and 380 starts the second; at 920 the index is 4,
    // past the last, and the credits are over.
    const size_t credit = (tick - kTitleTicks) / kCreditTicks;
    if (credit < creditImages.size()) return graphics->drawImage(creditImages[credit].get(), 0, 0, kDrawOpaque);
    creditsDone = true;
    // The timer changes generals at exactly 300, which the count has long passed by now, so it
    // goes back to where the records start.
    tick = kTitleTicks;
}

void EndingScreen::paintRecord(DBufferGraphics* graphics) const {
    // A face 120 wide is drawn at 200 - 10 - 120 = 70 instead of 100, and so ends 10 short of the
    // text.
    constexpr int kTextX = 200;
    const HistoryActor* general = history->actor(history->army.get(generalIndex, -1));
    if (!general) return;

    graphics->drawImage(recordBackImage.get(), 0, 0);
    // A big face keeps clear of the text.
    if (faceImage) graphics->drawImage(faceImage, std::min(100, kTextX - 10 - faceImage->width), 100);
    graphics->setColor_RGB(0).setFont(kFont16);
    graphics->drawString(qvData->dicHero[general->actorId].getActorName(), kTextX, 100);
    graphics->setFont(kFont20);
    graphics->drawString(checkedFormat(LL("zuizhongbuduishuxings"), qvData->dicJob[general->jobId].name), kTextX, 150);
    graphics->drawString(checkedFormat(LL("zuizhongzhanjid"), general->missionRecord11, general->fallCount), kTextX,
                         200);
    graphics->drawString(checkedFormat(LL("zuizhongdengjid"), general->GetActorLv()), kTextX, 250);
    graphics->resetFont();
}

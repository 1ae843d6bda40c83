/*
 * Shows one strategy with its icon, effect, MP cost, target, description and two area pictures.
 * The constructor fixes the cost and the frame, and onPaint draws everything from the skill record
 * and the shared images. Both the close button and RpointerPressed remove the screen.
 */
#include "screens/classic/generals/dialog/SkillInfoScreen.h"

#include "app/Localization.h"
#include "data/records/SkillAttr.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "graphics/controls/Pictures.h"
#include "screens/classic/generals/dialog/WordBox.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "state/History.h"

// The record is kept by reference, so it must not be null and has to outlive the screen. The cost
// reads skill, which the class declares first and so sets first. The division rounds down: 15 MP
// at 50 percent costs 750 / 100 = 7.
SkillInfoScreen::SkillInfoScreen(const SkillAttr* strategy, int costPercent)
    : DialogScreen(ScreenId::SkillInfo),
      skill(*strategy),
      cost(costPercent != 0 ? skill.mp_consume * costPercent / 100 : skill.mp_consume) {
    const QVImage* ground = pictures["SkillInfoScreen/bg"];
    rect = {0, 0, widthOf(ground), heightOf(ground)};
    center();
    drawBackground = false;
    addControl<DImageButton>(DPoint(rect.x + rect.width - 48, rect.y + 11), kCloseId, pictures["close"],
                             pictures["close_press"]);
}

void SkillInfoScreen::onPaint(DBufferGraphics* g) {
    const int x = rect.x, y = rect.y;
    g->drawImage(pictures["SkillInfoScreen/bg"], x, y);
    DialogScreen::onPaint(g);

    const QVImage *factsFrame = pictures["SkillInfoScreen/bg2"], *textFrame = pictures["SkillInfoScreen/bg3"];
    // The upper frame starts at 105, so 107 plus its height leaves a gap of 2 pixels between the
    // frames.
    const int textTop = y + heightOf(factsFrame) + 107;
    g->drawImage(history->skill_images[skill.imgid], x + 52, y + 67);
    g->drawImage(factsFrame, x + 47, y + 105);
    g->drawImage(textFrame, x + 47, textTop);
    g->setColor_R_G_B(255, 255, 255);
    g->drawString(skill.name, x + 92, y + 80);
    g->drawString(LL("xiaoguo1") + skill.eff_txt, x + 52, y + 111);
    g->drawString(LL("xiaohaoMP1") + std::to_string(cost), x + 52, y + 127);
    // A strategy without a known target gets no target line.
    if (const std::string target = generalFacts::strategyTarget(skill); !target.empty())
        g->drawString(LL("shiyongduixiang1") + target, x + 52, y + 143);
    drawWordBox(g, skill.info, x + 52, textTop + 6, widthOf(textFrame), heightOf(textFrame), false);

    // The area picture sits 3 pixels inside its frame, which is drawn first so that it stays
    // behind.
    const auto drawArea = [&](const char* titleKey, const QVImage* area, int top) {
        g->drawString(LL(titleKey), x + 240, top);
        g->drawImage(pictures["SkillInfoScreen/bg4"], x + 227, top + 12);
        g->drawImage(area, x + 230, top + 15);
    };
    drawArea("kenengfanwei", history->hit_area_images[skill.atkid], y + 74);
    drawArea("yingxiangfanwei", history->effect_area_images[skill.mpid], y + 171);
}

bool SkillInfoScreen::RpointerPressed(int, int) {
    removeScreen(this, true);
    return true;
}

void SkillInfoScreen::onMessage(Message* message) {
    if (message->type == kCloseId + DImageButton::kReleased) removeScreen(this, true);
}

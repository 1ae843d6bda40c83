#include "battle/view/panels/SceneName.h"
#include "battle/view/panels/TitlePlate.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/Localization.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "platform/engine/Director.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widget.h"
#include "state/History.h"
#include "ui/common/Popup.h"

namespace {

using namespace title_plate;
constexpr int kBoxY = 5;
constexpr engine::Vec2 kStoryTitlePosition{20, 400};

engine::Label* addLabel(float size) {
    engine::Label* label = engine::Label::createWithTTF("", "hyqtsj.TTF", size);
    label->setAnchorPoint({0, 1});
    if (ChessApplication* application = ChessApplication::getInstance()) application->getChessLayer()->addChild(label);
    return label;
}

/// A text that the box has slid wholly off the screen is hidden, so that no one reads what the player cannot see.
void showAtTop(engine::Label* label, const std::string& text, int x) {
    label->setString(text);
    label->setVisible(x + label->getContentSize().width > 0);
    label->setPosition({static_cast<float>(x), engine::Director::getInstance()->getVisibleSize().height - 1});
}

bool holdsPictureOver(const engine::Node& node, const engine::Rect& area) {
    const auto* widget = dynamic_cast<const widgets::Widget*>(&node);
    const bool picture = dynamic_cast<const engine::Sprite*>(&node) || (widget && widget->getPicture());
    if (picture && node.getNodeToWorldTransform().apply(engine::Rect({}, node.getContentSize())).intersectsRect(area))
        return true;
    return std::ranges::any_of(node.getChildren(), [&area](const engine::Node* child) {
        return child->isVisible() && holdsPictureOver(*child, area);
    });
}

/// Whether a picture of a layout screen lies over the label. At the default size such a screen covers the whole title;
/// on a screen of another shape it may cover only a part, and the text would look cut off.
bool isUnderLayoutScreen(const engine::Node& label) {
    const engine::Node* branch = &label;
    while (branch->getParent() && branch->getParent()->getParent()) branch = branch->getParent();
    const engine::Node* scene = branch->getParent();
    if (!scene || !label.getParent()) return false;
    const engine::Rect area = label.getParent()->getNodeToWorldTransform().apply(label.getBoundingBox());
    return std::ranges::any_of(scene->getChildren(), [&](const engine::Node* screen) {
        return dynamic_cast<const Popup*>(screen) && screen->isVisible() &&
               screen->getLocalZOrder() >= branch->getLocalZOrder() && holdsPictureOver(*screen, area);
    });
}

ImagePtr loadBox() {
    if (!modConst->useYvScreens) return CreateGlobalImage("ui/ls_box");
    return CreateGlobalImageFile(history->inBattle() ? "ui/ls_box_yv_battle.png" : "ui/ls_box_yv_rede.png");
}

}  // namespace

SceneName::SceneName()
    : boxImage(loadBox()),
      restrictionImage(modConst->BATTLE_INFO_STYLE == 1 ? CreateGlobalImageFile("ui/restrictions.png") : nullptr),
      roundWord(LL("huihe")),
      titleLabel(addLabel(kTitlePoints)),
      roundLabel(addLabel(kRoundPoints)),
      roundNumberLabel(addLabel(kRoundPoints)) {}

SceneName::~SceneName() {
    for (engine::Label* label : {titleLabel.get(), roundLabel.get(), roundNumberLabel.get()}) label->removeFromParent();
}

int SceneName::boxHeight() const {
    return heightOf(boxImage.get());
}

void SceneName::setShown(bool shown) {
    visible = shown;
    if (!shown) hideTexts();
}

void SceneName::hideTexts() {
    for (engine::Label* label : {titleLabel.get(), roundLabel.get(), roundNumberLabel.get()}) label->setVisible(false);
}

void SceneName::onPaint(DBufferGraphics* graphics) {
    graphics->setFont(kFont16);
    if (history->inStory()) paintStoryTitle(graphics);
    if (history->inBattle()) paintBattleTitle(graphics);
    graphics->resetFont();
}

void SceneName::paintStoryTitle(DBufferGraphics* graphics) {
    const std::string &event = history->event_name, &place = history->scene_name;
    if (event.empty() && place.empty()) return;
    titleLabel->setVisible(isMenuShow != 1);
    if (isMenuShow == 1) return;

    graphics->drawImage(boxImage.get(), 0, 0);
    titleLabel->setString(event + (event.empty() || place.empty() ? "" : " ") + place);
    titleLabel->setPosition(kStoryTitlePosition);
    if (isUnderLayoutScreen(*titleLabel)) titleLabel->setVisible(false);
}

void SceneName::paintBattleTitle(DBufferGraphics* graphics) {
    const std::string& title = history->battle_name;
    const bool counting = history->GetCurRound() >= 1;
    // The round after the last begins only to find the battle lost; the counter stops at the limit. A battle without
    // a limit counts its rounds alone, rather than claim a limit of 0.
    const int limit = history->GetMaxRound();
    const int round = limit >= 1 ? std::min(history->GetCurRound(), limit) : history->GetCurRound();
    const std::string rounds = limit >= 1 ? fmt::format("{}/{}", round, limit) : std::to_string(round);

    // The counter stands at a fixed place; a title too long for the room before it pushes it, and the box, along.
    titleLabel->setString(title);
    const int titleEnd = title.empty() ? 0 : kTitleX + static_cast<int>(std::ceil(titleLabel->getContentSize().width));
    const int roundX = std::max(kRoundX, titleEnd + kTitleGap);

    boxWidth = kMargin + kStyleRoom[modConst->BATTLE_INFO_STYLE == 1 ? 1 : 0];
    if (counting)
        boxWidth += graphics->getStringWidth(rounds) + kCounterRoom + roundX - kRoundX;
    else if (!title.empty())
        boxWidth += graphics->getStringWidth(title) + kMargin;
    graphics->drawImage(boxImage.get(), boxWidth - offsetX, 0, 0, 0, kDrawNormal);
    // A dialog drawn over the box hides it, but not the texts, which float above the frame buffer.
    const Chess* chess = Chess::getInstance();
    if (chess->isCoveredAbove(chess->paintingScreen, {0, 0, boxWidth - offsetX, heightOf(boxImage.get())}))
        return hideTexts();
    if (!title.empty()) showAtTop(titleLabel, title, kTitleX - offsetX);

    roundTextX = counting ? roundX + 42 : 0;
    if (!counting) return;
    showAtTop(roundLabel, roundWord, roundX - offsetX);
    showAtTop(roundNumberLabel, rounds, roundX - offsetX + 50);
    graphics->drawImage(restrictionImage.get(),
                        roundX + graphics->getStringWidth(rounds + roundWord) - offsetX + kMargin,
                        kBoxY - 1 - graphics->getCurrFontHeight() / 2);
}

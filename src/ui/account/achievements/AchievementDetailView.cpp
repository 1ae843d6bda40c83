/*
 * Shows one achievement in a popup of its own. Filling it in opens the layout when needed, so
 * `setAchievementDetail` can come before `show(true)`, which then finds the popup open and only
 * makes it visible. The parent must be known by the first of these two calls, since it is read
 * when the layout opens.
 */
#include "ui/account/achievements/AchievementDetailView.h"

#include <ctime>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ModConst.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"

namespace {

constexpr int kZOrder = 70;
constexpr const char* kConditionLabel = "达成条件:";

}  // namespace

void AchievementDetailView::addParent(engine::Node* parent) {
    if (!parent_) parent_ = parent;
}

void AchievementDetailView::build() {
    // Both `setAchievementDetail` and `show` come through here, so an open popup must keep its
    // layout and the texts already set.
    if (isOpen()) return;
    openLayout("ty_HuoDong_ChengJiuerji.csb", {.zOrder = kZOrder, .mask = true, .parent = parent_});
    part<widgets::ImageView>("img_chengjiu_icon")->setPicture("whiteBG.png");
    auto* ok = part<widgets::Button>("que_ding");
    ok->setPressedActionEnabled(true);
    ok->setZoomScale(-0.1f);
    bindSilentClick(ok, [this] {
        if (modConst->NEW_PLAY_SOUNDS == 1)
            playSoundNew("CLICK_BUTTON");
        else
            playSound(0);
        show(false);
    });
}

void AchievementDetailView::setAchievementDetail(int experience, int64_t date, std::string detail,
                                                 engine::Sprite* picture, std::string name) {
    build();
    auto* frame = part("img_chengjiu_icon");
    frame->removeAllChildren();
    if (picture) {
        const engine::Size own = picture->getContentSize();
        picture->setAnchorPoint({0, 0});
        picture->setPosition({0, 0});
        frame->addChild(picture);
        // Width and height scale apart, so the picture fills the frame even if its shape differs:
        // 60 by 80 in a frame of 120 by 120 gets 2 and 1.5. A picture without a size would divide
        // by zero.
        if (own.width > 0 && own.height > 0)
            picture->setScale(frame->getContentSize().width / own.width, frame->getContentSize().height / own.height);
    }
    setText("jing_yan_dian_txt", std::to_string(experience));
    setText("cheng_jiu_name_txt", name);
    setText("tiao_jian_txt", detail);
    setText("Text_34_0", LL(kConditionLabel));

    const bool reached = date != 0;
    for (const char* name : {"Text_dcsj", "Image_22_0_0", "da_cheng_shi_jian_txt"}) part(name)->setVisible(reached);
    part("wei_da_cheng_txt")->setVisible(!reached);
    if (!reached) return;
    // `localtime_r` takes seconds and gives years since 1900 and months from 0, hence the division
    // here and the additions below.
    const std::time_t seconds = static_cast<std::time_t>(date / 1000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    setText("da_cheng_shi_jian_txt", std::to_string(parts.tm_year + 1900) + LL("year") +
                                         std::to_string(parts.tm_mon + 1) + LL("month") +
                                         std::to_string(parts.tm_mday) + LL("day"));
}

void AchievementDetailView::show(bool visible) {
    if (!visible) return close();
    build();
    view()->setVisible(true);
}

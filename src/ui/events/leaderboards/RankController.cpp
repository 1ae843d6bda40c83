/*
 * Drives the older leaderboard screen: it owns the view, fetches the list of boards and registers
 * the screen for the back key. The view closes itself through a callback that leads back to
 * `show`, so a tap on close and the back key take the same path. Replies are handed to the view,
 * which must outlive the requests; the controller's reference sees to that.
 */
#include "ui/events/leaderboards/RankControllerImpl.h"

#include <json/value.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "platform/engine/base/Immortal.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/KeyBackController.h"

namespace {

constexpr int kViewOrder = 61;

}  // namespace

RankController* RankController::getInstance() {
    // The static's initializer runs once, so `init` does too, and before any caller sees the
    // instance.
    static RankControllerImpl* instance = [] {
        RankControllerImpl* made = &engine::immortal<RankControllerImpl>();
        made->init();
        return made;
    }();
    return instance;
}

void RankControllerImpl::init() {
    added = false;
    view_ = RankView::create();
    view_->closeCallback = [this](bool visible) { show(visible); };
    // The view gets a pointer to the member, which lives as long as the controller.
    view_->setRankData(&rankData);
}

void RankControllerImpl::addParent(engine::Node* parent) {
    if (!view_ || added || !parent) return;
    added = true;
    parent->addChild(view_, kViewOrder);
}

void RankControllerImpl::show(bool visible) {
    if (!view_) return;
    view_->show(visible);
    // The boards are asked for again as the screen closes; only the opening's ask is the player's, whom an empty
    // screen would leave without a word.
    auto boards = [view = view_.get()](Json::Value& reply) {
        view->updateRightPanel(reply);
        const Json::Value& boards = js::member(reply, "message");
        if (js::size(js::member(boards, "integralLbList")) == 0 && js::size(js::member(boards, "expenseLbList")) == 0) {
            GlobalPrompt::showGlobalPrompt(LL("kong"), {});
            view->show(false);
        }
    };
    visible ? RankData::getRankList(std::move(boards)) : RankData::readRankListQuietly(std::move(boards));
    if (visible)
        KeyBackController::getInstance()->pushViewController(this);
    else
        KeyBackController::getInstance()->popViewController(this);
}

void RankControllerImpl::showBoard(int lbNum) {
    if (!view_) return;
    // The preference is set before `show`, whose reply fills the board list.
    view_->preferBoard(lbNum);
    show(true);
}

bool RankControllerImpl::popView() {
    if (!view_ || !view_->isVisible()) return false;
    show(false);
    return true;
}

void RankControllerImpl::uploadScore(int lbNum, int score) {
    RankData::uploadScore(lbNum, score, [view = view_.get()](bool taken) { view->showUploadScoreSuccess(taken); });
}

/*
 * Declares the controller behind `RankController`, which joins the view, the service's client and
 * the back key. It holds a counted reference to the view and lends it the address of `rankData`.
 */
#pragma once

#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"
#include "ui/events/leaderboards/RankController.h"
#include "ui/events/leaderboards/RankData.h"
#include "ui/events/leaderboards/RankView.h"

class RankControllerImpl : public RankController, public KeyBackDelegate {
public:
    void init();
    void addParent(engine::Node* parent) override;
    void show(bool visible) override;
    void showBoard(int lbNum) override;
    void uploadScore(int lbNum, int score) override;
    bool popView() override;

    RankView* view() const { return view_; }

private:
    engine::Ref<RankView> view_;
    RankData rankData;
    bool added = false;
};

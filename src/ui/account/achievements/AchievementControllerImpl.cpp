/*
 * Joins the achievements board to its data: a tab callback of the view requests a list, the reply
 * is stored in the lists, and the view then reloads that list. The parent has to be given before
 * the board is shown, because showing hands the stored one to the view.
 */
#include "net/KQDa.h"
#include "platform/engine/base/Immortal.h"
#include "ui/account/achievements/AchievementController.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/account/achievements/AchievementView.h"

namespace {

class AchievementControllerImpl final : public AchievementController, public AchievementViewDelegateCallback {
public:
    AchievementControllerImpl() {
        view = AchievementView::create(&lists, this);
        view->showCallback = [this](bool visible) {
            // `show(false)` clears `shown` before it hides the view, so a hiding that the view
            // reports back here does not start a second close.
            if (!visible && shown) show(false);
        };
        view->rankClickCallback = [](int64_t player) { achievements::openProfile(player); };
    }

    void addParent(engine::Node* node) override {
        if (!added) parent = node;
        added = true;
    }

    void show(bool visible) override {
        lists.model.personal = nullptr;
        if (visible) {
            shown = true;
            view->show(true, parent);
            KQDa::onEvent("Achievement-in");
            return;
        }
        shown = false;
        added = false;
        view->show(false);
    }

    void personClickCallback() override { request(AchievementView::kPersonal); }
    void globalClickCallback() override { request(AchievementView::kGlobal); }
    void rankClickCallback() override { request(AchievementView::kRanking); }

private:
    void request(int list) {
        lists.request(list, [this, list] { view->reload(list); });
    }

    // Declared before the view, which holds a pointer to it: the lists are built first and
    // destroyed last.
    AchievementLists lists;
    engine::Ref<AchievementView> view;
    engine::Node* parent = nullptr;
    bool added = false;
    bool shown = false;
};

}  // namespace

AchievementController* AchievementController::getInstance() {
    return &engine::immortal<AchievementControllerImpl>();
}

/*
 * Puts a bar with the uploader's name over a playing replay and steers the playback through the
 * shared `replay` object. The buttons write `replay.paused`, and a check on each frame closes the
 * bar once the mode has changed, so nothing has to tell it that the playback ended.
 */
#include "ui/account/cloud/ReplayAssistantController.h"

#include "battle/BattleReplay.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/Popup.h"

namespace {

class PlaybackBar : public SinglePopup<PlaybackBar> {
public:
    void open(const std::string& uploader) {
        openLayout("lu_xiang_bo_fang_main.csb", {.zOrder = 0, .backKey = false});
        setText("Text_2", uploader);
        onClick("kai_shi", [this] { setPaused(false); });
        onClick("zan_ting", [this] { setPaused(true); });
        onClick("guan_bi", [] { replay.loadAutoHis(); });
        setPaused(false);
        scheduleUpdate();
    }

    void update(float) override {
        // Requested counts as well as Playing, so a bar opened before the playback has begun stays
        // up.
        if (replay.mode != BattleReplay::Mode::Playing && replay.mode != BattleReplay::Mode::Requested) close();
    }

private:
    void setPaused(bool paused) {
        replay.paused = paused;
        part("kai_shi")->setVisible(paused);
        part("zan_ting")->setVisible(!paused);
    }
};

}  // namespace

ReplayAssistantController* ReplayAssistantController::getInstance() {
    return &engine::immortal<ReplayAssistantController>();
}

void ReplayAssistantController::show(bool visible) {
    if (visible)
        PlaybackBar::getInstance()->open(replayInfo);
    else if (isShown())
        PlaybackBar::current()->close();
}

bool ReplayAssistantController::isShown() const {
    return PlaybackBar::current() != nullptr;
}

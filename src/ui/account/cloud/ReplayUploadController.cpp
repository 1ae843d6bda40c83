/*
 * Offers to save, go on or upload after a battle. The buttons all end in `buttonClick`, which does
 * the controller's own share and then passes the action's name to the callback given to `show`.
 * The replay has to arrive through `setUploadInfo` before the popup opens, since the upload button
 * is shown or hidden once, on opening; closing the popup empties it.
 */
#include "ui/account/cloud/ReplayUploadController.h"

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/common/AlertView.h"
#include "ui/common/Popup.h"

namespace {

class VictorySavePopup : public SinglePopup<VictorySavePopup> {
public:
    void open() {
        openLayout("ty_BaoCun_ShiFou.csb", {.zOrder = 0, .mask = true});
        onClick("Button_bc", [] { ReplayUploadController::getInstance()->buttonClick(ReplayUploadController::kSave); });
        onClick("Button_jx", [this] { popView(); });
        onClick("Button_sc",
                [] { ReplayUploadController::getInstance()->buttonClick(ReplayUploadController::kUpload); });
    }

    // Leaving the popup this way counts as `kContinue`, so the callback hears of it; `buttonClick`
    // does the closing.
    bool popView() override {
        ReplayUploadController::getInstance()->buttonClick(ReplayUploadController::kContinue);
        return true;
    }

    // Does nothing without an open popup, so it has to follow `show`.
    static void offerSaving(bool offered) {
        if (current()) current()->part("Button_bc")->setVisible(offered);
    }

    void offerUpload(bool offered) { part("Button_sc")->setVisible(offered); }
};

void reportUpload(bool succeeded) {
    AlertView::getInstance()->show(LL(succeeded ? "shangchuanchenggong" : "shangchuanshibai"), AlertView::BOX_BG1, 1);
}

}  // namespace

ReplayUploadController* ReplayUploadController::getInstance() {
    return &engine::immortal<ReplayUploadController>();
}

void ReplayUploadController::show(bool visible, Callback answer) {
    // A repeated opening keeps the first callback, and closing with no popup open keeps the replay
    // already handed over.
    if (visible == isShown()) return;
    if (!visible) {
        // The next victory hands over its own replay, or none when it was not recorded.
        upload = {};
        return VictorySavePopup::current()->close();
    }
    callback = std::move(answer);
    VictorySavePopup* popup = VictorySavePopup::getInstance();
    popup->open();
    // An upload needs the service's login.
    popup->offerUpload(!upload.replayData.empty() && !qvData->playerToken.empty());
}

bool ReplayUploadController::isShown() const {
    return VictorySavePopup::current() != nullptr;
}

void ReplayUploadController::hideCunDang() {
    VictorySavePopup::offerSaving(false);
}

void ReplayUploadController::showCunDang() {
    VictorySavePopup::offerSaving(true);
}

void ReplayUploadController::buttonClick(const std::string& action) {
    if (action == kContinue) show(false, {});
    if (action == kUpload) startUpload();
    // A copy is called because the callback may open the popup again, which would replace the
    // stored function while it runs.
    if (const Callback told = callback) told(action);
}

void ReplayUploadController::startUpload() {
    // After a success, another press only reports it again; after a failure the flag stays false
    // and a press sends the replay anew.
    if (upload.uploaded) return reportUpload(true);
    ReplayController::getInstance()->sendHttpUploadReplay(upload.checkpoint, upload.mode, upload.rounds,
                                                          upload.replayData, [this](bool succeeded) {
                                                              upload.uploaded = succeeded;
                                                              reportUpload(succeeded);
                                                          });
}

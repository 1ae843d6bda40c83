/*
 * Moves the running game to or from the account's cloud save, in the direction given by setType.
 * show(true) empties the model and asks for permission; the answer opens the view, which then
 * calls getSaveFileList, and that reply fills the model and redraws the view. A confirmed click
 * comes back through storeCellClick. The direction must be set before show(true), because the
 * permission question depends on it.
 */
#include "ui/account/cloud/single/CloudFileController.h"

#include "state/History.h"
#include "ui/account/cloud/single/CloudFileView.h"
#include "ui/account/cloud/single/CloudSave.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/account/saves/GameLoader.h"

CloudFileController::CloudFileController() : view_(engine::create<CloudFileView>()) {}

CloudFileController::~CloudFileController() = default;

CloudFileController* CloudFileController::getInstance() {
    return &engine::immortal<CloudFileController>();
}

void CloudFileController::show(bool visible) {
    if (!visible) return view_->show(false);
    model_.loadConfig();
    getSaveCloudPermission();
}

bool CloudFileController::isShown() const {
    return view_->isOpen();
}

void CloudFileController::getSaveCloudPermission() {
    cloud_save::askPermission(isLoading(), [this](bool allowed, std::optional<int> permission) {
        // A refused request brings no permission value, and the last known type then stays.
        if (permission) setCloudFileType(*permission);
        view_->show(allowed);
    });
}

void CloudFileController::getSaveFileList() {
    cloud_save::askSaveInfo([this](const Json::Value* info) {
        if (!info) return;
        model_.setRecord(*info);
        view_->reload();
    });
}

// Loading settles the battle clock before the download is requested. Saving leaves that to
// packRunningGame, which gives nothing while a replay is requested or playing, and then no upload
// starts.
void CloudFileController::storeCellClick() {
    history->save_busy = false;
    if (isLoading()) {
        battle_clock::settleForLoad();
        downLoadSaveFile();
    } else if (const auto container = cloud_save::packRunningGame()) {
        uploadSaveFile(*container);
    }
}

void CloudFileController::uploadSaveFile(std::string_view container) {
    cloud_save::upload(container, [this](const Json::Value& stored) {
        model_.setRecord(stored);
        view_->reload();
    });
}

void CloudFileController::downLoadSaveFile() {
    cloud_save::download("downLoadSaveFile", true, [this](const std::string& text) { loadFile(text); });
}

void CloudFileController::loadFile(const std::string& base64) {
    // Handed over as beforeLeaving, so that this panel and the slot screen are both closed on the
    // way into the loaded game.
    const auto leave = [this] {
        show(false);
        StoreLoadController::getInstance()->show(false);
    };
    saves::replaceGame(saves::readCloudText(base64, "the single cloud save"),
                       {.screens = saves::LoadPlan::Screens::SceneOrBigMap, .beforeLeaving = leave});
}

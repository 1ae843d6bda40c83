#pragma once

#include "ui/account/cloud/StoreLoadController.h"
#include "ui/account/cloud/single/CloudFileModel.h"

class CloudFileView;

/// The cloud save screen: puts the running game into the account's one cloud save, or takes it back from there.
class CloudFileController {
public:
    using StoreLoadType = StoreLoadController::StoreLoadType;

    CloudFileController();
    ~CloudFileController();
    static CloudFileController* getInstance();

    void setType(StoreLoadType type) { type_ = type; }
    void setType(int value) { type_ = value == 0 ? StoreLoadController::SAVE : StoreLoadController::LOAD; }
    /// Opens only when the service allows the screen's direction.
    void show(bool visible);
    bool isShown() const;
    /// The "permission" of the service's last answer.
    int getCloudFileType() const { return cloudFileType_; }
    void setCloudFileType(int type) { cloudFileType_ = type; }

    // For the view.

    bool isLoading() const { return type_ == StoreLoadController::LOAD; }
    const CloudFileModel& model() const { return model_; }
    void getSaveFileList();
    /// The confirmed upload or download.
    void storeCellClick();

private:
    void getSaveCloudPermission();
    void uploadSaveFile(std::string_view container);
    void downLoadSaveFile();
    void loadFile(const std::string& base64);

    int cloudFileType_ = 0;
    StoreLoadType type_ = StoreLoadController::SAVE;
    CloudFileModel model_;
    engine::Ref<CloudFileView> view_;
};

#pragma once

#include <functional>
#include <string>

/// The popup after a won battle, which offers to save or to go on. It also holds the battle's replay for upload.
class ReplayUploadController {
public:
    /// Hears the name of each action, after the popup has done its own share of it.
    using Callback = std::function<void(const std::string& action)>;
    static constexpr const char* kSave = "cun_dang";
    static constexpr const char* kContinue = "ji_xu";
    static constexpr const char* kUpload = "shang_chuan_lu_xiang";

    static ReplayUploadController* getInstance();

    void show(bool visible, Callback answer);
    bool isShown() const;
    /// The save (cun dang) button; every opening shows it again.
    void hideCunDang();
    void showCunDang();
    void setUploadInfo(std::string data, int checkpoint, int mode, int rounds) {
        upload = {std::move(data), checkpoint, mode, rounds};
    }
    void buttonClick(const std::string& action);
    /// The record of the last won battle, which the popup would upload; empty when it was not recorded.
    const std::string& replayData() const { return upload.replayData; }

private:
    void startUpload();

    struct Upload {
        std::string replayData;
        int checkpoint = 0, mode = 0, rounds = 0;
        bool uploaded = false;
    } upload;
    Callback callback;
};

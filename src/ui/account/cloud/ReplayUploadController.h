#pragma once

#include <functional>
#include <string>

/// Offers to upload the replay of the battle just won.
class ReplayUploadController {
public:
    static ReplayUploadController* getInstance();
    void show(bool visible, std::function<void(const std::string&)> answer);
    bool isShown() const;
    void hideCunDang();

    void setUploadInfo(std::string data, int checkpoint, int mode, int rounds);
};

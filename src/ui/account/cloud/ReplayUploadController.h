#pragma once

#include <string>

/// Offers to upload the replay of the battle just won.
class ReplayUploadController {
public:
    static ReplayUploadController* getInstance();

    void setUploadInfo(std::string data, int checkpoint, int mode, int rounds);
};

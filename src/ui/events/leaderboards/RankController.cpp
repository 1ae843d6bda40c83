#include "ui/events/leaderboards/RankController.h"

#include "ui/common/GlobalPrompt.h"
#include "ui/events/leaderboards/RankData.h"

namespace {

constexpr float kUploadToastSeconds = 1;

void showUploadScoreSuccess(bool taken) {
    GlobalPrompt::showGlobalPrompt(taken ? "积分上传成功！" : "积分上传失败！", {}, kUploadToastSeconds);
}

}  // namespace

RankController* RankController::getInstance() {
    static RankController instance;
    return &instance;
}

void RankController::uploadScore(int lbNum, int score) {
    RankData::uploadScore(lbNum, score, showUploadScoreSuccess);
}

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "net/FormPost.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/challenge/BattleChallengeViewImpl.h"

namespace {

constexpr const char* kTag = "getStageGroup";
constexpr const char* kAndroid = "android";

/// The challenge forms carry the player's fields in an order of their own, and no signature.
FormPost challengeForm(Endpoint endpoint) {
    FormPost form(endpoint, kTag);
    form.add("gamePackage", online::packageName()).add("gameToken", qvData->playerToken).add("platform", kAndroid);
    return form;
}

/// Whether the service said yes ("status" 1) to a form of the screen.
bool granted(const FormReply& reply) {
    return reply.transferred && reply.parsed && reply.status() == 1;
}

/// Whether a read that the player waits on, the groups as the screen opens or a group's stages, came with the service's
/// yes; else tells him why, in the service's words or the network's (`online::sayNotGranted`), where the screen would
/// stay unopened, or the group unlisted, without a word.
bool read(const FormReply& reply) {
    if (granted(reply)) return true;
    online::sayNotGranted(reply);
    return false;
}

}  // namespace

void BattleChallengeViewImpl::getStageGroupFromResponse() {
    challengeForm(Endpoint::GetChallengeGKGroupConfig).send(lifetime.guard([this](const FormReply& reply) {
        afterGroupReply(reply);
    }));
}

void BattleChallengeViewImpl::afterGroupReply(const FormReply& reply) {
    if (!read(reply)) return;
    stageGroupData = js::getArray(reply.json, "data");
    stageGroupLabel = js::getArray(reply.json, "label");
    stageGroupLog = js::getArray(reply.json, "log");
    clock.now = js::getDouble(reply.json, "serverNowTime") / 1000.0;
    clock.timeDate = js::member(reply.json, "timeDate");
    updateStageGroupLayer();
    updateNewStageGroupLayer();
}

void BattleChallengeViewImpl::getStageInfoFromResponse(int gpid, int preselect) {
    challengeForm(Endpoint::GetChallengeGKConfig)
        .add("gpid", gpid)
        .send(lifetime.guard([this, preselect](const FormReply& reply) { afterStageListReply(reply, preselect); }));
}

void BattleChallengeViewImpl::afterStageListReply(const FormReply& reply, int preselect) {
    if (!read(reply)) return;
    stageInfoData = js::getArray(reply.json, "data");
    updateStageFromGroup();
    if (preselect == -1) return;

    int target = -1;
    for (int i = 0; i < js::size(stageInfoData) && target < 0; ++i)
        if (js::getInt(js::at(stageInfoData, i), "gkid") - 1 == preselect) target = i;
    if (target < 0) return;
    const int gpid = js::getInt(js::at(stageInfoData, target), "gpid");
    for (int i = 0; i < js::size(stageGroupData); ++i) {
        if (js::getInt(js::at(stageGroupData, i), "gpid") != gpid) continue;
        selectedStageGroup = js::at(stageGroupData, i);
        updateStageFromGroup();
        break;
    }
    selectStage(target);
}

void BattleChallengeViewImpl::uploadUserChallengeGKPassLog(const std::string& gpname, int gpid,
                                                           const std::string& gkname, int gkid) {
    challengeForm(Endpoint::UploadUserChallengeGKPassLog)
        .add("gpname", gpname)
        .add("gpid", gpid)
        .add("gkname", gkname)
        .add("gkid", gkid)
        .send([](const FormReply& reply) {
            if (granted(reply)) engine::log::info("the pass log is kept");
        });
}

/// The check's verdict is the service's: anything but 1 keeps the stage shut. A check that came to no yes is told as
/// the player's requests are, in the service's words, that the stage is not open where it refused without any, and
/// the network's where no answer of the service came.
void BattleChallengeViewImpl::checkStageIsInvalid(int gpid, int gkid, std::function<void()> callback) {
    challengeForm(Endpoint::EnterChallengeGKReq)
        .add("gpid", gpid)
        .add("gkid", gkid)
        .send(lifetime.guard([this, callback = std::move(callback)](const FormReply& reply) {
            stageCheckDone = reply.transferred && reply.parsed && reply.status() == 1;
            if (stageCheckDone) return callback();
            online::sayRefused(reply, LL(kNotOpenYet));
        }));
}

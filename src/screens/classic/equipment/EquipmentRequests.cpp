/*
 * Posts two forms for the equipment screens. The mall request passes its reply on to the caller,
 * while the pay record request deals with the reply itself and feeds the ledger to
 * qvData->accountBuy.
 */
#include "screens/classic/equipment/EquipmentRequests.h"

#include "app/JavaBridge.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"

void requestMallInfo(std::function<void(const FormReply& reply)> done) {
    FormPost(online::apiAddress("/getgamemallinfo"), "hallsetting")
        .add("gamePackage", gameHallConst->PackageName)
        .add("platForm", 1)
        .add("appToken", qvData->playerToken)
        .add("version", statGetDeviceParams(StatDeviceParamType::VersionName))
        .sendWhateverStatus(std::move(done));
}

void requestPayRecord(ScreenGeneration generation) {
    const StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::Download, "Post_Pay_Recoder");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("token", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign();
    // The token is copied at sending and compared with the current one when the reply comes, so a
    // reply that arrives after a change of player is dropped.
    const auto onPayRecordReply = [player = qvData->playerToken](const FormReply& reply) {
        // What one account bought must not land in the ledger of the next.
        if (player != qvData->playerToken || !reply.transferred || reply.code() == 0 || !qvData->accountBuy) return;
        Json::Value ledger;
        // The "info" field is itself JSON text and needs a second parse; if that fails, the ledger
        // stays as it was.
        if (js::parse(js::getString(reply.json, "info"), ledger)) qvData->accountBuy->ParseJson(ledger, true);
    };
    if (generation == ScreenGeneration::Newer)
        form.send(onPayRecordReply);
    else
        form.sendWhateverStatus(onPayRecordReply);
}

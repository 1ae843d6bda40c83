// ChessData: the player's avatar, and the character and scene of the main screen's showcase (kan ban).

#include <nlohmann/json.hpp>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"

namespace {

/// The showcase's pieces that the services deal; its round first ids are the pictures' other kinds.
constexpr GoldId::Range kDealtShowcase{GoldId::dealt(GoldId::kScenes).first, GoldId::kCharacters.last};
constexpr int kRankingModeVariable = 5304;

/// One of the four things that the player owns some of and uses one of.
struct Wardrobe {
    const char* listKey;
    // Also the field name under which a switch request sends the chosen id.
    const char* idKey;
    // Pointers to members, not to data: the tables can be constexpr, and each call looks the
    // values up in the replies that qvData holds then.
    Json::Value OnlineReplies::*owned;
    Json::Value OnlineReplies::*inUse;

    // Without an array under listKey, as in a refused reply whose message is null, the stored list
    // stays; an empty array replaces it.
    void takeOwned(const Json::Value& message) const {
        if (const Json::Value& list = js::member(message, listKey); list.isArray()) *qvData->replies.*owned = list;
    }
    // The message names the piece in use by id under "rs", and its full entry is copied from the
    // same message's list: with avatar_id 12 in "rs", the entry whose avatar_id is 12 is stored.
    // Where no entry matches, the earlier one stays.
    void take(const Json::Value& message) const {
        takeOwned(message);
        for (const Json::Value& entry : js::getArray(message, listKey))
            if (js::getInt(entry, idKey) == js::getInt(js::member(message, "rs"), idKey))
                *qvData->replies.*inUse = entry;
    }
    int currentId() const { return js::getInt(*qvData->replies.*inUse, idKey); }
};

constexpr Wardrobe kAvatars{"avatars", "avatar_id", &OnlineReplies::gameHeadList, &OnlineReplies::gameHeadNow};
constexpr Wardrobe kFrames{"avatarFrames", "avatar_frame_id", &OnlineReplies::gameHeadFrameList,
                           &OnlineReplies::gameHeadFrameNow};
constexpr Wardrobe kCharacters{"boardMans", "board_man_id", &OnlineReplies::kanbanCharaList,
                               &OnlineReplies::kanbanCharaNow};
constexpr Wardrobe kScenes{"boards", "board_id", &OnlineReplies::kanbanSceneList, &OnlineReplies::kanbanSceneNow};

// A refusal reads as a null message, so callers need no check of their own. The result may refer
// into the reply and must not outlive it.
const Json::Value& messageOf(const FormReply& reply) {
    return reply.code() == 1 ? js::member(reply.json, "message") : Json::Value::nullSingleton();
}

void takeAvatar(const FormReply& reply) {
    kAvatars.take(messageOf(reply));
    kFrames.take(messageOf(reply));
    // Posted after both halves are stored, so that a listener reads the new avatar and frame
    // together.
    if (reply.code() == 1) online::postUiEvent("gamehead_refresh");
}

void takeShowcase(const FormReply& reply) {
    kCharacters.take(messageOf(reply));
    kScenes.take(messageOf(reply));
    if (reply.code() == 1) online::postUiEvent("gameBackground_refresh");
}

void addToShowcase(Endpoint endpoint, const std::string& id) {
    FormPost(endpoint, "Add_Game_Background").addPlayer().add("id", id).signKq().send(takeShowcase);
}

/// The achievement lists show the avatar.
void forgetAchievementLists() {
    // A stored list is found by host, path and dumped request body together, so these must match
    // the list's own request exactly. The order of the assignments doesn't matter, as
    // nlohmann::json sorts its keys.
    HttpManager* http = HttpManager::getInstance();
    const std::string host =
        qvData->isTestServer() ? settings::get(settings::kCommunityTestHost) : http->getServerAddress();
    nlohmann::json body{{"gamePackage", online::packageName()}};
    for (const char* path : {"/gameglobalachievement", "/getgameachievement"})
        http->deleteDataLocalStorage(host + path + js::dump(body));
    // Added only after the loop: the keys of the two lists above hold gamePackage alone.
    body["platform"] = statGetDeviceParams(StatDeviceParamType::Platform);
    body["version"] = statGetDeviceParams(StatDeviceParamType::VersionName);
    // The mode is part of the key, so the ranking list dropped is that of the mode set now.
    body["mode"] = history->var(kRankingModeVariable);
    http->deleteDataLocalStorage(host + "/rankinglist" + js::dump(body));
}

}  // namespace

// Updates only the owned list: the avatar in use stays, and no refresh event is posted.
void ChessData::getGameHead() {
    FormPost(Endpoint::ListAvatar, "Get_Game_Head").addPlayer().signKq().send([](const FormReply& reply) {
        kAvatars.takeOwned(messageOf(reply));
    });
}

void ChessData::getGameHeadFrame() {
    FormPost(Endpoint::ListAvatarFrame, "Get_Game_Head_Frame").addPlayer().signKq().send([](const FormReply& reply) {
        kFrames.takeOwned(messageOf(reply));
    });
}

void ChessData::getGameHeadNow() {
    FormPost(Endpoint::GetAvatar, "Get_Game_Head_Now").addPlayer().signKq().send(takeAvatar);
}

// Nothing changes locally until the service accepts; the pieces in use then come from its reply,
// not from the arguments.
void ChessData::confirmSwitchHeadToServer(int avatarId, int frameId) {
    FormPost form(Endpoint::ChangeAvatar, "Switch_Game_Head");
    form.addPlayer().add(kAvatars.idKey, avatarId).add(kFrames.idKey, frameId).signKq();
    form.send([](const FormReply& reply) {
        // Dropped before takeAvatar posts its refresh event, so that the old lists are gone by
        // then.
        if (reply.code() == 1) forgetAchievementLists();
        takeAvatar(reply);
    });
}

// `done` may be empty. It runs after the showcase is stored, and for refused replies too, so it
// has to check the reply itself.
void ChessData::getGameBackgroundNow(std::function<void(const FormReply&)> done) {
    FormPost form(Endpoint::GetBoard, "Get_Game_Background_Now");
    form.addPlayer().signKq().send([done = std::move(done)](const FormReply& reply) {
        takeShowcase(reply);
        if (done) done(reply);
    });
}

void ChessData::confirmSwitchCharaToServer(int characterId, int sceneId) {
    FormPost form(Endpoint::ChangeBoard, "Switch_Game_Background");
    form.addPlayer().add(kCharacters.idKey, characterId).add(kScenes.idKey, sceneId).signKq().send(takeShowcase);
}

void ChessData::addGameBackgroundScene(const std::string& id) {
    addToShowcase(Endpoint::AddBoard, id);
}

void ChessData::addGameBackgroundChara(const std::string& id) {
    addToShowcase(Endpoint::AddBoardMan, id);
}

// An id counts as new while specialItemCounts has no entry for it; an entry of zero is enough to
// end the call.
void ChessData::checkGamebackgroundIsFirst(int goldId) {
    if (!kDealtShowcase.contains(goldId) || specialItemCounts.contains(goldId)) return;
    GlobalPrompt::showGlobalPrompt(checkedFormat(LL("获得看板%s！"), getGoodNameByGoldID(goldId)));
    // Recorded before the lock is checked, so a locked showcase still announces the piece just
    // once.
    specialItemCounts[goldId] = 1;
    if (history->kanbanLock) return;
    // The request takes a pair, so the half that isn't new is sent as last stored from a reply.
    // GoldId::kCharacters is a range of ids, unlike the wardrobe kCharacters below; a dealt id
    // outside it is treated as a scene.
    if (GoldId::kCharacters.contains(goldId))
        confirmSwitchCharaToServer(goldId, kScenes.currentId());
    else
        confirmSwitchCharaToServer(kCharacters.currentId(), goldId);
}

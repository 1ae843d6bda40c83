#include <nlohmann/json.hpp>

#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/SpriteGray.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementController.h"
#include "ui/account/achievements/AchievementModel.h"
#include "ui/account/achievements/AchievementView.h"
#include "ui/account/profile/UserDetailController.h"

namespace {

using nlohmann::json;
using Source = AchievementViewDataSourceCallback;

constexpr float kListMaxAge = 120;

engine::Sprite* iconOf(const AchievementConfigData& definition, bool unlocked) {
    const auto path = [&](const char* state) {
        return getRespath("img/Achievements/" + std::to_string(definition.image_enable) + state + ".png", false,
                          kGameResource);
    };
    if (engine::Sprite* icon = engine::Sprite::create(path(unlocked ? "_enable" : "_disable"))) return icon;
    engine::Sprite* icon = engine::Sprite::create(path("_enable"));
    if (icon) addSpriteGray(icon);
    return icon;
}

class AchievementControllerImpl final : public AchievementController,
                                        public Source,
                                        public AchievementViewDelegateCallback {
public:
    AchievementControllerImpl() {
        model.loadConfig();
        view = AchievementView::create(this, this);
        view->showCallback = [this](bool visible) {
            if (!visible && shown) show(false);
        };
        view->rankClickCallback = [this](int64_t player) { rankListClick(player); };
    }

    /// The profile of a player of the ranking; 0 is the player himself.
    void rankListClick(int64_t player) {
        UserDetailController* profile = UserDetailController::getInstance();
        profile->addParent(ChessApplication::getInstance()->getSceneBySelf());
        profile->setPlayID(static_cast<int>(player));
        profile->show(true);
    }

    void addParent(engine::Node* node) override {
        if (!added) parent = node;
        added = true;
    }

    void show(bool visible) override {
        model.personal = nullptr;
        if (visible) {
            shown = true;
            view->show(true, parent);
            KQDa::onEvent("Achievement-in");
            return;
        }
        shown = false;
        added = false;
        view->show(false);
    }

    void getPersonalAchievement(int index, Personal& out) override {
        if (index < 0 || index >= std::ssize(model.definitions)) return;
        const AchievementConfigData& definition = model.definitions[index];
        out.date = 0;
        if (model.personal.is_array()) {
            for (const json& entry : model.personal) {
                if (js::getInt(entry, "achievementID") != definition.id) continue;
                out.unlocked = true;
                out.date = js::getInt64(entry, "achievementDate");
                break;
            }
        }
        out.icon = iconOf(definition, out.unlocked);
        out.id = definition.id;
        out.name = definition.name;
        out.experience = definition.experience;
        out.detail = definition.detail;
    }
    int getPersonalAchievementUnlockCount() override { return js::size(model.personal); }
    int getPersonalAchievementNum() override { return static_cast<int>(model.definitions.size()); }

    void getGlobalAchievement(int index, Global& out) override {
        if (index < 0 || index >= std::ssize(model.definitions)) return;
        const AchievementConfigData& definition = model.definitions[index];
        bool found = false;
        out.showModel = js::getInt(model.global, "achievementshowModel");
        for (const json& entry : js::getArray(model.global, "results0")) {
            if (js::getInt(entry, "achievementID") != definition.id) continue;
            found = true;
            const int extra = js::getInt(entry, "addUnlocks");
            if (out.showModel == 0) {
                out.unlocks = js::getInt(entry, "unlocks");
                break;
            }
            if (out.showModel == 1) {
                out.unlocks = js::getInt(entry, "unlocks") + extra;
                break;
            }
        }
        // Not in the summary: nobody has it yet.
        if (!found) out.unlocks = 0;
        out.icon = iconOf(definition, found);
        out.name = definition.name;
        out.experience = definition.experience;
        out.detail = definition.detail;
    }
    int getGlobalAchievementNum() override { return static_cast<int>(model.definitions.size()); }
    int getGlobalAchievementPlayerCount() override {
        const json& players = js::member(model.global, "gamePlayers");
        if (players.is_null() || players == "") {
            engine::log::debug("This data is error,\bdefault return 0");
            return 0;
        }
        return js::asLooseInt(players);
    }

    void getGlobalAchieveRank(int index, Rank& out) override {
        const json& entry = js::at(model.ranking, index);
        out.isMine = js::getBool(entry, "my");
        if (out.isMine) out.ownRank = index + 1;
        out.date = js::getInt64(entry, "createDate");
        out.headUrl = js::getString(entry, "headURL");
        out.playerName = js::getString(entry, "gamePlayerName");
        out.totalScore = js::getInt(entry, "totalScore");
        out.playerId = js::getInt64(entry, "gamePlayerID");
        out.grade = js::getInt(entry, "grade");
        out.avatarId = js::getInt(entry, "avatarID");
        out.avatarFrameId = js::getInt(entry, "avatarFrameID");
    }
    int getGlobalAchieveRankNum() override { return js::size(model.ranking); }

    void personClickCallback() override { request("/getgameachievement", baseBody(), model.personal, 0); }
    void globalClickCallback() override { request("/gameglobalachievement", baseBody(), model.global, 1); }
    void rankClickCallback() override {
        json body = baseBody();
        body["platform"] = statGetDeviceParams(StatDeviceParamType::Platform);
        body["version"] = statGetDeviceParams(StatDeviceParamType::VersionName);
        body["mode"] = history->var(Var::ReplayMode);
        request("/rankinglist", body, model.ranking, 2);
    }

private:
    static json baseBody() { return {{"gamePackage", funConst->PackageName}}; }

    void request(const char* path, const json& body, json& stored, int list) {
        engine::log::debug("{}", funConst->PackageName);
        HttpManager::getInstance()->postJson_getprofile(
            path, body,
            [this, &stored, list](int code, json& reply) {
                if (code != HttpManager::kOk) return;
                stored = js::member(reply, "data");
                view->reload(list);
            },
            kListMaxAge);
    }

    AchievementModel model;
    engine::Ref<AchievementView> view;
    engine::Node* parent = nullptr;
    bool added = false;
    bool shown = false;
};

}  // namespace

AchievementController* AchievementController::getInstance() {
    static AchievementControllerImpl* instance = new AchievementControllerImpl();
    return instance;
}

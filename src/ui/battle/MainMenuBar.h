#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/Lifetime.h"
#include "platform/engine/input/EventListener.h"
#include "platform/ui/Component.h"
#include "platform/ui/Object.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "ui/activities/ActivityTaskData.h"

class ScriptHandler;

/// The screens to open again when the one on top of them closes; the last comes first.
inline std::deque<FeatureMainUI> jumpUI;

/// The main menu of the package screens, over the story scene. Its operations live in menu/.
class MainMenuBar : public MenuBarView_yv {
public:
    /// Of "ctrl_show".
    enum Page {
        kMenuPage = 0,
        kPreparationPage = 1,
        kChallengeStagePage = 2,
        kChallengeMenuPage = 4,
        kSpecialPage = 5
    };

    MainMenuBar();
    ~MainMenuBar() override;
    /// A bar of its own: the one that the game shows belongs to `MenuBarController_yv`.
    static MainMenuBar* getInstance();
    /// Leaves the story for another scene's hub and keeps it for the way back; false, and nothing changed, when the
    /// story could not be kept.
    static bool jumpToScene(int scene, ScriptHandler& script, std::optional<int> analyticsTag, bool reported);

    bool init() override;
    void onEnter() override;
    void show(bool visible) override;
    void showMask(bool shown) override;
    void dealUIStack() override;
    void pushBackUIStack(FeatureMainUI screen) override { jumpUI.push_back(screen); }
    void showBtnPopGift(bool shown, long time) override;

    int getPage() const;
    ui::Component* getMainView() const { return mainView; }
    /// Something that was bought can still be received.
    static bool getShopDot();

private:
    /// Scenes outside the stage table that the two repair (xiu fu) buttons lead to.
    static constexpr int kFirstFixedScene = 4000, kSecondFixedScene = 4001;
    static constexpr const char* kUserInfoKey = "userInfo";

    /// What a feature button does besides opening its screen.
    enum Extra { kAsksGold = 1, kKeepsBarAway = 2 };
    struct Feature {
        std::function<void()> open;
        int extras = 0;
        const char* event = nullptr;
    };

    /// Null when the layout lacks it.
    template <class T = ui::Object>
    T* child(std::string_view path) const {
        return ui::find<T>(mainView, path);
    }
    void setShown(std::string_view path, bool shown) const;
    void setPage(Page page);
    bool isOnMenuPage() const { return getPage() == kMenuPage || getPage() == kChallengeMenuPage; }
    /// Adds a button to a list from its pool, or sends it back. Null when it is not wanted.
    ui::Object* keepListed(std::string_view list, const std::string& name, bool wanted);

    // ---- The frame
    void loadResource();
    void mountView();
    void sendGameTimer();

    // ---- The stage and the player
    void reload();
    void choosePage();
    void showStageButtons();
    void reopenAfterBattle();
    void refreshGameBackgroundImg();
    void refreshGameHeadImg();
    void setUserInfo();
    static void getGoldNum();

    // ---- Badges, and the buttons that come and go
    /// What the bar asks the service for the buttons that it offers, their badges and the ranks: as it is made, and
    /// again once the login that the run owed since its start has its token.
    void askTheService();
    void bindBadges();
    void refreshRedDots();
    void getDotState();
    void refreshEmailRed();
    void refreshQianDao();
    void offerTreasureHunt();
    static void getMonthCardState();
    void loadWorldBossBtns();
    bool hasWorldBoss() const;
    void loadWorldBossLoc();
    void setBtnPaiHangBang();
    void setBtnRenWu();
    void onUiData(std::string_view key);

    // ---- Feature buttons
    void setBtnClick();
    static void bindFeature(ui::Object* button, Feature feature);
    static void report(const char* event);
    void bindBaseButtons();
    void bindShopButtons();
    void bindSignInButtons();
    void bindArmyButtons();
    void bindWorldBoss();

    // ---- The story and its detours
    void bindStoryButtons();
    void bindChallengeButtons();
    void clickJuQing();
    void jumpToHall(std::optional<int> analyticsTag, bool reported);
    void returnToStory();
    void showPreparation();
    void showMenuPage();

    engine::Ref<ui::Root> uiRoot;
    engine::Ref<ui::Component> mainView;
    std::unique_ptr<ScriptHandler> scriptHandler;
    engine::Ref<engine::CustomListener> uiDataListener;
    ActivityTaskData taskData;
    bool popGiftRefreshed = false;  ///< In this showing.
    bool gameTimerOn = true;
    Lifetime lifetime;
};

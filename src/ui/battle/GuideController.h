#pragma once

#include "graphics/DPoint.h"
#include "ui/battle/guide/GuideView.h"
#include "ui/common/KeyBackDelegate.h"

class BattleScreen;
class HistoryActor;
enum class BattleState : int32_t;
enum class Side : int8_t;

/// The new player's tutorial in the first battle: the units' colours, a first move and attack, ending the round, and
/// saving. A guide starts with `addParent`, `setBattleScreen`, `setGuidType` and `show(true)`.
class GuideController final : public GuideViewDataSourceCallback,
                              public GuideViewDelegateCallback,
                              public KeyBackDelegate {
public:
    static GuideController* getInstance();
    /// For `getInstance`.
    GuideController();

    void addParent(engine::Node* parent);
    void show(bool visible);
    bool isShow() const { return guideView->isVisible(); }
    bool isSwallowTouches() const { return guideView->listenIsSwallowsTouches(); }
    void setBattleScreen(BattleScreen* screen) { battleScreen = screen; }
    /// A `GuideView::GuideType`.
    void setGuidType(int type);
    int getGuidType() const { return guideType; }
    GuideView* getView() const { return guideView; }

    /// Takes the back key, and does nothing with it.
    bool popView() override { return isShow(); }
    void getParameter(GuideView::GuideType& type, int& step) override;
    void setNeedPaint(bool needed) override;
    void endTeach() override;
    void touchRichLabel() override;
    void update(float dt) override;

private:
    /// The steps of the first move and attack. The player taps the talk of each "Tell" step away.
    enum Step : int {
        kStart,
        kPickGeneral,
        kTellRange,
        kFindMove,
        kTellMove,
        kMove,
        kTellArrival,
        kFindTarget,
        kTellTarget,
        kOpenMenu,
        kPickAttack,
        kTellAttack,
        kAim,
        kStrike,
        kTellFarewell,
        kDone,
    };

    void beginTeach();
    void finish();
    void orderMinimap(Side top);
    void lockBattle(bool locked);
    void addCaption(std::string_view key, engine::Vec2 position);
    void addArrow(const std::string& picture, engine::Vec2 position, engine::Vec2 swing);
    void placeSkipAtEdge();

    void updateLegend();
    void explainColor(HistoryActor* general, Side side, std::string_view key);
    void updateRoundOverUI();
    void updateMenuBarUI();
    void updateStoreLoadUI();
    void releaseMenuBar();
    /// Keeps the hole on the save button, which slides in, and then on the first slot, which waits for the service.
    void followSaveTarget();

    // ---- The first move and attack, in guide/FirstSteps.cpp
    void updateSteps();
    /// Clears the overlay and moves on a step, once the battle is in that state.
    bool reach(BattleState state);
    /// Asks the computer what the selected general should do. Ends the guide when it would hit nobody.
    bool findBestAction();
    void openActionMenu();
    void pointAtCell(DPoint cell);
    void pointAt(const engine::Rect& area);
    void talk(int number);
    void endSteps();

    static engine::Rect areaOfCell(DPoint cell);

    engine::Ref<GuideView> guideView;
    BattleScreen* battleScreen = nullptr;
    GuideView::GuideType guideType = GuideView::kUnitColors;
    int guideStep = 0;
    int frameCount = 0;
    bool needPaint = false;   ///< The legend of colours runs.
    engine::Rect targetRect;  ///< In the scene.
};

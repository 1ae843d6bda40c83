#pragma once

#include <map>

#include "screens/classic/sortie/SortieRoster.h"
#include "screens/classic/sortie/StageStart.h"
#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"

/// The sortie screen, where the player picks the generals for a battle. `DispatchController_yv` opens and closes it.
class DispatchScreenImpl_yv : public SinglePopup<DispatchScreenImpl_yv> {
public:
    void open(engine::Node* parent);

    const SortieRoster& roster() const { return roster_; }

private:
    void loadRewardPanels();
    void bindButtons();
    void reload();
    void sortBy(SortieRoster::Order order);
    void refreshChoice();
    void showPreview();
    void showKmzHelp();
    /// As the close button leaves: the battle that the sortie was opened for is given up.
    static void leave();
    static void CloseScreen();
    static void clearBattleState();

    // The lists
    void InitListViewWujiangAll();
    void InitListViewWujiangOut();
    widgets::Widget* createOfferedCell(HistoryActor* general);
    widgets::Widget* createChosenCell(HistoryActor* general);
    void refreshStamps();
    void onOfferedCellTouch(HistoryActor* general, engine::TouchPhase phase);
    void showDetails(HistoryActor* general);

    // The start
    void requestStartInfo();
    void onUserStartGKInfoReply(const StageStartInfo& info);
    void onStartClicked();
    void checkRewardTimesBeforeStart();
    /// The question whether to pay for the rewards of a victory when no free one is left.
    void askForPaidRewards();
    void startGame();
    void startGameExec();
    /// The party marches out and the screen closes.
    void marchOut();

    SortieRoster roster_;
    StageStartInfo startInfo;
    engine::Ref<widgets::Widget> allCellTemplate, outCellTemplate, slotCellTemplate;
    std::map<const HistoryActor*, widgets::Widget*> offeredCells;
    bool longPressFired = false;
    /// Back closes the details of the rewards left, as their OK does, and the question of a paid reward, as its No
    /// does, before the sortie.
    PanelBack rewardDetailBack, rewardConfirmBack;
};

#pragma once

#include <string>
#include <vector>

#include "core/Lifetime.h"
#include "platform/engine/base/Ref.h"
#include "ui/events/leaderboards/RankView.h"

namespace widgets {
class Button;
class ListView;
class Widget;
}  // namespace widgets

class RankViewImpl : public RankView {
public:
    /// The pages of the main area.
    enum Page { kNoPage = -1, kPlaces = 0, kRankRewards = 1, kReachRewards = 2 };
    static constexpr int kNoBoard = -1;

    ~RankViewImpl() override;

    bool init() override;
    void update(float dt) override;
    void show(bool visible) override;
    void updateRightPanel(const Json::Value& list) override;
    void preferBoard(int lbNum) override;
    void showUploadScoreSuccess(bool taken) override;
    /// Draws the chosen board's period, places, own place and rewards from the detail that came last.
    virtual void refreshMainPanel();

    int highlightedBoard() const { return highlighted; }
    int currentPage() const { return currentTab; }
    const std::vector<widgets::Button*>& boardButtons() const { return leaderboardButtons; }
    widgets::Widget* root() const { return root_; }

    static std::string timeStampToString(int64_t seconds);
    static std::string getActivityString(int64_t start, int64_t end);

private:
    void initcsbFiles();
    /// The board's scale, shrunk to fit the screen and to leave the texts over the game's frame readable.
    float fittedScale() const;
    void buildNicknameDialog();
    void refreshRightPanel();
    void refreshRightPanelHighlight();
    widgets::Button* createLbLabel(const std::string& name, int lbNum);
    void onGkLbButtonClicked();
    void onConsumeLbButtonClicked();
    /// Shows the side list that holds the board, and chooses it; false when neither list does.
    bool chooseBoard(int lbNum);
    void setCurrTab(int page);
    void setHighlightLbIndex(int lbNum);
    void getLbDetail();
    void updateListNameTab(int lbType, const std::string& siName);
    widgets::Widget* createRankingLabel(int rank, const std::string& nickName, int value, int64_t passTime);
    widgets::Widget* getRankingReward(const Json::Value& reward, int kind, int lbType, const std::string& siName,
                                      bool sort);
    widgets::Widget* panel(const char* name) const;

    engine::Size visibleSize_;
    engine::Ref<widgets::Widget> root_;
    engine::Ref<widgets::Widget> rewardRow;
    engine::Ref<widgets::Widget> rankRow;
    std::vector<widgets::Button*> leaderboardButtons;
    Json::Value leaderboardDetail;
    Json::Value leaderboardList;
    int highlighted = 0;
    /// The board that the next list shows first, when it holds it.
    int preferred = kNoBoard;
    int currentTab = 0;
    bool highlightChanged = false;
    bool listChanged = false;
    bool detailChanged = false;
    Lifetime lifetime;
};

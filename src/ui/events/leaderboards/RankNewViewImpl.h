/*
 * Keeps the state of a leaderboard screen whose boards are split by kind into score, recharge and
 * spending vectors. The current selection is three plain ints, for kind, board and sub-tab, which
 * the public getters return as they stand. Board lists and board data are fetched through
 * callbacks, and the JSON is held in lastBoardList and boardCache beside the parsed boards.
 */
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/events/leaderboards/RankNewView.h"

namespace ui {
class List;
}
namespace widgets {
class EditBox;
}

class RankNewViewImpl : public RankNewView {
public:
    /// The kinds of board, in the order of their tabs.
    enum Kind { kRecharge = 0, kSpending = 1, kScore = 2, kNoKind = 3 };
    // Has no "none" value, unlike Kind: curSubTab names a real sub-tab from the start.
    enum SubTab { kPlaces = 0, kRankRewards = 1, kReachRewards = 2 };
    static constexpr int kNoBoard = -1;

    // A default Board carries lbNum -1, so it matches no board, and 0 stays free as a number.
    struct Board {
        int lbType = 0;
        std::string lbName;
        int lbNum = kNoBoard;
    };

    bool init() override;
    void show(bool visible) override;
    void close() override;

    int currentKind() const { return curKind; }
    int currentBoard() const { return curBoard; }
    int currentSubTab() const { return curSubTab; }
    // Hands out a reference, not a copy; copy whatever must outlast a change to the boards.
    const std::vector<Board>& boardsOf(int kind) const;
    /// Null unless the screen asked for a name.
    widgets::EditBox* nicknameField() const { return nicknameBox; }

    static std::string timeStampToString(int64_t seconds);
    /// The title of a rank band, "第1名" or "第4-10名", and of a threshold, "累计充值>=1000".
    static std::string bandTitle(int64_t first, int64_t last);
    static std::string thresholdTitle(int lbType, const std::string& siName, bool lowerBound, int64_t threshold);

private:
    void loadResource();
    void initListFromResponse();
    void initRankNewLayer();
    void offerNickname();
    void initPayRankAll();
    void updateActivityList(int kind);
    void updateTabList(int subTab);
    void updateRankList(int kind);
    void updateRankListFromResponse(int kind);
    void updateRankListFromType(int kind);
    void resetRankArea();
    void updateRankReward();
    void updateTotalReward();
    void fillGoods(ui::Object* row, const nlohmann::json& props);
    void takeBoardList(const nlohmann::json& reply);
    const nlohmann::json& cachedDetail() const;
    void showKindWidgets(int kind);

    void getRankList(std::function<void(const nlohmann::json&)> callback);
    void getLbData(int lbNum, std::function<void(const nlohmann::json&)> callback);

    nlohmann::json lastBoardList;
    std::vector<Board> scoreBoards, rechargeBoards, spendingBoards;
    std::map<int, nlohmann::json> boardCache;
    // Until a kind is set this is 3, one past the last real kind, so check it before using it as
    // an index.
    int curKind = kNoKind;
    int curSubTab = kPlaces;
    int curBoard = kNoBoard;

    ui::List* kindTabs = nullptr;
    ui::List* subTabs = nullptr;
    ui::List* boardList = nullptr;
    ui::List* rewardList = nullptr;
    ui::Object* podium[3] = {};
    ui::Object* period = nullptr;
    widgets::Widget* nicknamePanel = nullptr;
    widgets::EditBox* nicknameBox = nullptr;
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/common/Popup.h"

namespace engine {
class Sprite;
}
namespace widgets {
class ListView;
}

/// What one row of the three lists shows; the controller reads it from the service's lists.
class AchievementViewDataSourceCallback {
public:
    struct Personal {
        int64_t date = 0;  ///< milliseconds; 0 when not reached
        int experience = 0;
        std::string detail;
        engine::Sprite* icon = nullptr;
        std::string name;
        bool unlocked = false;
        int id = 0;
    };
    struct Global {
        engine::Sprite* icon = nullptr;
        std::string name;
        int unlocks = 0;  ///< left as it was when the summary does not name the achievement
        int experience = 0;
        std::string detail;
        int showModel = 0;  ///< 0 a share of all players, 1 a count
    };
    struct Rank {
        int64_t playerId = 0;
        std::string headUrl;
        std::string playerName;
        int64_t date = 0;
        int totalScore = 0;
        bool isMine = false;
        int grade = 0;
        int ownRank = 0;
        int avatarId = 0;
        int avatarFrameId = 0;
    };

    virtual void getPersonalAchievement(int index, Personal& out) = 0;
    virtual int getPersonalAchievementUnlockCount() = 0;
    virtual int getPersonalAchievementNum() = 0;
    virtual void getGlobalAchievement(int index, Global& out) = 0;
    virtual int getGlobalAchievementNum() = 0;
    virtual int getGlobalAchievementPlayerCount() = 0;
    virtual void getGlobalAchieveRank(int index, Rank& out) = 0;
    virtual int getGlobalAchieveRankNum() = 0;

protected:
    ~AchievementViewDataSourceCallback() = default;
};

/// Asks for the three lists.
class AchievementViewDelegateCallback {
public:
    virtual void personClickCallback() = 0;
    virtual void globalClickCallback() = 0;
    virtual void rankClickCallback() = 0;

protected:
    ~AchievementViewDelegateCallback() = default;
};

/// The achievements board: the player's own, the share of all players, and the ranking.
class AchievementView : public Popup {
public:
    enum List { kPersonal = 0, kGlobal = 1, kRanking = 2 };

    AchievementView(AchievementViewDataSourceCallback* source, AchievementViewDelegateCallback* delegate)
        : source_(source), delegate_(delegate) {}
    static AchievementView* create(AchievementViewDataSourceCallback* source,
                                   AchievementViewDelegateCallback* delegate);

    /// Opens on `parent`, or closes.
    void show(bool visible, engine::Node* parent = nullptr);
    void reload(int list);
    void showListView(int list);
    void close() override;

    std::function<void(bool)> showCallback;
    std::function<void(int64_t)> rankClickCallback;

    /// The share of players as the board writes it: 3 of 400 is "0.75", 51 of 400 is "12".
    static std::string shareText(int count, int players);

private:
    void initcsbFile();
    /// The player's own achievements, the unlocked ones first, with the progress over them.
    void reloadPersonal(widgets::ListView* listView, engine::Size row);
    /// Every player's achievements with the share of players who have them.
    void reloadGlobal(widgets::ListView* listView, engine::Size row);
    /// The ranking, and the player's own row below it.
    void reloadRanking(widgets::ListView* listView, engine::Size row);
    void selectTab(int tab);
    widgets::Widget* addCell(widgets::ListView* list, widgets::Widget* cell, engine::Size rowSize, int perRow);
    void putIcon(widgets::Widget* cell, const char* frame, engine::Sprite* icon);
    void openDetail(int index, bool global);

    AchievementViewDataSourceCallback* source_;
    AchievementViewDelegateCallback* delegate_;
    engine::Ref<widgets::Widget> templates_[3];
    widgets::Widget* currentRow_ = nullptr;
    int tab_ = kPersonal;
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Lifetime.h"
#include "ui/account/achievements/AchievementModel.h"
#include "ui/account/achievements/AchievementView.h"

namespace engine {
class Sprite;
}
namespace widgets {
class Widget;
}

/// The achievement service's three lists and the definitions, read as every achievement screen shows them.
class AchievementLists final : public AchievementViewDataSourceCallback {
public:
    AchievementLists() { model.loadConfig(); }

    void getPersonalAchievement(int index, Personal& out) override;
    int getPersonalAchievementUnlockCount() override;
    int getPersonalAchievementNum() override;
    void getGlobalAchievement(int index, Global& out) override;
    int getGlobalAchievementNum() override;
    /// 0 when the summary has no count.
    int getGlobalAchievementPlayerCount() override;
    void getGlobalAchieveRank(int index, Rank& out) override;
    int getGlobalAchieveRankNum() override;

    /// Asks for one list (`AchievementView::List`); a success replaces it and then runs `done`. A reply that comes
    /// after these lists are gone is dropped.
    void request(int list, std::function<void()> done);

    AchievementModel model;

private:
    Lifetime lifetime;
};

namespace achievements {

/// A definition's icon in colour or not; when that picture is missing, the coloured one greyed.
engine::Sprite* iconOf(const AchievementConfigData& definition, bool unlocked);
/// The share of players as the boards write it: 3 of 400 is "0.75", 51 of 400 is "12".
std::string shareText(int count, int players);

struct Date {
    int year, month, day;
};
/// The device's calendar day of a time in milliseconds.
Date localDate(int64_t milliseconds);

/// Puts the icon over its frame at four fifths of its size, and blanks the frame.
void putIcon(widgets::Widget* frame, engine::Sprite* icon);
/// The detail of a definition, with the player's own date of it.
void openDetail(AchievementViewDataSourceCallback& source, int index);
/// The profile of a player of a ranking; 0 is the player's own.
void openProfile(int64_t playerId);
/// Loads the avatar of the address into the frame: a new picture the first time, the same one after.
void setAvatar(widgets::Widget* frame, const std::string& url);

}  // namespace achievements

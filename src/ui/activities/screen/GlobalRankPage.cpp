// ActivityViewImplement: the achievement page's ranking of the players, two to a row, with the player's own entry
// above the list. A touch opens that player's profile.

#include <fmt/format.h>

#include "app/Localization.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/ScreenTools.h"

namespace {

using Rank = AchievementViewDataSourceCallback::Rank;

constexpr int kEntriesInRow = 2;
constexpr int kOwnProfile = 0;
/// The own row's place when it is last of all.
constexpr const char* kLastPlace = "---";

widgets::Text* textOf(engine::Node* parent, const char* name) {
    return widgets::require<widgets::Text>(parent, name);
}

/// The texts of an entry, in a row of the list or in the player's own row.
struct EntryTexts {
    explicit EntryTexts(engine::Node* at)
        : place(textOf(at, "Text_PaiHang")),
          level(textOf(at, "Text_DengJi")),
          name(textOf(at, "Text_WanJia_name")),
          score(textOf(at, "Text_ChengJiuFenShu")) {}

    void show(const Rank& entry) const {
        level->setText(std::to_string(entry.grade));
        name->setText(entry.playerName);
        score->setText(std::to_string(entry.totalScore));
    }

    widgets::Text *place, *level, *name, *score;
};

}  // namespace

void ActivityViewImplement::rankClickCallback() {
    achievements().request(AchievementView::kRanking, lifetime.guard([this] { updateGlobalRankNode(); }));
}

void ActivityViewImplement::updateGlobalRankNode() {
    globalRankListView->removeAllItems();
    globalRankListView->setVisible(true);
    AchievementLists& lists = achievements();
    const widgets::Widget* model = widgets::require<widgets::Widget>(globalRankItemNode, "Panel_1");
    achievementRow = nullptr;
    const int count = lists.getGlobalAchieveRankNum();

    // The own row, found before the list holds rows with the same names.
    const EntryTexts own(globalRankNode);
    widgets::Text* ownDate = textOf(globalRankNode, "Text_DaChengShiJian");
    auto* ownAvatar = widgets::require<widgets::Widget>(globalRankNode, "Image_TouXiang");
    bindSilentClick(widgets::require<widgets::Widget>(globalRankNode, "Panel_2"),
                    [this] { rankListClick(kOwnProfile); });
    for (int index = 0; index < count; ++index) {
        Rank entry;
        lists.getGlobalAchieveRank(index, entry);
        auto* made = model->clone<widgets::Widget>();
        made->setTag(index);
        const achievements::Date date = achievements::localDate(entry.date);
        const EntryTexts texts(made);
        texts.place->setText(std::to_string(index + 1));
        texts.show(entry);
        textOf(made, "Text_time")->setText(fmt::format("{}/{}/{}", date.year, date.month, date.day));
        achievements::setAvatar(widgets::require<widgets::Widget>(made, "Image_230"), entry.headUrl);
        addAchievementCell(globalRankListView, made, kEntriesInRow);
        bindSilentClick(made, [this, index] {
            Rank again;
            achievements().getGlobalAchieveRank(index, again);
            rankListClick(static_cast<long>(again.playerId));
        });
        if (!entry.isMine) continue;
        own.place->setText(index == count - 1 ? kLastPlace : std::to_string(index + 1));
        own.show(entry);
        ownDate->setText(
            fmt::format("{}{}{}{}{}{}", date.year, LL("year"), date.month, LL("month"), date.day, LL("day")));
        achievements::setAvatar(ownAvatar, entry.headUrl);
    }
}

void ActivityViewImplement::rankListClick(long playID) {
    achievements::openProfile(playID);
}

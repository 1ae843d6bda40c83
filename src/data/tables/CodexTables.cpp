/*
 * Fills the codex: its categories, the entries for generals, equipment and items, the rewards for
 * collecting, and also the avatars and achievements. Entries and avatars go through two shared
 * loaders, so their files must keep the same columns. Most tables are filed under a member, while
 * `dicTujian` and `gamecenterAchievement` keep the file's order and are reached by position.
 */
#include "data/ChessData.h"
#include "data/tables/ArmyAdditions.h"
#include "data/tables/Columns.h"

using namespace tables;

namespace {

// The names are filed by class number, not by position, so gaps are allowed; a repeated number
// keeps its last name.
std::map<int, std::string> readClassNames(const TableRow& row, const char* key) {
    std::map<int, std::string> names;
    for (const TableRow& entry : row.rows(key)) names[entry.number("class")] = entry.text("name");
    return names;
}

// A column added here is read from all three entry files. What only one of them has belongs in its
// `finish`, as with the generals.
template <class Finish = NothingMore>
void loadEntries(KeyedTable<IllustrateItem>& entries, const char* path, Finish finish = {}) {
    using R = IllustrateItem;
    load(entries, &R::id, path,
         {{"id", &R::id},
          {"good_id", &R::good_id},
          {"gold_id", &R::gold_id},
          {"judge_mode", &R::judge_mode},
          {"name", &R::name},
          {"class1", &R::class1},
          {"class2", &R::class2},
          {"rate", &R::rate},
          {"get", &R::get},
          {"info", &R::info}},
         finish);
}

void loadAvatars(KeyedTable<AvatarData>& avatars, const char* path) {
    using R = AvatarData;
    load(avatars, &R::id, path, {{"id", &R::id}, {"imgid", &R::imgid}, {"name", &R::name}, {"info", &R::info}});
}

}  // namespace

void ChessData::getDicTujianClass() {
    using R = Illustrate;
    load(dicTujianClass, &R::id, "json/dic_tujian_class.json",
         {{"id", &R::id}, {"type", &R::type}, {"name", &R::name}, {"bg", &R::bg}},
         [](R& category, const TableRow& row) {
             category.class1list = readClassNames(row, "class1list");
             category.class2list = readClassNames(row, "class2list");
         });
}

void ChessData::getDicTujianWujiang() {
    loadEntries(dicTujianWujiang, "json/dic_tujian_wujiang.json", [](IllustrateItem& general, const TableRow& row) {
        using R = IllustratePropose;
        // These two exist only for generals. The record is new for each row, so appending starts
        // from an empty list and advice does not pile up over repeated loads.
        general.hid = row.number("hid");
        for (const TableRow& advice : row.rows("propose"))
            general.propose.push_back(
                makeRecord<R>(advice, {{"id", &R::id}, {"info", &R::info}, {"goodID", &R::goodID, kIdList}}));
    });
}

void ChessData::getDicTujianZhuangbei() {
    loadEntries(dicTujianZhuangbei, "json/dic_tujian_zhuangbei.json");
}

void ChessData::getDicTujianItem() {
    loadEntries(dicTujianDaoju, "json/dic_tujian_daoju.json");
}

void ChessData::getDicTujianReward() {
    const auto readRewards = [](IllustrateReward& group, const TableRow& row) {
        using R = IllustrateRewardData;
        for (const TableRow& reward : row.rows("rewards")) {
            R grade = makeRecord<R>(reward, {{"rate", &R::rate}, {"gold_id", &R::gold_id, kIdList}});
            // Reads the same nested row a second time, for the army members. Both passes fill one
            // record, so it is filed only afterwards.
            readArmyAdditions(grade, reward);
            group.rewards[reward.number("rate")] = std::move(grade);
        }
    };
    using R = IllustrateReward;
    // The key is the type, not the id. Within a group the rate is the key, so a grade with rate 50
    // is at `dicTujianChengjiu[type].rewards[50]`.
    load(dicTujianChengjiu, &R::type, "json/dic_tujian_chengjiu.json",
         {{"id", &R::id}, {"type", &R::type}, {"name", &R::name}}, readRewards);
}

void ChessData::getDicTuJian() {
    using R = TuJian;
    // The width counts the terminator, leaving 1999 bytes for each text.
    load(dicTujian, "json/dic_tujian.json",
         {{"id", &R::id}, {"good_id", &R::good_id}, {"name", &R::name, kParagraph}, {"info", &R::info, kParagraph}});
}

void ChessData::getGamecenterAchievement() {
    using R = GamecenterAchievement;
    // The type and the local id become rows, 1 turning into 0, while the achievement id is text
    // and stays unshifted.
    load(gamecenterAchievement, "json/gamecenter_achievement.json",
         {{"achievement_type", &R::achievement_type, kMinusOne},
          {"achievement_id", &R::achievement_id, width(100)},
          {"local_id", &R::local_id, kMinusOne},
          {"local_name", &R::local_name, width(100)}});
}

void ChessData::getDicAvatar() {
    loadAvatars(dicAvatar, "json/dic_avatar.json");
}

void ChessData::getDicAvatarFrame() {
    loadAvatars(dicAvatarFrame, "json/dic_avatar_frame.json");
}

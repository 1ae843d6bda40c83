/*
 * Turns the JSON of one activity into a model that can be paged through, and a claim's reply into
 * granted goods and text. The type is read first, since it decides the page size and which entries
 * count as bonuses; time and next index then settle the page and, for daily activities, what is
 * claimed. gotGoods works apart from the model: it changes `history` while it builds its lines, so
 * a second call on the same reply grants the goods again.
 */
#include "screens/classic/store/activities/ShareActivity.h"

#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/StatConfig.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryGood.h"

namespace {

constexpr int kBonusesPerPage = 8, kDaysPerPage = 7;

bool holdsInts(const Json::Value& object, std::initializer_list<const char*> keys) {
    return std::ranges::all_of(keys, [&](const char* key) { return js::member(object, key).isInt(); });
}

// An item of the General kind makes an actor join, whatever the count. Goods that are not for use
// are added one record at a time, so a count of 3 makes three records; money and consumables take
// the count as a single change.
void grantBonus(const GoodAttr& item, int count) {
    if (item.ueid == ItemKind::General) {
        if (modConst->BUY_ACTOR_CONFIG_BY_JSON) history->actor_join_flag = true;
        history->DealActorJoin(item.power - 1, 0, false);
    } else if (!item.useItem) {
        for (int i = 0; i < count; ++i) history->addGood(HistoryGood(item.good_id, -1));
    } else if (item.ueid == ItemKind::Money) {
        history->SetMoney(-1, count);
    } else if (count != 0) {  // A delta of 0 would set the count instead.
        history->setConsumeGoodNum(item.good_id, count, 0);
    }
}

}  // namespace

void ShareActivity::initModelFromJson(const Json::Value& activity) {
    const auto field = [&](const char* key) -> const Json::Value& { return js::member(activity, key); };
    if (field("type").isInt()) setupTypeConfig(field("type").asInt());
    for (const auto& [key, text] : {std::pair{"id", &id},
                                    {"title", &title},
                                    {"desc", &desc},
                                    {"wx_url", &wxUrl},
                                    {"wx_title", &wxTitle},
                                    {"wx_desc", &wxDesc},
                                    {"wx_img", &wxImg}})
        if (field(key).isString()) *text = field(key).asString();
    if (field("time").isInt()) time = field("time").asInt();
    if (field("total_thumbs").isInt()) totalThumbs = field("total_thumbs").asInt();
    if (field("next_index").isInt()) {
        // For a daily activity a nonzero time steps back to the entry claimed today: at 7 to a
        // page, a next_index of 7 gives index 6 on page 0, but index 7 on page 1 when time is 0.
        // Type and time must therefore be read before this.
        nextIndex = field("next_index").asInt() - (time != 0);
        page = divideOrZero(nextIndex, pageSize);
    }
    if (field("lingqu").isBool()) claimed = field("lingqu").asBool();
    if (field("bouns").isArray()) readBonuses(field("bouns"));
    // The index may point past the entries that were kept, so the page is limited only once the
    // bonuses are read.
    page = std::clamp(page, 0, lastPage());
}

void ShareActivity::setupTypeConfig(int newType) {
    type = newType;
    if (countsThumbs()) hasCountDown = true;
    if (countsThumbs() || type == kGift) pageSize = kBonusesPerPage;
    if (isDaily()) pageSize = kDaysPerPage;
}

void ShareActivity::readBonuses(const Json::Value& list) {
    bonusCount = js::size(list);
    claimedCount = 0;
    bonuses.clear();
    for (int i = 0; i < bonusCount; ++i) {
        const Json::Value& entry = js::at(list, i);
        // `i` runs on over skipped entries, so daily bonuses are judged by their place in the
        // service's list, not in `bonuses`.
        if (!holdsInts(entry, {"good_id", "good_num"})) continue;
        const int goodId = js::getInt(entry, "good_id");
        // Ids count from 1 and rows from 0: a good_id of 5 becomes row 4, and 0 becomes kGold.
        ActivityBonus bonus{goodId - 1, js::getInt(entry, "good_num"), -1, claimed, goodId < 0};
        if (countsThumbs()) {
            if (!holdsInts(entry, {"need_thumbs"}) || !js::member(entry, "lingqu").isBool()) continue;
            bonus.needThumbs = js::getInt(entry, "need_thumbs");
            bonus.claimed = js::getBool(entry, "lingqu");
            claimedCount += bonus.claimed;
        } else if (isDaily()) {
            bonus.claimed = i < nextIndex || (i == nextIndex && time != 0);
        } else if (type != kGift) {
            continue;
        }
        bonuses.push_back(bonus);
    }
}

int ShareActivity::lastPage() const {
    // At 8 to a page, eight bonuses give 7 / 8 = 0 and nine give page 1; an empty list still has
    // page 0.
    return std::max(divideOrZero(static_cast<int>(bonuses.size()) - 1, pageSize), 0);
}

std::string ShareActivity::countDownText() const {
    // Hours are not folded into days and odd seconds are dropped: 90125 seconds give 25 hours and
    // 2 minutes.
    const auto seconds = static_cast<int64_t>(time);
    return fmt::format("{}{}{}{}{}", LL(type == kRepeatingThumbs ? "huodongshuaxindaojishi" : "huodongjieshudaojishi"),
                       seconds / 3600, LL("xiaoshi"), seconds % 3600 / 60, LL("fenzhong"));
}

std::string gotGoods(const Json::Value& bonuses) {
    std::string text;
    const auto addLine = [&](const std::string& name, int count) {
        // A name in Latin letters needs a blank on both sides.
        const char* gap = !name.empty() && static_cast<unsigned char>(name.front()) < 0x80 ? " " : "";
        text += fmt::format("{}{}{}{}{}X{}", text.empty() ? "" : "\n", LL("huode"), gap, name, gap, count);
    };
    bool anyGold = false;
    for (const Json::Value& entry : bonuses) {
        // Entries with a buy_id only get a line here; nothing is granted for them.
        if (holdsInts(entry, {"buy_id", "buy_num"})) {
            if (const QvGoodItem* goods = store::catalogue().getGoodItemById(js::getInt(entry, "buy_id")))
                addLine(qvData->dicItem[goods->goodIndex].name, js::getInt(entry, "buy_num"));
        } else if (holdsInts(entry, {"good_id", "good_num"})) {
            const int goodId = js::getInt(entry, "good_id"), count = js::getInt(entry, "good_num");
            if (goodId == 0) {
                addLine(LL("yuanbao"), count);
                anyGold = true;
            } else if (const GoodAttr* item = qvData->dicItem.find(goodId - 1)) {
                addLine(item->name, count);
                grantBonus(*item, count);
            }
        }
    }
    // Asked for once after the loop, however many gold entries there were.
    if (anyGold) StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
    return text;
}

/*
 * Shows a codex type's score with what its reward grades have given and will give, and collects
 * the grades that have been reached. loadLayerShow() fixes the type and the score, and refresh()
 * rebuilds the whole view from them and from the codex's record of collected grades. collect()
 * asks the server for one grade, passes the new record to the codex and refreshes, so the view
 * keeps no record of its own.
 */
#include "ui/codex/IllustratedScoreView.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "ui/codex/IllustratedReward.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kScoreOrder = ORDER_SCREEN + 1;
constexpr int kCollected = 1;
/// The names of the abilities in the order of the score table's additions.
constexpr const char* kAbilityNames[] = {"gongji", "jingshen", "fangyu", "baofa", "shiqi"};

IllustratedView& codex() {
    return *IllustratedView::getInstance();
}

// The score table is keyed first by type and then by the score a grade needs. Either row may be
// missing, and callers must expect null.
const IllustrateRewardData* gradeOf(const IllustratedReward& reward) {
    const IllustrateReward* row = qvData->dicTujianChengjiu.row(reward.tujianType);
    return row ? row->rewards.row(reward.rate) : nullptr;
}

std::vector<int> additionsOf(const IllustrateRewardData& grade) {
    return {grade.qdatk, grade.qdints, grade.qddef, grade.qdburst, grade.qdfortune};
}

/// "Attack +5  Defence +3", only what is above 0.
std::string describe(const std::vector<int>& additions) {
    std::string text;
    for (size_t index = 0; index < additions.size(); ++index)
        if (additions[index] > 0)
            text += fmt::format("{}{} +{}", text.empty() ? "" : "  ", LL(kAbilityNames[index]), additions[index]);
    return text;
}

/// The grades of a type, the lowest score first.
std::vector<std::shared_ptr<const IllustratedReward>> gradesOf(int type) {
    std::vector<std::shared_ptr<const IllustratedReward>> grades;
    for (const auto& [id, reward] : codex().getRewardList())
        if (reward->tujianType == type) grades.push_back(reward);
    // refresh() takes the first match as the lowest grade, so it depends on this order. Grades
    // with equal scores keep the order of the codex's reward list.
    std::ranges::stable_sort(grades, {}, [](const auto& reward) { return reward->rate; });
    return grades;
}

// An id without a record counts as 0, which means not collected; any other value means collected.
int stateOf(const IllustratedView::StateMap& states, int id) {
    const auto found = states.find(id);
    return found == states.end() ? 0 : found->second;
}

}  // namespace

IllustratedScoreView* IllustratedScoreView::getInstance() {
    engine::Ref<IllustratedScoreView>& held = singleNodeSlot<IllustratedScoreView>();
    // Only the call that creates the view adds the listener below, so asking for the instance
    // again doesn't add another.
    if (held) return held;
    held = std::make_unique<IllustratedScoreView>().release();
    // The listener captures nothing and looks the view up when the event arrives, so it can't hold
    // on to a view that is gone. The event's user data is read as another EventCustom, so a sender
    // must pass one or null. That inner event's name decides whether the main page is redrawn,
    // while an open score view is refreshed in either case.
    engine::EventDispatcher::getInstance()->addCustomEventListener(kRefreshEvent, [](engine::EventCustom* event) {
        const auto* named = event ? static_cast<const engine::EventCustom*>(event->getUserData()) : nullptr;
        if (named && named->getEventName() == kRefreshName) codex().updateMainUI();
        if (IllustratedScoreView* view = singleNodeSlot<IllustratedScoreView>(); view && view->isOpen())
            view->refresh();
    });
    return held;
}

// The score is a snapshot: refresh() doesn't work it out again, so a changed score needs another
// call here.
void IllustratedScoreView::loadLayerShow(ILLUSTRATED_COLLECT_TYPE type, int32_t score) {
    type_ = type;
    score_ = score;
    openComponent("TuJianUI", "view_score", {.zOrder = kScoreOrder});
    bindClick(part("btn_close"), [this] { close(); });
    refresh();
}

void IllustratedScoreView::close() {
    Popup::close();
    // collect() doesn't ask for this itself, so the additions of grades taken here are counted
    // again when the view closes.
    codex().recalculateAdds();
}

void IllustratedScoreView::refresh() {
    const IllustratedView::StateMap states = codex().getRewardComplete();
    const auto grades = gradesOf(type_);

    std::vector<int> earned(std::size(kAbilityNames));
    const IllustrateRewardData* next = nullptr;
    int nextScore = 0;
    int collectable = 0;
    // One pass sums the collected grades and finds two others. With grades at 10, 20 and 30, a
    // score of 25 and only the first collected, `earned` holds the additions of 10, `next` is 20
    // and 20 can be collected. `next` is thus the lowest uncollected grade, even if the score has
    // already reached it.
    for (const auto& reward : grades) {
        const IllustrateRewardData* grade = gradeOf(*reward);
        // A collected grade without a row in the score table adds nothing, and an uncollected one
        // can't become `next`, but it can still be collected below.
        if (stateOf(states, reward->aID) != 0) {
            if (grade)
                for (size_t index = 0; index < earned.size(); ++index)
                    earned[index] += std::max(additionsOf(*grade)[index], 0);
        } else if (!next && grade) {
            next = grade;
            nextScore = reward->rate;
        }
        // 0 stands for nothing to collect, so the first reached grade wins and a reward with id 0
        // could never be chosen.
        if (!collectable && stateOf(states, reward->aID) == 0 && reward->rate <= score_) collectable = reward->aID;
    }

    const std::string tail = std::to_string(type_) + ".png";
    part<ui::Loader>("load_typeImg")->setURL("img/tujian/score_" + tail);
    part<ui::Loader>("load_typeTitle")->setURL("img/tujian/title_" + tail);
    setText("text_curScore", std::to_string(score_));
    const std::string added = describe(earned);
    setText("text_curAdd", added.empty() ? LL("tujian_nothing_yet") : added);
    setText("text_nextNeedScore", next ? std::to_string(nextScore) : LL("tujian_all_reached"));

    auto* nextAdds = part<ui::List>("list_nextAdds");
    nextAdds->removeChildrenToPool();
    if (next) {
        const std::vector<int> additions = additionsOf(*next);
        for (size_t index = 0; index < additions.size(); ++index) {
            if (additions[index] <= 0) continue;
            ui::Object* row = nextAdds->addItemFromPool();
            ui::require(row, "title")->setText(fmt::format("{} +{}", LL(kAbilityNames[index]), additions[index]));
        }
        // A 0 among the effects or skills is an empty place and gets no row. Effects are looked up
        // by their own number, but skills count from 1 while their table starts at 0, so skill 7
        // reads dicSkill[6].
        for (const int seid : next->seid)
            if (const Seid* effect = qvData->dicSeid.row(seid); effect && seid != 0)
                ui::require(nextAdds->addItemFromPool(), "title")->setText(effect->sename);
        for (const int skill : next->skill)
            if (skill != 0)
                ui::require(nextAdds->addItemFromPool(), "title")->setText(qvData->dicSkill[skill - 1].name);
    }

    auto* rewards = part<ui::List>("list_rewards");
    rewards->removeChildrenToPool();
    for (const auto& reward : grades) {
        ui::Object* row = rewards->addItemFromPool();
        const int state = stateOf(states, reward->aID);
        ui::require(row, "title")->setText(reward->name);
        ui::require(row, "text_rate")->setText(std::to_string(reward->rate));
        // At a score of 25, an uncollected grade at 20 is ready and one at 30 is locked. Only
        // locked rows are greyed.
        ui::require(row, "text_state")
            ->setText(LL(state != 0               ? "tujian_collected"
                         : reward->rate <= score_ ? "tujian_ready"
                                                  : "tujian_locked"));
        row->setGrayed(state == 0 && reward->rate > score_);
    }

    ui::Object* button = part("btn_collect");
    button->setEnabled(collectable != 0);
    // The handler keeps the id found by this refresh. Each click therefore asks for one grade, the
    // lowest that is ready, and the refresh after the answer sets up the next.
    bindClick(button, [this, collectable] {
        if (collectable) collect(collectable);
    });
}

// The handler captures nothing from the view, because the answer may come after it has been
// closed. Any code other than 1 ends in a message and changes neither the backpack nor the record.
void IllustratedScoreView::collect(int rewardId) {
    HttpManager::getInstance()->postJsonNew(
        online::addressOf(Endpoint::GetTujianReward), {{"aID", rewardId}}, [](const ServiceReply& reply) {
            if (reply.code() != kCollected) return online::sayRefused(reply, LL("wangluocuowuqingchongshi"));
            // The goods are the player's whether or not the view is still open. They come in this answer alone: the
            // score that a grade asks for is the game's own report of what it has collected, which the service cannot
            // check, and a claim of the client's choosing must never make the service owe anything.
            for (const nlohmann::json& goods : js::getArray(js::member(reply.body(), "message"), "goods"))
                KQDa::getGoodsToBackpack(js::getInt(goods, "gold_id"), std::max(js::getInt(goods, "num", 1), 0),
                                         LL("tujian_reward_reason"));
            // The record must be replaced before the two redraws, which would otherwise still
            // offer the grade just taken.
            codex().setRewardComplete(
                js::member(js::member(js::member(reply.body(), "message"), "tujian"), "my_Achievement"));
            codex().updateMainUI();
            GlobalPrompt::showGlobalPrompt(LL("tujian_reward_taken"));
            if (IllustratedScoreView* view = singleNodeSlot<IllustratedScoreView>(); view && view->isOpen())
                view->refresh();
        });
}

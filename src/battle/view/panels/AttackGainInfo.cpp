/*
 * Previews an aimed action on the general it would hit: HP and MP bars with the change laid over
 * them, one line for the main effect, and a line for each blow that may follow. The constructor
 * copies the outcome and works out the refusal, the follow-ups and the capped changes once. Each
 * paint then reads these together with the general's current values and asks `summary` for the
 * wording. `standClearOf` starts from the place that the constructor chose, so it can only be
 * called on the finished panel and moves nothing but `rect`.
 */
#include "battle/view/panels/AttackGainInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/AiCodes.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "state/HistoryActor.h"

namespace {

// Its figures run to the frame's right end, so the panel is as wide as its frame.
constexpr int kWidth = 232, kHeight = 96, kBarWidth = 168, kFooterY = 70, kLineHeight = 20;

// Ties a field of the outcome to the text that names it. Without a `loweredKey`, a negative change
// reads the same as a positive one: -1 in `attackLevelChange` gives "gongjixiajiang", but -1 in
// `poisonChange` still gives "zhongdu".
struct Wording {
    int32_t ActionSingleGain::*change;
    const char* key;
    const char* loweredKey = nullptr;
};

/// The first one that the outcome has names it.
constexpr Wording kWordings[] = {
    {&ActionSingleGain::powerUp, "wulitisheng2"},
    {&ActionSingleGain::intelligenceUp, "zhilitisheng2"},
    {&ActionSingleGain::commandUp, "tongshuaitisheng2"},
    {&ActionSingleGain::agilityUp, "minjietisheng2"},
    {&ActionSingleGain::moraleUp, "shiqitisheng2"},
    {&ActionSingleGain::attackLevelChange, "gongjishangsheng", "gongjixiajiang"},
    {&ActionSingleGain::intelligenceLevelChange, "jingshenshangsheng", "jingshenxiajiang"},
    {&ActionSingleGain::defenceLevelChange, "fangyushangsheng", "fangyuxiajiang"},
    {&ActionSingleGain::burstLevelChange, "baofashangsheng", "baofaxiajiang"},
    {&ActionSingleGain::fortuneLevelChange, "yunqishangsheng", "yunqixiajiang"},
    {&ActionSingleGain::poisonChange, "zhongdu"},
    {&ActionSingleGain::confusionChange, "hunluan"},
    {&ActionSingleGain::blindnessChange, "shiming"},
    {&ActionSingleGain::comaChange, "hunmi"},
    {&ActionSingleGain::paralysisChange, "mabi"},
    {&ActionSingleGain::spellSealChange, "jingzhou"},
    {&ActionSingleGain::healReversalChange, "zhiliaofanzhuan"},
    {&ActionSingleGain::attackPowerUp, "gongjilitisheng"},
    {&ActionSingleGain::intelligencePowerUp, "jingshenlitisheng"},
    {&ActionSingleGain::defencePowerUp, "fangyulitisheng"},
    {&ActionSingleGain::burstPowerUp, "baofalitisheng"},
    {&ActionSingleGain::moraleValueUp, "shiqizhitisheng"},
    {&ActionSingleGain::interimSeid, "linshiteji"},
};

/// The second blow that a double strike of the attack being aimed may add, then the blow of the target's counter.
std::vector<AttackGainInfo::FollowUp> followUpsOf(const ActionSingleGain& outcome) {
    std::vector<AttackGainInfo::FollowUp> blows;
    const BattleActor* view = BattleControler::getBattleActor(outcome.general->actorId);
    // Nothing follows an action that takes no HP or cannot be used, so heals and pure status
    // effects leave the list empty and the panel at its base height.
    if (!view || outcome.hpChange >= 0 || outcome.cannotUse) return blows;
    if (view->doubleStrikePercent > 0 && view->previewSecondHp < 0)
        blows.push_back(
            {"lianji_erci", view->doubleStrikePercent, mapview::lossText(-view->previewSecondHp, view->previewVaries)});
    // The preview values are signed like changes, so a loss is negative and is negated for the
    // text. The counter's amount is passed as varying in every case, while the second blow goes by
    // `previewVaries`.
    if (view->counterPercent > 0 && view->previewCounterHp < 0)
        blows.push_back({"fanji_yulan", view->counterPercent, mapview::lossText(-view->previewCounterHp, true)});
    return blows;
}

// The number of items already stolen is the index of the next one; once it reaches the end of the
// list the name is empty. Item ids count from one and `dicItem` from zero, so id 5 reads entry 4.
std::string nextLoot(const HistoryActor& victim) {
    const int taken = victim.counters.itemsStolen;
    if (taken < 0 || taken >= std::ssize(victim.stealItems)) return {};
    return qvData->dicItem[victim.stealItems[taken] - 1].name;
}

}  // namespace

// The base class is built before the members, so the height cannot use `blows` and calls
// `followUpsOf` itself: two follow-ups make 96 + 2 * 20 = 136. `gain` must stay declared ahead of
// `hpShown` and `mpShown`, which read it. A heal of 50 at 80 of 100 HP is shown as 20, while an HP
// loss keeps its full size; an MP loss of 30 with 10 left is shown as 10.
AttackGainInfo::AttackGainInfo(const ActionSingleGain* outcome, int messageId)
    : GeneralPanel(outcome->general, messageId, kWidth,
                   kHeight + kLineHeight * static_cast<int>(followUpsOf(*outcome).size())),
      gain(*outcome),
      refusal(mapview::spentForNothingAt(field::cellOf(actor))),
      blows(followUpsOf(*outcome)),
      lossSegment(CreateGlobalImage("Mark/1")),
      gainSegment(CreateGlobalImage("Mark/5")),
      hpShown(std::min(gain.hpChange, actor->getTotalHP() - actor->GetCurHp())),
      mpShown(std::min(std::max(gain.mpChange, -actor->GetCurMp()), actor->getTotalMP() - actor->GetCurMp())) {
    loadBitmapBars();
    placeBesideGeneral();
}

void AttackGainInfo::standClearOf(const HistoryActor* acting, const DRect* keepOff) {
    const DRect screen = mapview::screen();
    const DPoint target = mapview::toScreen(field::cellOf(actor));
    // Edges that only touch do not count as overlapping, so a panel may stand flush against a
    // cell.
    const auto overlaps = [this](DPoint corner, const DRect& area) {
        return corner.x < area.x + area.width && area.x < corner.x + rect.width && corner.y < area.y + area.height &&
               area.y < corner.y + rect.height;
    };
    const auto hides = [&](DPoint corner, DPoint cell) {
        return overlaps(corner, DRect(cell.x, cell.y, kCellSize, kCellSize));
    };
    const auto clear = [&](DPoint corner) {
        return !hides(corner, target) && !(acting && hides(corner, mapview::toScreen(field::cellOf(acting)))) &&
               !(keepOff && overlaps(corner, *keepOff));
    };
    // Keeps the whole panel on the screen. `std::clamp` needs its lower bound not above its upper
    // one, so the panel must not be larger than the screen.
    const auto inside = [&](int x, int y) {
        return DPoint{std::clamp(x, 0, screen.width - rect.width), std::clamp(y, 0, screen.height - rect.height)};
    };
    // Beside the target on its other side, then above it and below it.
    const int across = target.x + kCellSize / 2 - rect.width / 2;
    // The present place comes first, so a panel that hides nothing does not move. Clamping can
    // push a candidate back over the target: with the target at x 100, its left side would be 100
    // - 232 = -132, which becomes 0 and covers the target, so `clear` turns it down.
    const DPoint places[] = {
        {rect.x, rect.y},
        inside(rect.x < target.x ? target.x + kCellSize : target.x - rect.width, rect.y),
        inside(across, target.y - rect.height),
        inside(across, target.y + kCellSize),
    };
    if (const auto* place = std::ranges::find_if(places, clear); place != std::end(places)) {
        rect.x = place->x;
        rect.y = place->y;
    }
}

// The first test that holds decides, so an outcome with several effects is named by one alone: HP
// before MP, then upgrades, the table in its own order, and theft last.
AttackGainInfo::Summary AttackGainInfo::summary() const {
    if (refusal) return {refusal};
    if (gain.hpChange > 0)
        return {"huifuHP", mapview::healText(gain.hpChange, actor->getTotalHP() - actor->GetCurHp(),
                                             gain.sourceKind != SourceKind::Any)};
    // Must precede the plain loss below, or an unusable attack would be announced with its damage.
    if (gain.hpChange < 0 && gain.cannotUse) return {"wufashiyong"};
    if (gain.hpChange < 0)
        return {"sunshangHP", mapview::lossText(std::abs(hpShown), gain.sourceKind != SourceKind::Any)};
    if (gain.mpChange != 0) return {gain.mpChange > 0 ? "huifuMP" : "sunshangMP", std::to_string(std::abs(mpShown))};
    if (gain.troopUpgrade) return {gain.requiredLevel ? "wuxiao" : "bingzhongtisheng"};
    if (gain.levelUp) return {gain.requiredLevel ? "wuxiao" : "dengjitisheng"};
    for (const Wording& wording : kWordings) {
        if (const int change = gain.*wording.change)
            return {change < 0 && wording.loweredKey ? wording.loweredKey : wording.key};
    }
    if (gain.itemStolen) return {"huode", nextLoot(*actor)};
    return {"wufashiyong"};
}

// Fills the bar to the current value, then lays the change over it: a gain continues from the
// filled end, a loss covers the last part of the filling. With 50 of 100, 84 of 168 pixels are
// filled; a change of -25 covers 42 of them from x 87, and +25 adds 42 from x 129. A loss is
// capped at the value so that it does not start left of the bar.
void AttackGainInfo::paintBar(DBufferGraphics* graphics, const ImagePtr& segment, int y, int64_t value, int64_t maximum,
                              int64_t change) const {
    const int end = kBarX + drawBar(graphics, segment, y, kBarWidth, value, maximum);
    const int length = barLength(kBarWidth, change > 0 ? change : std::min(-change, value), maximum);
    drawSegments(graphics, change > 0 ? gainSegment : lossSegment, change > 0 ? end : end - length, y, length);
}

void AttackGainInfo::onPaint(DBufferGraphics* graphics) {
    constexpr int kYellow = 0xffff00;
    graphics->DrawTransRect_FrameBlack(rect.x, rect.y, kWidth, rect.height);
    drawImage(graphics, hpIcon, 15, 20);
    drawImage(graphics, mpIcon, 15, 45);
    paintBar(graphics, hpSegment, 30, actor->GetCurHp(), actor->getTotalHP(),
             hpShown < 0 && gain.cannotUse ? 0 : hpShown);
    paintBar(graphics, mpSegment, 55, actor->GetCurMp(), actor->getTotalMP(), mpShown);

    // Comes before the other outlined texts because it leaves the figure font set for them.
    const int nameEnd = drawName(graphics);
    const std::string hp = actor->GetCurHpStr();
    drawOutlined(graphics, fmt::format("{:>8} /{:<8}", hp, actor->GetMaxHpStr()), 47 - hpTextShift(), 25);
    drawOutlined(graphics, fmt::format("{:> 8} /{:< 8}", actor->GetCurMp(), actor->getTotalMP()), 41, 50);
    const std::string job = fmt::format("{} Lv {}", jobName(), actor->GetActorLv());
    // The job ends at 210 unless the name is in the way: a job 100 wide after a name ending at 120
    // starts at 126, not 110.
    drawOutlined(graphics, job, std::max(210 - graphics->getStringWidth(job), nameEnd + kWordGap), 5);

    const Summary effect = summary();
    // Compares the characters; comparing the two pointers would not be reliable. An item's name
    // gets more room than an amount, so both texts start further left.
    const bool loot = std::string_view(effect.key) == "huode";
    graphics->setColor_RGB(mapview::kOrange);
    drawText(graphics, LL(effect.key), loot ? 0 : 10, kFooterY);
    graphics->setColor_RGB(mapview::kWhite);
    drawText(graphics, effect.detail, loot ? 40 : 70, kFooterY);
    if (!refusal) {
        graphics->setColor_RGB(kYellow);
        drawText(graphics, LL("mingzhong"), 150, kFooterY);
        graphics->setColor_RGB(mapview::kWhite);
        drawText(graphics, fmt::format("{}%", gain.hitChance), 190, kFooterY);
    }
    // One line per follow-up, at 90, 110 and so on, in the room that the constructor added to the
    // height.
    int y = kFooterY;
    for (const FollowUp& blow : blows) {
        y += kLineHeight;
        graphics->setColor_RGB(mapview::kOrange);
        drawText(graphics, LL(blow.key), 10, y);
        graphics->setColor_RGB(mapview::kWhite);
        drawText(graphics, blow.loss, 110, y);
        drawText(graphics, fmt::format("{}%", blow.percent), 190, y);
    }
    graphics->resetFont();
}

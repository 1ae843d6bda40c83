// What is drawn over a standing general: its states, the preview of an action, and its HP bar.

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "battle/BattleActor.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "data/records/SkillAttr.h"
#include "graphics/DBufferGraphics.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// Numbers of the pictures under "Mark/".
enum Mark : int {
    kNoMark = -1,
    kConfusion = 55,
    kParalysis = 56,
    kSeal = 57,
    kComa = 59,
    kBlindness = 60,
    kWeakness = 69,
    kHealReversal = 81,
    kBrand = 82,
    kHealingBan = 83,
    kCharm = 84,
};

constexpr int kBarInset = 4, kBarWidth = 40, kPieceWidth = 2;
/// Between the hit chance at the top of the cell and the first blow at its foot.
constexpr int kSecondBlowY = 20;
/// Between the figures of one line.
constexpr int kFigureGap = 4;

/// The first mark that is on.
Mark firstOf(std::initializer_list<std::pair<int, Mark>> marks, Mark except = kNoMark) {
    for (const auto& [on, mark] : marks)
        if (on && mark != except) return mark;
    return kNoMark;
}

void paintStateMarks(DBufferGraphics* graphics, const HistoryActor& general, DPoint at) {
    const BattleStates& is = general.states;
    const Mark first = firstOf({{is.buff21State, kBrand},
                                {is.buff23State, kCharm},
                                {is.buff22State, kHealingBan},
                                {is.state931, kBlindness},
                                {is.state936, kComa},
                                {is.state932, kConfusion},
                                {is.state934, kParalysis},
                                {is.state935, kSeal},
                                {is.extraAbnormalState, kWeakness},
                                {is.state937, kHealReversal}});
    if (first == kNoMark) return;
    const QVImage* image = history->mark_images[first];
    graphics->drawImage(image, at.x, at.y);

    if (first == kBrand || first == kCharm || first == kHealingBan) {
        const ACTOR_BUFF buff = first == kBrand   ? ACTOR_BUFF::Brand
                                : first == kCharm ? ACTOR_BUFF::Control
                                                  : ACTOR_BUFF::HealingBan;
        graphics->setColor_RGB(mapview::kWhite).setBgColor_RGB(mapview::kBlack);
        graphics->drawString_frame(std::to_string(general.getCurBuffStack(buff)), at.x + 5, at.y + 10);
    } else if (first != kSeal && first != kWeakness && first != kHealReversal) {
        const Mark second = firstOf(
            {{is.state932, kConfusion}, {is.state934, kParalysis}, {is.state935, kSeal}, {is.state937, kHealReversal}},
            first);
        graphics->drawImage(history->mark_images[second], at.x + kCellSize - mapview::widthOf(image), at.y);
    }
}

/// Shows that the ability which a strategy aims at is raised or lowered already.
const QVImage* abilityMark(const HistoryActor& general, int skillKind) {
    enum Ability { kAttack, kSpirit, kDefence, kBurst, kMorale };
    constexpr int kLoweredSlots = 4;
    const auto mark = [&](int slot, Ability one, Ability other) -> const QVImage* {
        const auto& states = general.states.abilityState;
        if (states[one] > 0 || states[other] > 0) return history->skill_battle_images[slot];
        return states[one] < 0 || states[other] < 0 ? history->skill_battle_images[kLoweredSlots + slot] : nullptr;
    };
    switch (skillKind) {
        case SkillKind::LowerAttack:
        case SkillKind::RaiseAttack: return mark(0, kAttack, kSpirit);
        case SkillKind::LowerDefence:
        case SkillKind::RaiseDefence: return mark(1, kDefence, kDefence);
        case SkillKind::LowerBurst:
        case SkillKind::RaiseBurst: return mark(2, kBurst, kBurst);
        case SkillKind::LowerFortune:
        case SkillKind::RaiseFortune: return mark(3, kMorale, kMorale);
        default: return nullptr;
    }
}

History::HpBar barOf(const HistoryActor& general) {
    if (general.side == Side::Own) return History::HpGreen;
    if (general.side == Side::Friend) return History::HpOrange;
    return mapview::isMarkedEnemy(general) ? History::HpPurple : History::HpBlue;
}

/// The row just under the bar.
int belowBar() {
    return mapview::heightOf(history->hp_bar_images[History::HpRedLost]);
}

bool overlaps(const DRect& one, const DRect& other) {
    return one.x < other.x + other.width && other.x < one.x + one.width && one.y < other.y + other.height &&
           other.y < one.y + one.height;
}

bool holds(const DRect& outer, const DRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

/// Whether the box lies over the cell of a general whom the player sees, other than the one whose cell is at `own`.
bool coversAnotherGeneral(const DRect& box, DPoint own) {
    bool covers = false;
    const auto visit = [&](const HistoryActor* other) {
        const DPoint cell = mapview::toScreen(field::cellOf(other));
        if (cell != own && !mapview::concealed(*other) && overlaps(box, {cell.x, cell.y, kCellSize, kCellSize}))
            covers = true;
    };
    field::forEachOfCamp(false, visit);
    field::forEachOfCamp(true, visit);
    return covers;
}

/// Where a line of the size given stands over the general's cell at `at`, `down` below its top. A line that fits stands
/// at the cell's right edge. A wider one runs out of the cell on the side away from the general whose action is aimed,
/// and where the screen's edge stops it there, just above or below the cell: whole on the screen, and clear of the
/// acting general's cell. Out of its cell it keeps clear of every other general's cell too, with his figures and
/// marks, where any place around the cell is; where none is, it stands in the first place that the rest allows.
DPoint placeLine(int width, int height, DPoint at, int down) {
    const int right = at.x + kCellSize - kBarInset - width, left = at.x + kBarInset;
    if (right >= left) return {right, at.y + down};

    const DPoint actingAt = history->cur_actor ? mapview::toScreen(field::cellOf(history->cur_actor)) : at;
    // A general who acts on himself has no cell beside this one to keep clear.
    const bool acting = actingAt != at;
    const bool actingOnTheRight = actingAt.x > at.x;
    const int across[] = {actingOnTheRight ? right : left, actingOnTheRight ? left : right};
    // Out of the cell, the line keeps its place in the order of the figures.
    const bool upper = down < kCellSize / 2;
    const int above = at.y - height, below = at.y + kCellSize;
    const int rows[] = {at.y + down, upper ? above : below, upper ? below : above};

    const DRect whole = mapview::screen(), actingCell{actingAt.x, actingAt.y, kCellSize, kCellSize};
    std::optional<DPoint> crowded;
    for (const int y : rows) {
        for (const int x : across) {
            const DRect line{x, y, width, height};
            if (!holds(whole, line) || (acting && overlaps(line, actingCell))) continue;
            if (!coversAnotherGeneral(line, at)) return {x, y};
            if (!crowded) crowded = DPoint{x, y};
        }
    }
    return crowded.value_or(DPoint{across[0], at.y + down});
}

/// The figures, one after another with a gap between them that reads wider than the font's blank.
void drawOverCell(DBufferGraphics* graphics, std::initializer_list<std::string_view> figures, DPoint at, int down) {
    int width = 0;
    for (std::string_view figure : figures) width += graphics->getStringWidth(figure) + (width > 0 ? kFigureGap : 0);
    DPoint pen = placeLine(width, graphics->getCurrFontHeight(), at, down);
    graphics->setColor_RGB(mapview::kWhite);
    for (std::string_view figure : figures) {
        graphics->drawString(figure, pen.x, pen.y);
        pen.x += graphics->getStringWidth(figure) + kFigureGap;
    }
    graphics->setColor_RGB(mapview::kBlack);
}

void drawOverCell(DBufferGraphics* graphics, const std::string& text, DPoint at, int down) {
    drawOverCell(graphics, {text}, at, down);
}

}  // namespace

const QVImage* BattleActor::LevelMark::get(const char* stem, int wanted) {
    if (wanted != 1 && wanted != 2) return nullptr;
    if (std::exchange(level, wanted) != wanted)
        image = CreateGlobalImageFile(fmt::format("Mark/{}{}.png", stem, level), 1);
    return image.get();
}

void BattleActor::paintUnnormalState(DBufferGraphics* graphics, bool previewing, const SkillAttr* skill) {
    const DPoint at = screenPos();
    paintStateMarks(graphics, *actor, at);
    if (previewing && skill) {
        graphics->drawImage(abilityMark(*actor, skill->seid), at.x, at.y);
        paintHitChance(graphics);
    }
    paintHpBar(graphics, previewing, skill);
}

void BattleActor::paintHitChance(DBufferGraphics* graphics) const {
    if (modConst->BATTLE_INFO_STYLE == 1 || hitPercent == -1) return;
    // A tap refuses an action that would be spent for nothing, so it promises no chance of landing.
    if (mapview::spentForNothingAt(field::cellOf(actor))) return;
    drawOverCell(graphics, fmt::format("{}%", hitPercent), screenPos(), belowBar());
}

void BattleActor::paintHpBar(DBufferGraphics* graphics, bool previewing, const SkillAttr* skill) {
    const DPoint at = screenPos();
    const int64_t hp = actor->GetCurHp(), maxHp = actor->getTotalHP();
    int x = at.x + kBarInset;
    const auto addPieces = [&](History::HpBar colour, int64_t amount) {
        const int64_t pixels = std::min<int64_t>(divideOrZero(amount * kBarWidth, maxHp), mapview::screen().width);
        const int pieces = pixels > 0 ? static_cast<int>((pixels + kPieceWidth - 1) / kPieceWidth) : 0;
        graphics->drawImageRepeated(history->hp_bar_images[colour], pieces, kPieceWidth, x, at.y, kDrawOpaque);
        x += pieces * kPieceWidth;
    };

    if (!previewing || previewHp == 0) {
        if (history->setting(Setting::HpBars)) addPieces(barOf(*actor), hp);
        return;
    }
    const bool newerStyle = modConst->BATTLE_INFO_STYLE == 1;
    const int figureY = newerStyle ? belowBar() : 34;
    if (previewHp > 0) {
        // What the heal gives back stands where a blow's damage would.
        const int64_t missing = maxHp - hp;
        addPieces(barOf(*actor), hp);
        addPieces(History::HpYellowTreat, std::min(previewHp, missing));
        if (missing > 0)
            drawOverCell(graphics, "+" + mapview::healText(previewHp, missing, previewVaries), at, figureY);
        return;
    }

    const int64_t loss = std::min(-previewHp, hp);
    addPieces(barOf(*actor), hp - loss);
    addPieces(History::HpRedLost, loss);
    drawOverCell(graphics, mapview::lossText(-previewHp, previewVaries), at, figureY);
    paintHitChance(graphics);
    // The second blow of a double strike, with its chance, between the hit chance and the first blow.
    if (!newerStyle && !skill && doubleStrikePercent > 0 && previewSecondHp < 0)
        drawOverCell(
            graphics,
            {"+" + mapview::lossText(-previewSecondHp, previewVaries), fmt::format("{}%", doubleStrikePercent)}, at,
            kSecondBlowY);
    if (newerStyle && !skill) {
        graphics->drawImage(comboImage.get("info_lianji", comboMark), at.x, at.y + 32);
        graphics->drawImage(criticalImage.get("info_baoji", criticalMark), at.x + kCellSize / 2, at.y + 32);
    }
}

#include "battle/view/panels/ActorInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kWidth = 240, kHeight = 96, kBarWidth = 128, kFooterY = 70;
/// Where the background is drawn, from the panel's corner.
constexpr DPoint kBackgroundCorner{-2, -8};

bool newerStyle() {
    return modConst->BATTLE_INFO_STYLE == 1;
}

}  // namespace

ActorInfo::ActorInfo(HistoryActor* general, const LandformAttr* terrain, int messageId)
    : GeneralPanel(general, messageId, kWidth, kHeight),
      land(terrain),
      background(CreateGlobalImageFile("Mark/img_renwu.png")) {
    hpIcon = CreateGlobalImageFile("Mark/7.png");
    hpSegment = CreateGlobalImageFile("Mark/3.png");
    mpSegment = CreateGlobalImageFile("Mark/2.png");

    const DRect screen = mapview::screen();
    if (newerStyle()) {
        const int picture = qvData->dicJobClass[general->GetActorOccuType()].wuqitushi;
        weaponHint = CreateImageByPNG(fmt::format("img/wuqitushi/{}", picture), true);
        rect.x = screen.width / 2 - kWidth / 2;
        return;
    }
    constexpr int kGap = 2;
    const DPoint cell = mapview::toScreen(field::cellOf(general));
    rect.x = cell.x < screen.width / 2 ? cell.x + kCellSize + kGap : cell.x - kWidth - kGap;
    rect.y = std::min(std::max(cell.y - kCellSize, 0), screen.height - kHeight);
}

DRect ActorInfo::footprint() const {
    const int width = std::max(mapview::widthOf(background.get()), kWidth);
    const int height = std::max(mapview::heightOf(background.get()), kHeight);
    return {rect.x + kBackgroundCorner.x, rect.y + kBackgroundCorner.y, width, height};
}

void ActorInfo::standClearOf(std::span<const DPoint> litCells) {
    const DRect box = footprint(), screen = mapview::screen();
    const DPoint cell = mapview::toScreen(field::cellOf(actor));
    const auto overlaps = [&box](DPoint corner, DPoint cellCorner) {
        const int left = corner.x + kBackgroundCorner.x, top = corner.y + kBackgroundCorner.y;
        return left < cellCorner.x + kCellSize && cellCorner.x < left + box.width && top < cellCorner.y + kCellSize &&
               cellCorner.y < top + box.height;
    };
    // Its own general counts as a lit cell.
    const auto hidden = [&](DPoint corner) {
        return static_cast<int>(overlaps(corner, cell) + std::ranges::count_if(litCells, [&](DPoint lit) {
                                    return overlaps(corner, mapview::toScreen(lit));
                                }));
    };
    const DPoint placed{rect.x, rect.y};
    visible = true;
    if (hidden(placed) == 0) return;

    const auto inside = [&](int x, int y) {
        return DPoint{std::clamp(x, -kBackgroundCorner.x, screen.width - box.width - kBackgroundCorner.x),
                      std::clamp(y, -kBackgroundCorner.y, screen.height - box.height - kBackgroundCorner.y)};
    };
    // The corners at which its picture just clears the general's cell: to the left and above, to the right and below.
    const DPoint before{cell.x - box.width - kBackgroundCorner.x, cell.y - box.height - kBackgroundCorner.y};
    const DPoint after{cell.x + kCellSize - kBackgroundCorner.x, cell.y + kCellSize - kBackgroundCorner.y};
    const int across = cell.x + kCellSize / 2 - box.width / 2 - kBackgroundCorner.x;
    const DPoint places[] = {
        inside(rect.x < cell.x ? after.x : before.x, rect.y),
        inside(across, before.y),
        inside(across, after.y),
    };
    const auto clear = std::ranges::find_if(places, [&](DPoint place) { return hidden(place) == 0; });
    if (clear == std::end(places)) {
        visible = false;
        return;
    }
    rect.x = clear->x;
    rect.y = clear->y;
}

void ActorInfo::onPaint(DBufferGraphics* graphics) {
    drawImage(graphics, background, kBackgroundCorner.x, kBackgroundCorner.y);
    drawImage(graphics, hpIcon, 15, 25);
    drawImage(graphics, mpIcon, 15, 45);
    drawBar(graphics, hpSegment, 30, kBarWidth, actor->GetCurHp(), actor->getTotalHP());
    drawBar(graphics, mpSegment, 55, kBarWidth, actor->GetCurMp(), actor->getTotalMP());

    const int nameEnd = drawName(graphics);
    const std::string hp = actor->GetCurHpStr();
    drawOutlined(graphics, fmt::format("{:>8}/{:<8}", hp, actor->GetMaxHpStr()), 37 - hpTextShift(), 25);
    drawOutlined(graphics, fmt::format("{:> 8}/{:< 8}", actor->GetCurMp(), actor->getTotalMP()), 37, 51);
    paintFooter(graphics);

    const int shift = newerStyle() ? 30 : 0;
    const int hintX = std::max(55 + shift, nameEnd + kWordGap);
    drawImage(graphics, weaponHint, hintX, 2);
    graphics->resetFont();
    graphics->setColor_RGB(mapview::kWhite);
    const std::string job =
        fmt::format("{} {} {}", jobName(), modConst->USECHINESE ? LL("lv") : "Lv", actor->GetActorLv());
    drawTextEndingAt(graphics, job, 160 + shift, 8, weaponHint ? hintX + weaponHint->width : nameEnd);
}

void ActorInfo::paintFooter(DBufferGraphics* graphics) const {
    constexpr int kSideX = 20, kLandGreen = 0x84f384, kEnemyBlue = 0x00d3f7;
    if (actor->side == Side::Own) {
        drawText(graphics, fmt::format("{} {}", modConst->USECHINESE ? LL("exp") : "Exp", actor->exp), kSideX,
                 kFooterY);
    } else if (actor->side != Side::None) {
        const bool friendly = actor->side == Side::Friend;
        graphics->setColor_RGB(friendly ? mapview::kOrange : kEnemyBlue);
        drawText(graphics, LL(friendly ? "youjun" : "dijun"), kSideX, kFooterY);
    }
    graphics->setColor_RGB(kLandGreen);
    const int landEnd = drawText(graphics, land->name, 85, kFooterY);
    graphics->setColor_RGB(mapview::kWhite);
    drawTextEndingAt(graphics, fmt::format("{}%", adaptation()), 165, kFooterY, landEnd);
}

int ActorInfo::adaptation() const {
    constexpr int kAllTerrain = 979;
    const auto matches = [&](int key) { return key == land->type || key == land->mapid; };
    int value = qvData->dicJobTerrain[actor->jobId][land->mapid] * 10;

    const HistoryActor::IntMap raised = actor->isHasEffctFlag(SEID_EFFECT_FLAG::TerrainValue);
    for (const auto& [key, percent] : raised)
        if (key == kAllTerrain || matches(key)) value = std::max(value, percent);
    if (!raised.empty() || actor->effects.terrainSeid == 0) return value;

    const NumberList& effect = qvData->dicSeid.rowOrEmpty(actor->effects.terrainSeid).special_effe;
    if ((effect[0] == kAllTerrain || matches(effect[0])) && effect[1] > value) return actor->effects.terrainEffect;
    return matches(effect[0]) ? value : std::max(value, actor->effects.anyTerrainEffect);
}

/*
 * Fills and opens the skill page of the main view from the current boss record. Two update methods
 * each choose a title, two lists of effect ids and the id to show first, and hand them to
 * fillSkillPop, which does the drawing for both. A tap on a list entry redraws the shared picture,
 * name and text, and a tap on "n8" or "mask" turns "c2" back to the main page.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

// The skill pop-ups: what the boss himself can do, and what the field of his stage does. Both fill one page.

namespace {

constexpr const char* kSkills = "技  能";
constexpr const char* kSpecialSkills = "特  技";
constexpr const char* kMapSkills = "地图技";

std::string pictureOf(const Seid& effect) {
    // The cast wraps a negative number into 0 to 65535: -1 gives "Seid/65535.png".
    return fmt::format("Seid/{}.png", static_cast<uint16_t>(effect.imgid));
}

}  // namespace

void WorldBossNewImpl::updateWujiangSkillPop() {
    if (!bossRecord) return;
    fillSkillPop(kSkills, bossRecord->hero_skill, bossRecord->hero_seid, bossRecord->hero_skill[0]);
}

void WorldBossNewImpl::updateGuankaSkillPop() {
    if (!bossRecord) return;
    const NumberList& map = bossRecord->map_seid;
    // An empty map list, or one that starts with 0, opens on seid[0] instead; {12, 15} opens on
    // 12.
    fillSkillPop(kMapSkills, map, bossRecord->seid, !map.empty() && map[0] != 0 ? map[0] : bossRecord->seid[0]);
}

void WorldBossNewImpl::fillSkillPop(const char* firstTitle, const NumberList& first, const NumberList& second,
                                    int shown) {
    mainView->setPage("c2", kSkillPage);
    ui::Component* pop = part<ui::Component>("n44");
    widgets::require<ui::Object>(pop, "n11")->setText(LL(firstTitle));
    widgets::require<ui::Object>(pop, "n12")->setText(LL(kSpecialSkills));
    ui::Object* picture = widgets::require<ui::Object>(pop, "n5");
    ui::Object* name = widgets::require<ui::Object>(pop, "n10");
    ui::Object* info = widgets::require<ui::Object>(pop, "n7/n0");
    // Captures by value, since the click handlers keep a copy after this function has returned.
    const auto detail = [picture, name, info](const Seid& effect) {
        picture->setIcon(pictureOf(effect));
        name->setText(effect.sename);
        info->setText(effect.Info);
    };
    detail(qvData->dicSeid.rowOrEmpty(shown));
    for (const char* closer : {"n8", "mask"})
        bindSilentClick(widgets::require<ui::Object>(pop, closer), [this] { mainView->setPage("c2", kMainPage); });

    // `reveals` is true for the second list only, whose entries also make the three detail parts
    // visible.
    const auto fill = [&](const char* listName, const NumberList& ids, bool reveals) {
        auto* list = widgets::require<ui::List>(pop, listName);
        list->removeChildrenToPool();
        for (const int id : ids) {
            const Seid effect = qvData->dicSeid.rowOrEmpty(id);
            ui::Object* item = list->addItemFromPool();
            widgets::require<ui::Object>(item, "n3")->setIcon(pictureOf(effect));
            bindSilentClick(item, [detail, effect, reveals, picture, name, info] {
                if (reveals)
                    for (ui::Object* part : {picture, name, info}) part->setVisible(true);
                detail(effect);
            });
        }
    };
    fill("n3", first, false);
    fill("n4", second, true);
}

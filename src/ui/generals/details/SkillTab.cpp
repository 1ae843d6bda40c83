/*
 * Draws the skill tab with up to six rows for each kind, the popup that lists one kind in full,
 * and the tip that explains an entry. Rows are filled from lists that skillKinds builds again on
 * each call. `selectedSkillIndex` links all three: it holds the number of the entry whose tip is
 * open, or -1. The tab and the popup number entries differently, so the number is converted when
 * the popup opens and again when its n5 is clicked.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/HistoryActor.h"
#include "ui/generals/CharactorDetailsView.h"
#include "ui/generals/details/SkillKinds.h"

namespace {

/// A kind's rows on the tab; the popup lists them all.
constexpr int kRowsShown = 6;
// The values are page indices of both tip controllers, so their order must match the pages.
enum TipPage { kNoTip, kSeidTip, kSkillTip };

struct KindParts {
    const char *list, *more, *title;
};
// Indexed by skillKinds::Kind, so the entries must keep the order of that enum. Each holds the
// list, its "more" button and the key of the popup's title.
constexpr KindParts kKindParts[skillKinds::kKinds] = {
    {"n4", "n5", "tianfu"}, {"n21", "n22", "bingzhong"}, {"n26", "n27", "fashu"}, {"n31", "n32", "bianhua"}};

/// What a skill's target is; a kind outside the table keeps the text it had.
constexpr const char* kTargetKeys[] = {"dijun", "wojunhuoyoujun", "tianqi", "kongwei"};

// The cast reads the number as unsigned: an `imgid` of -1 gives 65535.png, not a name with a minus
// sign.
std::string seidPicture(const Seid& seid) {
    return "Seid/" + std::to_string(static_cast<uint16_t>(seid.imgid)) + ".png";
}

}  // namespace

std::vector<const Seid*> CharactorDetailsView::classfySkillTalent() {
    return skillKinds::talents(general());
}

std::vector<Seid> CharactorDetailsView::classfySkillClass() {
    return skillKinds::troopSkills(general());
}

std::vector<const SkillAttr*> CharactorDetailsView::classfySkillMagicAndChange(int kind) {
    return skillKinds::skills(general(), kind);
}

void CharactorDetailsView::updateSkillPanel() {
    ui::Object* panel = child(h.detailsComponent, "n20");
    selectedSkillIndex = -1;
    for (ui::Object* close : {child(h.tipComponent, "n2"), child(h.detailsComponent, "n29"), child(panel, "n33")})
        onClick(close, [this] { closeTip(); });
    c.skillList->setSelectedIndex(0);

    for (int kind = 0; kind < skillKinds::kKinds; ++kind) {
        auto* list = child<ui::List>(panel, kKindParts[kind].list);
        // Rows go back to the pool and are taken out again below, so fillSkillRow may receive one
        // that still has an earlier icon and click.
        list->removeChildrenToPool();
        const int total = entryCount(kind), shown = std::min(total, kRowsShown);
        // The number of a row on the tab is 6 times its kind plus its place: row 3 of kMagic (2)
        // is 15. This keeps the four lists apart in the single `selectedSkillIndex`.
        for (int row = 0; row < shown; ++row) fillSkillRow(list->addItemFromPool(), kind, kind * kRowsShown + row, row);
        ui::Object* more = child(panel, kKindParts[kind].more);
        onClick(more, [this, kind] {
            c.skillList->setSelectedIndex(1);
            refreshSkillListOpen(kind);
        });
        // The button appears from six entries on, so also when exactly six exist and all of them
        // are already on the tab.
        more->setVisible(shown > kRowsShown - 1);
    }
}

void CharactorDetailsView::refreshSkillListOpen(int kind) {
    ui::Object* popup = child(h.detailsComponent, "n21");
    auto* list = child<ui::List>(popup, "n4");
    // The popup counts its entries from 0; the tab counts those of a kind from 6 times the kind.
    selectedSkillIndex -= kRowsShown * kind;
    if (kind >= 0 && kind < skillKinds::kKinds) {
        child(popup, "n2")->setText(LL(kKindParts[kind].title));
        list->removeChildrenToPool();
        const int total = entryCount(kind);
        for (int entry = 0; entry < total; ++entry) fillSkillRow(list->addItemFromPool(), kind, entry, entry);
    }
    onClick(child(popup, "n5"), [this, kind] {
        c.skillList->setSelectedIndex(0);
        // A -1 here means that a tip was closed while the popup was open. It must stay -1, as
        // adding 12 would make it the number of a row.
        if (selectedSkillIndex != -1) selectedSkillIndex += kRowsShown * kind;
    });
}

// `value` is the number that marks the row as selected, while `entry` is its place in the kind's
// list. They differ on the tab and are equal in the popup.
void CharactorDetailsView::fillSkillRow(ui::Object* row, int kind, int value, int entry) {
    // Removed first, because the early return below would otherwise leave a pooled row with its
    // former click.
    row->removeClickListener(this);
    ui::Object* icon = child(row, "n3");
    icon->setIcon("");
    if (kind == skillKinds::kTalents || kind == skillKinds::kTroopSkills) {
        const Seid seid = kind == skillKinds::kTalents ? *classfySkillTalent()[entry] : classfySkillClass()[entry];
        // An effect that fails this test leaves a row with an empty icon and no click, but the row
        // keeps its place.
        const bool shows = seid.display != 0 && (kind == skillKinds::kTroopSkills || seid.seid != 0);
        if (!shows) return;
        icon->setIcon(seidPicture(seid));
        // At the click a talent is looked up by its id and a troop skill by its place in a newly
        // built list, so no reference to the local copy is kept.
        onClick(row, [this, value, id = seid.seid, kind, entry] {
            const Seid now = kind == skillKinds::kTalents ? qvData->dicSeid.rowOrEmpty(id) : classfySkillClass()[entry];
            toggleSeidTip(value, now);
        });
        return;
    }
    const SkillAttr& skill = *classfySkillMagicAndChange(kind)[entry];
    // Picture files count from 1 and `imgid` from 0, so image 0 is 1.png.
    icon->setIcon("Skill/" + std::to_string(skill.imgid + 1) + ".png");
    onClick(row, [this, value, &skill] { toggleSkillTip(value, skill); });
}

void CharactorDetailsView::toggleSeidTip(int value, const Seid& seid) {
    // A second click on the same entry closes its tip. A click on another entry passes this test
    // and puts its own text into the open tip.
    if (selectedSkillIndex == value) {
        c.tip->setSelectedIndex(kNoTip);
        c.detailsTip->setSelectedIndex(kNoTip);
        selectedSkillIndex = -1;
        return;
    }
    c.tip->setSelectedIndex(kSeidTip);
    c.detailsTip->setSelectedIndex(kSeidTip);
    ui::Object* page = child(h.tipComponent, "n1");
    child(page, "n2")->setText(seid.sename);
    child(child(page, "n16"), "n0")->setText(seid.Info);
    child(page, "n1")->setIcon(seidPicture(seid));
    selectedSkillIndex = value;
}

void CharactorDetailsView::toggleSkillTip(int value, const SkillAttr& skill) {
    if (selectedSkillIndex == value) {
        c.tip->setSelectedIndex(kNoTip);
        c.detailsTip->setSelectedIndex(kNoTip);
        selectedSkillIndex = -1;
        return;
    }
    c.tip->setSelectedIndex(kSkillTip);
    c.detailsTip->setSelectedIndex(kSkillTip);
    ui::Object* page = child(h.tipComponent, "n0");
    if (skill.object < std::size(kTargetKeys)) child(page, "n10")->setText(LL(kTargetKeys[skill.object]));
    child(page, "n2")->setText(skill.name);
    child(child(page, "n20"), "n0")->setText(skill.info);
    child(page, "n6")->setText(skill.eff_txt);
    const int percent = general().effects.seid32Value;
    // A percentage of 0 means that the cost is unchanged, not that the skill is free. Otherwise
    // the division drops the remainder: 15 points at 50 percent cost 7.
    const int cost = percent == 0 ? skill.mp_consume : skill.mp_consume * percent / 100;
    child(page, "n8")->setText(std::to_string(cost));
    child(page, "n13")->setIcon("HitArea/" + std::to_string(skill.atkid + 1) + ".png");
    child(page, "n15")->setIcon("EffectArea/" + std::to_string(skill.mpid + 1) + ".png");
    child(page, "n1")->setIcon("Skill/" + std::to_string(skill.imgid + 1) + ".png");
    selectedSkillIndex = value;
}

// Builds the whole list just to count it, by the same functions that fillSkillRow indexes, so each
// place below the count is valid. An unknown kind counts 0.
int CharactorDetailsView::entryCount(int kind) {
    switch (kind) {
        case skillKinds::kTalents: return static_cast<int>(classfySkillTalent().size());
        case skillKinds::kTroopSkills: return static_cast<int>(classfySkillClass().size());
        default: return static_cast<int>(classfySkillMagicAndChange(kind).size());
    }
}

void CharactorDetailsView::closeTip() {
    c.tip->setSelectedIndex(kNoTip);
    // Without this, the next click on the same row would count as the second one and close instead
    // of opening the tip.
    selectedSkillIndex = -1;
}

/*
 * Lists the general's talents, troop skills, strategies and learnt books, and opens a popup for a
 * clicked entry. fillEntries builds both views of a kind: the short row, through fillRow, and the
 * long list, through refreshSkillListOpen. The two number their entries differently, so opening
 * and closing the long list shifts selectedEntry from one numbering to the other. The toggle
 * methods compare it with the clicked entry's number to tell a second click, which closes the
 * popup, from a first.
 */
#include <array>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/ui/Ui.h"
#include "state/HistoryActor.h"
#include "ui/generals/details/SkillKinds.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/skills/TejiViewNew.h"

namespace {

using hub::child;

enum PopupPage { kNoPopup, kSeidPopup, kSkillPopup };
enum LeftPage { kBooksAsUsual, kBooksAsked };
/// Pages of the right panel's own controller.
enum InfoPage { kRows, kLongList };
/// A row shows this many entries; the row of books gives one place to its add button.
constexpr int kRowLength = 6;
constexpr const char* kAddButton = "btn_jiNengAdd";
/// The reset items of the two editions of the reset button (xi te ji).
constexpr int kResetItem = 185, kSecondResetItem = 7486;

// Any setting but 2 gives the first item, 0 too, for which showResetButton hides the button.
int resetItem() {
    return modConst->NEW_XITEJI == 2 ? kSecondResetItem : kResetItem;
}

struct ClassParts {
    const char* list;
    const char* more;
    const char* title;
};
// Indexed by SkillClass, so the order must stay that of the enum: kTalent, kTroop, kMagic, kBooks.
constexpr std::array<ClassParts, 4> kParts{{
    {"tianfulist", "tianfubtn", "tianfu"},
    {"bingzhonglist", "bingzhongbtn", "bingzhong"},
    {"fashulist", "fashubtn", "fashu"},
    {"tejishulist", "tejishubtn", "tejishu"},
}};

// The whom of a strategy, by its "object".
constexpr std::array kTargetKeys{"dijun", "wojunhuoyoujun", "tianqi", "kongwei"};

// A talent or book that fails this still takes a place in its list, with no picture and no click.
bool isListable(const Seid& seid) {
    return seid.seid != 0 && seid.display != 0;
}

std::string seidPicture(const Seid& seid) {
    return "Seid/" + std::to_string(seid.imgid) + ".png";
}

}  // namespace

std::vector<const Seid*> TejiViewNew::classfySkillTalent() const {
    return actor ? skillKinds::talents(*actor, skillKinds::Books::Apart) : std::vector<const Seid*>{};
}

std::vector<Seid> TejiViewNew::classfySkillClass() const {
    return actor ? skillKinds::troopSkills(*actor) : std::vector<Seid>{};
}

std::vector<const SkillAttr*> TejiViewNew::classfySkillMagicAndChange(int kind) const {
    if (!actor || (kind != skillKinds::kMagic && kind != skillKinds::kChanges)) return {};
    return skillKinds::skills(*actor, kind, skillKinds::Replacements::Ignored);
}

std::vector<const Seid*> TejiViewNew::classfySiedItem() const {
    return actor ? skillKinds::books(*actor) : std::vector<const Seid*>{};
}

void TejiViewNew::loadRightPanel() {
    infoView = child<ui::Component>(view, "view_info");
    for (const ClassParts& parts : kParts) child(infoView, parts.list);
    // Fetched before showResetButton, which sets its visibility.
    washButton = child(view, "n17");
    showResetButton();
    onClick(washButton, [this] {
        playClickSound();
        select(resetItem());
    });
    updateSkillPanel();
    view->setPage("c1", 0);
    view->setPage("c3", kNoPopup);
}

// The reset item lies outside a small item table: without its record the button stays hidden.
void TejiViewNew::showResetButton() {
    const GoodAttr* item = qvData->dicItem.find(resetItem());
    washButton->setVisible(modConst->NEW_XITEJI != 0 && item && item->ueid == ItemKind::SpecialSkillReset);
}

void TejiViewNew::loadSkillInfoPanel() {
    ui::Object* popup = child(view, "n14");
    for (const char* part : {"n1", "n2", "n6", "n8", "n10", "n13", "n15"}) child(popup, part);
    child(child(popup, "n20"), "n0");
}

void TejiViewNew::loadSeidInfoPanel() {
    ui::Object* popup = child(view, "n13");
    for (const char* part : {"n1", "n2"}) child(popup, part);
    child(child(popup, "n16"), "n0");
}

void TejiViewNew::updateSkillPanel() {
    // The rows are built anew and a number may now stand for another entry, so no selection is
    // carried over.
    selectedEntry = -1;
    for (const SkillClass kind : {kTalent, kTroop, kMagic, kBooks}) fillRow(kind);
}

void TejiViewNew::fillRow(SkillClass kind) {
    const ClassParts& parts = kParts[kind];
    auto* list = child<ui::List>(infoView, parts.list);
    const int first = kind == kBooks ? 1 : 0;
    // Numbers run through the four rows, six to a row: talents have 0 to 5, strategies 12 to 17.
    // The books' places start at 1 behind the add button, so at most five are shown, numbered 19
    // to 23.
    const int shown =
        fillEntries(kind, list, kRowLength - first, [kind](int position) { return kind * kRowLength + position; });
    ui::Object* more = child(infoView, parts.more);
    onClick(more, [this, kind] { refreshSkillListOpen(kind); });
    // Shown once the row is full, which exactly six entries already make it, or five books with
    // the add button.
    more->setVisible(first + shown == kRowLength);
}

// Every entry takes an item of the list's pool, also one that cannot be shown, which stays empty.
int TejiViewNew::fillEntries(SkillClass kind, ui::List* list, int most, const std::function<int(int)>& numbered) {
    // The add button is made anew each time and never joins the pool.
    if (ui::Object* old = list->getChild<ui::Object>(kAddButton)) old->removeFromParent();
    list->removeChildrenToPool();
    const int first = kind == kBooks ? 1 : 0;
    if (kind == kBooks) {
        auto* add = ui::createObject("CommonUI", kAddButton);
        if (!add) throw std::runtime_error("CommonUI has no btn_jiNengAdd");
        add->setName(kAddButton);
        list->addChildAt(add, 0);
        onClick(add, [this] { onAddSkillClick(); });
    }
    // The click handler keeps the pointer after the vector of entries is gone, so the records must
    // outlive the list item.
    const auto addSeid = [&](const Seid* seid, int index) {
        ui::Object* item = list->addItemFromPool();
        ui::Object* loader = child(item, "n3");
        // A pooled item may bring the picture and the click of an earlier entry; both go before
        // the check below, which can leave the item empty.
        loader->setIcon("");
        item->removeClickListener(this);
        if (!isListable(*seid)) return;
        loader->setIcon(seidPicture(*seid));
        const int number = numbered(first + index);
        onClick(item, [this, seid, number] { toggleSeid(*seid, number); });
    };

    int count = 0;
    switch (kind) {
        case kTalent:
        case kBooks: {
            const std::vector<const Seid*> entries = kind == kTalent ? classfySkillTalent() : classfySiedItem();
            for (; count < std::ssize(entries) && count < most; ++count) addSeid(entries[count], count);
            break;
        }
        case kTroop: {
            // The copies live as long as the row: the handlers keep them.
            auto copies = std::make_shared<std::vector<Seid>>(classfySkillClass());
            for (; count < std::ssize(*copies) && count < most; ++count) {
                ui::Object* item = list->addItemFromPool();
                ui::Object* loader = child(item, "n3");
                loader->setIcon("");
                item->removeClickListener(this);
                // A reference into the shared vector; the handler below must capture copies along
                // with it, or it would outlive the skills.
                const Seid& seid = (*copies)[count];
                if (seid.display == 0) continue;
                loader->setIcon(seidPicture(seid));
                const int number = numbered(count);
                onClick(item, [this, copies, &seid, number] { toggleSeid(seid, number); });
            }
            break;
        }
        case kMagic: {
            const std::vector<const SkillAttr*> skills = classfySkillMagicAndChange(skillKinds::kMagic);
            for (; count < std::ssize(skills) && count < most; ++count) {
                const SkillAttr* skill = skills[count];
                ui::Object* item = list->addItemFromPool();
                // Skill pictures are numbered from 1 and imgid from 0: imgid 0 shows Skill/1.png.
                // The Seid pictures take imgid as it is.
                child(item, "n3")->setIcon("Skill/" + std::to_string(skill->imgid + 1) + ".png");
                const int number = numbered(count);
                onClick(item, [this, skill, number] { toggleSkill(*skill, number); });
            }
            break;
        }
    }
    return count;
}

void TejiViewNew::refreshSkillListOpen(int kind) {
    // The kind indexes kParts below, so a number outside the enum ends here.
    if (kind < kTalent || kind > kBooks) return;
    washButton->setVisible(false);
    infoView->setPage("open", kLongList);
    // The long list numbers by position alone, so the row's share is taken off: strategy 14
    // becomes 2. With nothing selected, -1 becomes -13 for the strategies, and the close brings it
    // back to -1.
    selectedEntry -= kRowLength * kind;
    child(infoView, "jineng")->setText(LL(kParts[kind].title));
    auto* list = child<ui::List>(infoView, "jinenglist");
    fillEntries(static_cast<SkillClass>(kind), list, INT32_MAX, [](int position) { return position; });
    onClick(child(infoView, "jinengbtn"), [this, kind] { onSkillListCloseClick(kind); });
}

void TejiViewNew::onSkillListCloseClick(int kind) {
    // A popup closed by a second click in the long list has left -1, which must not be shifted.
    // Otherwise the row's share comes back: 2 becomes 14 for the strategies.
    if (selectedEntry != -1) selectedEntry += kRowLength * kind;
    infoView->setPage("open", kRows);
    // Not simply made visible: the button's own conditions decide again.
    showResetButton();
}

void TejiViewNew::onAddSkillClick() {
    view->setPage("c1", kBooksAsked);
}

void TejiViewNew::toggleSeid(const Seid& seid, int number) {
    if (selectedEntry == number) {
        view->setPage("c3", kNoPopup);
        selectedEntry = -1;
        return;
    }
    view->setPage("c3", kSeidPopup);
    ui::Object* popup = child(view, "n13");
    child(popup, "n2")->setText(seid.sename);
    child(child(popup, "n16"), "n0")->setText(seid.Info);
    child(popup, "n1")->setIcon(seidPicture(seid));
    selectedEntry = number;
}

void TejiViewNew::toggleSkill(const SkillAttr& skill, int number) {
    if (selectedEntry == number) {
        view->setPage("c3", kNoPopup);
        selectedEntry = -1;
        return;
    }
    view->setPage("c3", kSkillPopup);
    ui::Object* popup = child(view, "n14");
    // Just 0 to 3 have a key; the check keeps the index inside the array.
    if (skill.object < kTargetKeys.size()) child(popup, "n10")->setText(LL(kTargetKeys[skill.object]));
    child(popup, "n2")->setText(skill.name);
    child(child(popup, "n20"), "n0")->setText(skill.info);
    child(popup, "n6")->setText(skill.eff_txt);
    const int percent = actor ? actor->effects.seid32Value : 0;
    // The percentage scales the cost, and 0 means no change. Integer division drops the rest: a
    // cost of 15 at 50 percent shows 7.
    const int mp = percent != 0 ? skill.mp_consume * percent / 100 : skill.mp_consume;
    child(popup, "n8")->setText(std::to_string(mp));
    child(popup, "n13")->setIcon("HitArea/" + std::to_string(skill.atkid + 1) + ".png");
    child(popup, "n15")->setIcon("EffectArea/" + std::to_string(skill.mpid + 1) + ".png");
    child(popup, "n1")->setIcon("Skill/" + std::to_string(skill.imgid + 1) + ".png");
    selectedEntry = number;
}

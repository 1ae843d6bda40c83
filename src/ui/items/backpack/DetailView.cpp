/*
 * Fills the detail panel of a backpack page from a record of equipment, a consumable or a curio.
 * `loadDetailView` looks up the parts once and keeps bare pointers to them, so it has to run
 * before either setter and the panel has to outlive their use. Every part may be null, and each
 * use checks for that.
 */
#include "ui/items/backpack/DetailView.h"

#include <fmt/format.h>

#include "data/ModConst.h"
#include "ui/items/backpack/CuriosData.h"
#include "ui/items/backpack/GoodData.h"

namespace {

/// The heights of the attribute block's ground without the battle-value row and with it.
constexpr float kAttributesHeight = 292, kAttributesWithKmzHeight = 350;

// Null for a null parent, a missing name or a part of another type. Lookups can therefore be
// chained: without "n3" the icon and the amount label both come out null.
template <class T = ui::Object>
T* child(const ui::Object* parent, std::string_view name) {
    return parent ? dynamic_cast<T*>(parent->getChild(name)) : nullptr;
}

ui::Object* description(const ui::Component* block) {
    return child(child(block, "view_text"), "text_miaoShu");
}

void write(ui::Object* label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void DetailView::loadDetailView(ui::Component* component) {
    root = component;
    iconButton = child<ui::Component>(root, "n3");
    expImage = child(root, "n4");
    if (iconButton) iconButton->setTouchable(false);
    iconLoader = child<ui::Loader>(iconButton, "n1");
    sectionList = child<ui::List>(root, "n6");
    amountLabel = child(iconButton, "n3");
    nameLabel = child(root, "n2");
    expLabel = child(root, "n5");
    attrBlock = child<ui::Component>(root, "n11");
    infoBlock = child<ui::Component>(root, "n12");
    troopBlock = child<ui::Component>(root, "n13");
    troopHeading = child(root, "text_buDui");
    effectCaption = child(attrBlock, "n1");
    effectValue = child(attrBlock, "n2");
    kindLabel = child(attrBlock, "n4");
    seidLabel = description(attrBlock);
    infoLabel = description(infoBlock);
    troopLabel = description(troopBlock);
    kmzLabel = child(attrBlock, "n12");

    // The battle-value row is switched for the whole panel here, not per item; the ground grows
    // from 292 to 350 to make room for it.
    const bool kmz = modConst->OPEN_KMZ == 1;
    for (ui::Object* part : {kmzLabel, child(attrBlock, "n11")})
        if (part) part->setVisible(kmz);
    if (ui::Object* ground = child(attrBlock, "n0"))
        ground->setHeight(kmz ? kAttributesWithKmzHeight : kAttributesHeight);
}

void DetailView::setDetailView(const GoodData& data) {
    if (iconLoader) iconLoader->setURL(data.iconPath);
    write(amountLabel, data.amountText);
    write(nameLabel, data.name);
    if (expLabel) {
        // One text is enough to show the row: "30" and "100" give "30/100", and "30" alone gives
        // "30/".
        const bool shown = !data.expText.empty() || !data.nextExpText.empty();
        expLabel->setVisible(shown);
        if (expImage) expImage->setVisible(shown);
        if (shown) expLabel->setText(data.expText + "/" + data.nextExpText);
    }
    write(effectCaption, data.effectLabel);
    write(effectValue, data.effectText);
    write(kindLabel, data.kindText);
    write(seidLabel, data.seidText);
    write(infoLabel, data.infoText);
    write(troopLabel, data.troopText);
    // A supply that no troop wears has no troops to name, and no heading over none.
    for (ui::Object* troops : {troopHeading, static_cast<ui::Object*>(troopBlock)})
        if (troops) troops->setVisible(!data.troopText.empty());
    if (root) root->setVisible(true);
    // -1 stands for no battle value and gives "--"; 25 gives "+25" and 0 gives "+0".
    write(kmzLabel, data.kmzValue == -1 ? "--" : fmt::format("+{}", data.kmzValue));
}

// Writes only what a curio has. The attribute and troop labels keep their last texts until
// `setDetailView` writes them again.
void DetailView::setCuriosDetailView(const CuriosData& data) {
    if (iconLoader) iconLoader->setURL(data.iconPath);
    write(amountLabel, data.countText);
    write(nameLabel, data.name);
    if (expLabel) expLabel->setVisible(false);
    write(infoLabel, data.infoText);
    if (sectionList) {
        sectionList->setSelectedIndex(1);
        sectionList->setVisible(false);
    }
}

#pragma once

class HistoryActor;
struct HeroSkin;

/// The skins (pi fu) of the skin table as the hub's and the training screen's skin pages see them, and the change of
/// one general's skin. A general keeps one skin-change record, which the saves keep and the battle draws him by.
namespace skins {

/// A skin needs no item, or its item is held: as a consumable, or as a piece whose id's low bits are the item.
bool isOwned(const HeroSkin& skin);
/// A general entitled to an exclusive skin, or any general of the army for a generic one, shows its look.
bool isInUse(const HeroSkin& skin);
/// Stores both marks on the row, as the skin pages read them, and tells whether the skin may be put on now.
bool refreshMarks(HeroSkin& skin);

/// The row of the skin that the general's record shows, or null for his own look.
const HeroSkin* wornSkin(const HistoryActor& general);
/// Puts the skin on: the record, the battle images, the effects and the list of owned skins follow.
void wear(HistoryActor& general, const HeroSkin& skin);

}  // namespace skins

/*
 * Lays out the small records of a save, each as one fixed sequence of fields used for both reading
 * and writing. Two of them translate ids after a read, and only if the archive asks for it. The
 * instantiations at the end must follow the templates, as they produce the code that other sources
 * link to.
 */
#include "state/save/SmallRecords.h"

#include "battle/MapElem.h"
#include "state/save/AssetIds.h"
#include "state/save/SaveArchive.h"

DSaveMapElem::DSaveMapElem(const MapElem& elem)
    : x(elem.x),
      y(elem.y),
      kind(elem.kind),
      param1(elem.land),
      param2(elem.countdown),
      param3(elem.restoreLand),
      param4(elem.restoreKind) {}

template <class Archive>
void DSaveMapElem::fields(Archive& ar) {
    ar(x, y, kind, param1);
    // In a save before 1072 these three are not read and stay at -1.
    ar.since(1072, param2, param3, param4);
}

template <class Archive>
void DSaveFogElem::fields(Archive& ar) {
    ar(x, y, kind);
}

template <class Archive>
void DSaveSkinChangeGood::fields(Archive& ar) {
    ar(skingood, givegood);
    if constexpr (Archive::kReading) {
        if (!ar.convertsIds()) return;
        skingood = AssetIds::item(skingood);
        givegood = AssetIds::item(givegood);
    }
}

template <class Archive>
void DSaveActorChangeSkinInfo::fields(Archive& ar) {
    ar(actor_id, skindata_first, skindata_last);
    ar.since(SaveVersion::SkinItem, itemid);
    if constexpr (Archive::kReading) {
        if (!ar.convertsIds()) return;
        // Before SkinItem the body has no item id, so -1 is passed in place of the field's initial
        // value. The lookup's third result then fills itemid even for such a save.
        auto skin = qvData->dealAssetSkinMap(DealGoodId, skindata_first, skindata_last,
                                             ar.version() >= SaveVersion::SkinItem ? itemid : -1);
        skindata_first = skin[0];
        skindata_last = skin[1];
        itemid = skin[2];
    }
}

template <class Archive>
void DSaveActorSkillUsedList::fields(Archive& ar) {
    ar(actorId, skillId, usedCount);
}

template <class Archive>
void DSaveGkState::fields(Archive& ar) {
    ar(gkid, openState);
}

template <class Archive>
void DSaveActorIDValueMap::fields(Archive& ar) {
    ar(actorId, value, seidId, param);
}

template <class Archive>
void DSaveHistoricalInfo::fields(Archive& ar) {
    ar(infoId);
    ar.counted(flags);
}

void DSaveHistoricalInfo::copyFrom(const HistoricalInfo& info) {
    infoId = info.infoId;
    flags.assign(info.text.begin(), info.text.end());
    // The terminator is part of the stored count: a text of 5 characters is written as a count of
    // 6 and 6 bytes.
    flags.push_back('\0');
}

void DSaveHistoricalInfo::copyTo(HistoricalInfo* info) const {
    info->infoId = infoId;
    // Stops at the first terminator, or takes all the characters if there is none, so an empty
    // list gives an empty text.
    info->text.assign(flags.begin(), std::find(flags.begin(), flags.end(), '\0'));
}

INSTANTIATE_SAVE_RECORD(DSaveMapElem);
INSTANTIATE_SAVE_RECORD(DSaveFogElem);
INSTANTIATE_SAVE_RECORD(DSaveSkinChangeGood);
INSTANTIATE_SAVE_RECORD(DSaveActorChangeSkinInfo);
INSTANTIATE_SAVE_RECORD(DSaveActorSkillUsedList);
INSTANTIATE_SAVE_RECORD(DSaveGkState);
INSTANTIATE_SAVE_RECORD(DSaveActorIDValueMap);
INSTANTIATE_SAVE_RECORD(DSaveHistoricalInfo);

/*
 * Moves one item between the running game, a plain record and the bytes of a save. One template
 * walks the layout for both directions, so the order of its calls is the order of the bytes, and
 * only a read goes on to translate ids once the fields are in. On the game's side, copyFrom
 * gathers an item into the record and copyTo hands it back, sharing one helper for the members
 * whose names match.
 */
#include "state/save/DSaveHistoryGood.h"

#include "state/HistoryGood.h"
#include "state/save/AssetIds.h"
#include "state/save/SaveArchive.h"

namespace {

constexpr int16_t kNoItemByte = 255;
// Versions of the save format from which a record holds these fields.
constexpr int kWithCustomLooks = 1081;
constexpr int kWithInlays = 1090;

/// The members that the item and its record both hold in the clear.
template <class From, class To>
void copyPlainFields(const From& from, To& to) {
    to.hasCustomName = from.hasCustomName;
    to.hasCustomImage = from.hasCustomImage;
    to.hasCustomColor = from.hasCustomColor;
    to.extraFlag = from.extraFlag;
    to.customName = from.customName.substr(0, HistoryGood::kCustomNameBytes);
    to.imageGoodIndex = from.imageGoodIndex;
    to.R = from.R;
    to.G = from.G;
    to.B = from.B;
    to.extraValue = from.extraValue;
    to.specialId = from.specialId;
    to.accessory1 = from.accessory1;
    to.accessory2 = from.accessory2;
    to.accessory3 = from.accessory3;
    to.accessory4 = from.accessory4;
}

/// Unlike the other texts of a save, an item's name has no count.
template <class Archive>
void bareText(Archive& ar, std::string& text) {
    std::array<char, HistoryGood::kCustomNameBytes> bytes{};
    // When writing, the zeros behind a short name fill up the field. A name of the full width has
    // no terminator, so the search below reaches the end of the array and keeps all of it.
    text.copy(bytes.data(), bytes.size());
    ar(bytes);
    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

}  // namespace

template <class Archive>
void DSaveHistoryGood::fields(Archive& ar) {
    // The writer's version is 1144, which makes these three false, false and true: it stores a
    // 16-bit id and every field below.
    const bool byteId = ar.version() < SaveVersion::WideItemIds;
    const bool basicOnly = SaveVersion::isPavrudLayout(ar.version());
    const bool hasInlays = ar.version() >= kWithInlays;

    if (byteId)
        ar.template as<uint8_t>(good_id);
    else
        ar(good_id);
    ar(level, exp, power, special_power);
    if (!basicOnly) {
        ar.since(1080, RLSeids, RLTimes);
        if (ar.version() >= kWithCustomLooks) {
            ar(hasCustomName, hasCustomImage, hasCustomColor, extraFlag);
            bareText(ar, customName);
            ar(imageGoodIndex, R, G, B, extraValue);
        }
        ar.since(1083, specialId);
        if (hasInlays) ar(accessory1, accessory2, accessory3, accessory4);
    }

    if constexpr (Archive::kReading) {
        // One unsigned byte cannot hold -1, so 255 stood for it. This test comes first to keep the
        // marker out of the id lookup.
        if (byteId && good_id == kNoItemByte) {
            good_id = -1;
        } else if (ar.convertsIds()) {
            good_id = AssetIds::item(static_cast<uint16_t>(good_id));
            AssetIds::convertHeldSeids(RLSeids);
            // An inlay holds its item id plus one: 8 looks up item 7, and the result is raised by
            // one again.
            if (hasInlays)
                for (int16_t* inlay : {&accessory1, &accessory2, &accessory3, &accessory4})
                    *inlay = AssetIds::item(*inlay - 1) + 1;
        }
    }
}

INSTANTIATE_SAVE_RECORD(DSaveHistoryGood);

void DSaveHistoryGood::copyFrom(const HistoryGood& good) {
    good_id = good.GetGoodID();
    level = good.GetGoodLevel();
    exp = good.GetGoodExp();
    power = good.GetGoodPower();
    special_power = good.GetGoodSpecialPower();
    RLSeids = good.getRLSeids();
    RLTimes = good.getRLTimes();
    copyPlainFields(good, *this);
}

void DSaveHistoryGood::copyTo(HistoryGood* good) const {
    // A negative number would tell a setter to keep the old value, so each is set as a change from 0.
    const auto restore = [good](void (HistoryGood::*set)(int, int), int value) {
        (good->*set)(0, 0);
        (good->*set)(-1, value);
    };
    good->SetGoodID(good_id);
    // A level of -3 goes in as (0, 0), which clears the old one, then (-1, -3), which keeps that 0
    // and adds -3.
    restore(&HistoryGood::SetGoodLevel, level);
    restore(&HistoryGood::SetGoodExp, exp);
    restore(&HistoryGood::SetGoodPower, power);
    restore(&HistoryGood::SetGoodSpecialPower, special_power);
    good->setRLSeids(RLSeids);
    good->setRLTimes(RLTimes);
    copyPlainFields(*this, *good);
}

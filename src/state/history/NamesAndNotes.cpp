/*
 * Keeps custom actor names and historical notes, and picks picture paths and bust positions for
 * the screens. Names and notes sit in lists that one helper searches from the front, giving an
 * index or -1. A new name goes to the history's own record and to the hero table, and is then
 * saved at once. Notes change only in memory here, and a script variable decides whether a text is
 * added or edits an older note.
 */
#include <algorithm>

#include "app/Chess.h"
#include "core/CutText.h"
#include "core/ImagePaths.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/GoldId.h"
#include "graphics/DBufferGraphics.h"
#include "scenes/SceneSkipperController.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

// Modes 1 to 4 add a note, and the mode is stored with it as the number of its list.
constexpr int kNoteLists = 4;
constexpr int kEditNote = 255;
constexpr size_t kNoteKeyDigits = 5;

/// A reward's picture is chosen as the pictures' own lookups choose, the round id before the avatars as an avatar.
constexpr int kFirstSpecialItem = GoldId::kSpecialItems.first, kFirstAvatar = GoldId::kAvatars.first - 1,
              kFirstShowcasePicture = GoldId::kScenes.first;

// `field` may be a member pointer or a lambda, since it is used as a projection. With duplicates
// the first entry wins.
template <class List, class Value, class Field>
int indexOf(const List& list, const Value& value, Field field) {
    const auto found = std::ranges::find(list, value, field);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

/// A note is named by the number that it starts with. The number alone removes it.
void editNote(std::vector<HistoricalInfo>& notes, const std::string& text) {
    // The first character belongs to the key whatever it is, and at most five digits after it join
    // in. "12abc" gives "12".
    const std::string key = text.substr(0, std::min(text.find_first_not_of("0123456789", 1), 1 + kNoteKeyDigits));
    const int index = indexOf(notes, StringToInt(key), [](const HistoricalInfo& note) {
        return StringToInt(note.text.substr(0, kNoteKeyDigits));
    });
    // An edit never adds a note: a number that no note carries changes nothing.
    if (index < 0) return;
    if (text == key)
        notes.erase(notes.begin() + index);
    else
        notes[index].text = text;
}

}  // namespace

int History::FindCustomName(int actorNumber) const {
    return indexOf(custom_names, actorNumber, &CustomName::actor_id);
}

// Gives the index of the actor's record. An empty name leaves an existing record as it is, but
// still creates one with only the id when there is none.
int History::AddCustomName(const std::string& name, int actorNumber, const std::string& firstName,
                           const std::string& lastName) {
    int index = FindCustomName(actorNumber);
    if (index >= 0 && name.empty()) return index;

    // The arguments may be the very texts that are replaced here.
    CustomName record;
    record.actor_id = actorNumber;
    if (!name.empty()) {
        record.name = cutText(name, ActorAttr::kMaxNameBytes);
        record.firstName = cutText(firstName, ActorAttr::kMaxNameBytes);
        record.lastName = cutText(lastName, ActorAttr::kMaxNameBytes);
        // Actor numbers count from 1 and hero rows from 0, so actor 5 renames row 4. Without such
        // a row the record is still kept.
        if (ActorAttr* row = qvData->dicHero.find(actorNumber - 1)) {
            row->name = record.name;
            row->firstName = cutText(record.firstName, ActorAttr::kMaxNamePartBytes);
            row->lastName = cutText(record.lastName, ActorAttr::kMaxNamePartBytes);
        }
    }
    if (index < 0) {
        index = std::ssize(custom_names);
        custom_names.emplace_back();
    }
    custom_names[index] = std::move(record);
    qvData->saveCustomName();
    return index;
}

// A text of one byte or less is not added, and a mode outside 1 to 4 and 255 does nothing.
void History::setHistoricalInfo(const std::string& text) {
    const int mode = var(Var::HistoricalNoteMode);
    if (mode == kEditNote)
        editNote(historical_infos, text);
    else if (mode >= 1 && mode <= kNoteLists && text.size() > 1)
        historical_infos.push_back({mode, text});
}

int History::FindHistoricalInfo(const std::string& text) const {
    return indexOf(historical_infos, text, &HistoricalInfo::text);
}

// Only lower bounds are tested, so the highest must come first. Otherwise a scene id would already
// pass as an avatar.
std::string History::getItemImageString(int rewardId) const {
    if (rewardId >= kFirstShowcasePicture) return getGameKanbanImageString(rewardId);
    if (rewardId >= kFirstAvatar) return getGameHeadImageString(rewardId);
    return rewardId >= kFirstSpecialItem ? getSpecailImageString(rewardId) : getGoldMallImageString(rewardId);
}

// The leading :: reaches the free function. Without it the method would call itself without end.
std::string History::getGameKanbanImageString(int rewardId) const {
    return ::getGameKanbanImageString(rewardId);
}
std::string History::getGameHeadImageString(int rewardId) const {
    return ::getGameHeadImageString(rewardId);
}
std::string History::getSpecailImageString(int rewardId) const {
    return ::getSpecailImageString(rewardId);
}
std::string History::getGoldMallImageString(int rewardId) const {
    return ::getGoldMallImageString(rewardId);
}

// `which` 1 asks for x and 2 for y, and other values give 0. The table counts faces from 1, so
// faceId 7 matches the row with face_id 8. An unknown actor matches no row and gets the defaults.
int History::getBustHImg(int actorId, int which) const {
    constexpr int kDefaultX = 120, kDefaultY = 88;
    const HistoryActor* general = actor(actorId);
    const BustHImg* place = qvData->dicHImg.findIf(
        [general](const BustHImg& row) { return general && row.face_id == general->faceId + 1; });
    if (which == 1) return place ? place->x : kDefaultX;
    if (which == 2) return place ? place->y : kDefaultY;
    return 0;
}

bool History::getSceneSkipping() const {
    return SceneSkipperController::getInstance()->getSkipping();
}

void History::resetLogoScreenBuf() {
    if (!funConst->OpenSkeletalAnimation) return;
    if (DBufferGraphics* graphics = Chess::getInstance()->getGraphics()) graphics->resetBuffer();
}

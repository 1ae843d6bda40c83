/*
 * Lists what an account owns of two kinds of goods at a time, avatars with frames or scenes with
 * companions, and lets it choose which are in use. The kind constants hold what differs between
 * them, so the same functions serve both pairs. Ownership is read from the account's special goods
 * and the choice from one number record per kind. Listing, changing and adding all answer through
 * describe, so a successful change returns the state after it.
 */
#include <set>

#include "data/codes/GoldId.h"

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

/// Avatars, frames, showcase scenes or showcase characters. Every account owns the first; the others are special
/// goods. The nth has picture n.
struct Kind {
    const char* listKey;
    // Serves three times: as the request's field in change, as the id's key in each listed row,
    // and as the key under "rs".
    const char* idKey;
    /// The record of the one in use.
    const Record* record;
    const char* title;
    GoldId::Range ids;
};

constexpr Kind kAvatars{"avatars", "avatar_id", &kAvatarId, "Avatar", GoldId::dealt(GoldId::kAvatars)};
constexpr Kind kFrames{"avatarFrames", "avatar_frame_id", &kAvatarFrameId, "Frame", GoldId::dealt(GoldId::kFrames)};
constexpr Kind kScenes{"boards", "board_id", &kShownScene, "Scene", GoldId::dealt(GoldId::kScenes)};
constexpr Kind kCharacters{"boardMans", "board_man_id", &kShownCompanion, "Companion",
                           GoldId::dealt(GoldId::kCharacters)};

Json ownedOf(const Account& account, const Kind& kind) {
    // Starting with the first id lets an account without special goods still own one of the kind.
    // The set drops a duplicate if the first is also held, and keeps the rows in ascending order.
    std::set<int> ids{kind.ids.first};
    const Json& held = specialGoodsOf(account);
    for (const auto& [key, count] : held.items())
        if (const int id = std::stoi(key); kind.ids.contains(id)) ids.insert(id);

    Json owned = Json::array();
    for (const int id : ids) {
        // The third id of the avatars gives img_id 3, bgimg_id "3_1" and the name "Avatar 3".
        const std::string number = std::to_string(id - kind.ids.first + 1);
        owned.push_back({{kind.idKey, id},
                         {"img_id", id - kind.ids.first + 1},
                         {"bgimg_id", number + "_1"},
                         {"imgType", 1},
                         {"name", kind.title + (" " + number)},
                         {"info", ""}});
    }
    return owned;
}

/// What is owned of the two kinds, and under "rs" what is in use.
Json describe(const Account& account, const Kind& one, const Kind& other) {
    Json message;
    for (const Kind& kind : {one, other}) {
        message[kind.listKey] = ownedOf(account, kind);
        message["rs"][kind.idKey] = numberRecordOf(account, *kind.record, kind.ids.first);
    }
    return accepted({{"message", message}});
}

/// An id of 0 keeps what is in use.
Reply change(Call& call, const Kind& one, const Kind& other) {
    Account account = checkedPlayer(call);
    // Both ids are checked before either is written, so an owned avatar sent with a frame that is
    // not owned changes neither. The check goes through ownedOf, not the special goods, because
    // the first id may have no entry there.
    for (const Kind& kind : {one, other})
        if (const int64_t id = call.number(kind.idKey);
            id != 0 && findRow(ownedOf(account, kind), kind.idKey, id).is_null())
            return declined("You don't own that.");
    for (const Kind& kind : {one, other})
        if (const int64_t id = call.number(kind.idKey); id != 0) setNumberRecord(account, *kind.record, id);
    return describe(account, one, other);
}

Reply addToShowcase(Call& call, const Kind& kind) {
    Account account = checkedPlayer(call);
    const int64_t id = call.number("id");
    if (!kind.ids.contains(static_cast<int>(id))) return declined("There is no such thing.");
    // Added only at a count of 0, so a repeated request leaves the count alone and gets the same
    // lists. Adding does not put the thing in use; that takes change.
    if (specialGoodsOf(account, static_cast<int>(id)) == 0) addSpecialGoods(account, static_cast<int>(id), 1);
    return describe(account, kScenes, kCharacters);
}

}  // namespace

void addAppearance(Routes& routes) {
    for (const char* path : {"/avatar/listAvatar", "/avatar/listAvatarFrame", "/avatar/get"})
        routes.add(RouteKind::GamesOwn, path,
                   [](Call& call) { return describe(checkedPlayer(call), kAvatars, kFrames); });
    routes.add(RouteKind::Players, "/avatar/changeAvatar", [](Call& call) { return change(call, kAvatars, kFrames); });
    routes.add(RouteKind::GamesOwn, "/board/get",
               [](Call& call) { return describe(checkedPlayer(call), kScenes, kCharacters); });
    routes.add(RouteKind::Players, "/board/changeBoard", [](Call& call) { return change(call, kScenes, kCharacters); });
    routes.add(RouteKind::Players, "/board/addboard", [](Call& call) { return addToShowcase(call, kScenes); });
    routes.add(RouteKind::Players, "/board/addboardman", [](Call& call) { return addToShowcase(call, kCharacters); });
}

}  // namespace service

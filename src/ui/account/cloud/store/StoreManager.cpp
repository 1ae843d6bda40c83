#include "ui/account/cloud/StoreManager.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/KeptList.h"
#include "net/LoginRefusal.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "state/History.h"
#include "state/save/CheckedSave.h"
#include "state/save/CloudCopy.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "ui/account/cloud/CloudForm.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/account/saves/GameLoader.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/common/GlobalPrompt.h"

namespace {

using Token = CloudForm::Token;

constexpr int64_t kMillisPerSecond = 1000;
/// The numbered slots have cloud copies; the automatic save goes up only after a battle, and never waits.
constexpr int kLastCopiedSlot = SaveSlot::Auto - 1;
constexpr const char* kWaitingSlots = "cloud_saves_waiting";
/// The saves that these settings have heard of, a slot's with the digest of its copy ("1:ab12... 3:cd34..."): those
/// whose copies went or waited from here, and those found again from the cloud's records. The list's word holds for
/// these alone.
constexpr const char* kHeardSaves = "cloud_saves_heard";
/// What settings that never kept the list read in its place, which no list reads as.
constexpr const char* kNeverKept = "-";
constexpr const char* kUploadTag = "uploadSaveFile";
constexpr const char* kPermissionTag = "getSaveCloudPermission";
constexpr const char* kRecordsTag = "getCloud";

/// Whether the player has heard that the permission, which the game asks for on its own, could not be had, since the
/// service last answered it: the start and each login ask again, and would say it again each time.
bool permissionFailureTold = false;

/// The permission is asked for on its own, at the start and after a login, with no screen waiting on it: an exchange
/// that failed is told in passing and once, that there is no network connection where nothing answered, else in the
/// network's words or the service's; a page or JSON that came as a success, as the service's answer that gives no
/// permission, is not. The slots open on this device's files.
void tellPermissionNotHad(const CloudReply& reply) {
    if (reply.transferred || std::exchange(permissionFailureTold, true)) return;
    reply.sayNotHad();
}

/// The records, read without a screen's own word for their failure: no answer says that there is no network
/// connection, and any other answer that is not the service's, a page, JSON of another shape or an empty success, is
/// told in the network's words.
void tellRecordsNotHad(const CloudReply& reply) {
    reply.sayNotHad();
}

bool isCopied(int slot) {
    return slot >= SaveSlot::FirstNumbered && slot <= kLastCopiedSlot;
}

/// When the save was made, as its record says, in milliseconds since 1970; 0 for a file that does not say.
int64_t savedAtMillis(const DSaveHistory& saved) {
    return saved.newTimeFlag == 1 ? momentOf(saved.store_time_new) * kMillisPerSecond : 0;
}

/// The service's answer to a copy older than the save that the slot keeps, which it sends back.
constexpr int kLaterSaveKept = 2;

/// A reply that is not the service's, such as the page of a network that wants its own sign-in first, came from no
/// service.
bool reachedService(const CloudReply& reply) {
    return reply.transferred && reply.answer.answered();
}

/// The service's yes to a copy carries the slot's record as it now keeps it, which the slots list and a load read.
constexpr const char* kCopyYesCarries[] = {"data"};

/// The service's answer that the slot keeps another device's later save, with that save's record.
bool keepsALaterSave(const CloudReply& reply) {
    const Json::Value& code = js::member(reply.json, "code");
    const Json::Value& kept = js::member(reply.json, "data");
    return reachedService(reply) && code.isIntegral() && code.asLargestInt() == kLaterSaveKept && kept.isObject() &&
           !kept.empty();
}

/// The service's word on a slot's copy, by the one rule of every entry that waits for it: its yes with the slot's
/// record, a refusal that it marks final, or its answer that another device's later save is kept, which it alone
/// decides and which the same copy meets however often it goes. Anything else, a portal's or a proxy's page, JSON of
/// another shape, an empty success, a refusal that may pass or no answer, may stand where the copy never arrived, or
/// arrived and its answer did not: the copy waits and goes again.
kept_list::Word wordOnCopy(const CloudReply& reply) {
    if (keepsALaterSave(reply)) return kept_list::Word::FinalNo;
    return kept_list::wordOn(reply, kCopyYesCarries);
}

/// The bytes of the file that a load of the slot reads.
std::optional<std::string> deviceFile(int slot, bool newStore) {
    for (const bool generation : {newStore, false})
        if (auto bytes = ChessDirectReadFile(DHistoryParser::slotFileName(slot, generation), true)) return bytes;
    return std::nullopt;
}

/// The slot's file on this device as its cloud copy: none where it does not read or is another account's save, such as
/// a file copied from another player's device, which never goes up into this account's cloud.
std::optional<CloudCopy> copyOfDeviceFile(int slot, bool newStore) {
    auto bytes = deviceFile(slot, newStore);
    if (!bytes) return std::nullopt;
    return CloudCopy::of(std::move(*bytes), fmt::format("slot {}'s file for its cloud copy", slot));
}

bool isAnotherAccounts(const CheckedSave& save) {
    return save_owner::of(save.record()) == SaveOwner::AnotherAccount;
}

/// The digest that a copy goes with, of the bytes of a slot's file.
std::string digestOf(std::string_view bytes) {
    return ChessMD5::ToKqMD5(engine::base64Encode(bytes));
}

std::map<int, std::string> heardSaves() {
    std::map<int, std::string> heard;
    std::istringstream text(engine::UserDefault::getString(kHeardSaves));
    for (std::string entry; text >> entry;)
        if (const size_t colon = entry.find(':'); colon != std::string::npos)
            heard[std::atoi(entry.substr(0, colon).c_str())] = entry.substr(colon + 1);
    return heard;
}

void keepHeard(const std::map<int, std::string>& heard) {
    std::string text;
    for (const auto& [slot, digest] : heard) text += fmt::format("{}{}:{}", text.empty() ? "" : " ", slot, digest);
    engine::UserDefault::setString(kHeardSaves, text);
}

}  // namespace

StoreManager* StoreManager::getInstance() {
    return &engine::immortal<StoreManager>();
}

// Asked of its own accord as a title or a login ends: quietly, as the player waits on none of it and the screen that
// shows answers his taps meanwhile.
void StoreManager::getPermission(std::function<void(bool)> done) {
    askPermission(
        [this, done = std::move(done)](const CloudReply& reply) {
            permissionFailureTold = false;
            // The copies saved while the service was gone go as soon as it answers, whichever menu asked: the newer
            // menus open no list of cloud copies that would send them. The list of slots sends its own once it has
            // read the cloud's records, so that a later save of another device keeps its place.
            if (reply.accepted()) sendWaiting();
            if (done && reply.accepted()) done(true);
        },
        tellPermissionNotHad, false);
}

void StoreManager::askPermission(std::function<void(const CloudReply&)> answered,
                                 std::function<void(const CloudReply&)> unreachable, bool attended) {
    CloudForm form(Endpoint::CloudSavePermission, kPermissionTag, Token::BothEnds);
    if (!attended) form.quietly();
    form.send([this, answered = std::move(answered), unreachable = std::move(unreachable)](const CloudReply& reply) {
        if (!reachedService(reply)) return unreachable(reply);
        // A refusal leaves the answer that this device last had, so that the saves are read from the files that
        // hold them.
        if (reply.accepted()) model_.setPermission(js::getBool(reply.json, "V2"));
        if (answered) answered(reply);
    });
}

void StoreManager::openStore(std::function<void(bool)> done) {
    // Without the cloud's permission or its records the slots on this device save and load as without it, and the
    // player hears why no cloud copy shows: a service that keeps no saves of this game refuses in its words, or the
    // game's where it gives none; a page or JSON that is not the service's, or no answer, is the network's failure.
    const auto notHad = [done](const CloudReply& reply) {
        reply.sayNotHad(LL("cloud_saves_refused"));
        done(false);
    };
    askPermission(
        [this, done, notHad](const CloudReply& reply) {
            if (!reply.accepted()) return notHad(reply);
            // A copy that is on its way, such as the one of the save just made, holds none of this up: the records
            // may list the cloud's earlier copy of its slot, which then shows the save on this device, as a slot
            // whose copy waits does, and the copy's answer takes its place as it comes.
            askRecords(
                [this, done](const Json::Value&) {
                    sendWaiting();
                    done(true);
                },
                notHad, notHad);
        },
        notHad);
}

bool StoreManager::storePermission(PERMISSION_TYPE type) const {
    return type == PERMISSION_UPLOAD ? model_.uploadStorePermission()
                                     : type == PERMISSION_DOWNLOAD && model_.downloadStorePermission();
}

bool StoreManager::refuseBanned(int slot) const {
    if (isBan(slot)) GlobalPrompt::showGlobalPrompt(LL("nindecundangyibeifengjin"));
    return isBan(slot);
}

void StoreManager::uploadStore(int slot, std::string_view bytes, std::function<void(bool)> /*done*/) {
    send(slot, CloudCopy::of(std::string(bytes), fmt::format("slot {}'s save for its cloud copy", slot)));
}

void StoreManager::send(int slot, const std::optional<CloudCopy>& copy) {
    // One that may not go, or does not read, waits no longer: the save stands on this device alone.
    if (!copy) return setWaiting(slot, false);
    upload(slot, *copy);
}

void StoreManager::saved(int slot, std::string_view bytes) {
    if (storePermission(PERMISSION_UPLOAD)) return uploadStore(slot, bytes);
    // Without a network the save stands on this device as any other; its copy goes when the service answers again,
    // and the player, who asked for a save and got one, hears nothing of it.
    if (model_.permissionAnswered() || !isCopied(slot)) return;
    hear(slot, digestOf(bytes));
    setWaiting(slot, true);
}

void StoreManager::upload(int slot, const CloudCopy& copy) {
    if (refuseBanned(slot)) return setWaiting(slot, false);
    std::string text = engine::base64Encode(copy.bytes());
    const std::string digest = ChessMD5::ToKqMD5(text);
    if (isCopied(slot)) hear(slot, digest);
    if (digest == getStoreData(slot).fileMd5) return setWaiting(slot, false);
    // The same copy on its way already, as that of a slot loaded while it goes, is not sent twice.
    if (const auto out = sending_.find(slot); out != sending_.end() && out->second == digest) return;
    // The listing describes the file that is sent, which need not be the running game: a copy that waited is sent
    // from the title, or from another chapter.
    const DSaveHistory& saved = copy.record();
    sending_[slot] = digest;
    // The copy waits from before it goes until the service's word on it, so that one whose answer never comes, or
    // whose game is killed meanwhile, goes again.
    if (isCopied(slot)) setWaiting(slot, true);
    // The player has his save on this device already, and waits on none of this: no spinner holds his taps while
    // the copy is out, however late the service answers it.
    CloudForm(Endpoint::CloudSaveUpload, kUploadTag, Token::Behind)
        .quietly()
        .add("sceneName", saved.scene_name)
        .add("eventName", saved.event_name)
        .add("lv", saved.main_level)
        .addAccount()
        .add("index", slot)
        .add("battleName", saved.battle_name)
        .add("chapterName", saved.chapter_name)
        .add("gameState", saved.game_state)
        .add("curRound", saved.cur_round)
        .add("fileMd5", digest)
        .add("fileType", "base64")
        .add("fileSize", std::ssize(copy.bytes()))
        .add("saveFileToken", qvData->loadedSaveToken)
        // The service keeps the latest save of a slot by this time, whichever device sends its copy first.
        .add("saveTime", savedAtMillis(saved))
        .withFile(std::move(text))
        .send([this, slot, digest](const CloudReply& reply) {
            // A later save of the slot may have sent its own copy meanwhile, which keeps its place.
            const auto out = sending_.find(slot);
            const bool latest = out != sending_.end() && out->second == digest;
            if (latest) sending_.erase(out);
            answered(slot, reply, latest);
        });
}

void StoreManager::answered(int slot, const CloudReply& reply, bool latest) {
    const kept_list::Word word = wordOnCopy(reply);
    // The player never asked for a copy of the automatic save, and cannot load one.
    if (!isCopied(slot)) {
        if (word == kept_list::Word::Yes) takeRecord(js::member(reply.json, "data"));
        return;
    }
    // Only the service's word on the copy ends its wait; after any other answer it goes again by itself, at the next
    // start or as the slots next open, and the player, who has his save, hears of it only the service's own refusal.
    // A later copy of the slot that is out still waits for its own word.
    if (word != kept_list::Word::None && latest) setWaiting(slot, false);
    if (word == kept_list::Word::None) copyUnheard_ = true;
    if (word == kept_list::Word::Yes) {
        takeRecord(js::member(reply.json, "data"));
        return sendWaiting();
    }
    // Another device saved the slot after this one did: that save stays the cloud's copy, which the slots
    // list and a load brings, and the player hears why this one was not kept.
    if (keepsALaterSave(reply)) {
        takeRecord(js::member(reply.json, "data"));
        return GlobalPrompt::showGlobalPrompt(checkedFormat(LL("save_cloud_newer_kept"), slot));
    }
    // The service's refusal, final or one that may pass, in its own words.
    if (reply.refusedByTheService())
        GlobalPrompt::showGlobalPrompt(online::refusalWords(reply.json, LL("save_upload_refused")));
}

void StoreManager::takeRecord(const Json::Value& record) {
    model_.addStore(record);
    if (listsAsked_ > 0) takenWhileListing_.push_back(record);
    // The slots, open while the copy went, show what the cloud now keeps.
    StoreLoadController::getInstance()->recordsChanged();
}

void StoreManager::forgetRecords() {
    model_.clear();
    takenWhileListing_.clear();
}

void StoreManager::sendWaiting() {
    if (!storePermission(PERMISSION_UPLOAD) || !history->has_written_token_to_saves) return;
    // A save that these settings never heard of, as after settings lost, damaged or brought from another device, may
    // be one whose copy waited: the cloud's records tell first, on whichever road comes here, the start's and each
    // login's permission, the first opening of the saves or the list of slots, in every variant.
    if (!unheardSaves().empty()) return findWaitingThenSend();
    for (const int slot : waitingSlots()) {
        if (sending_.contains(slot)) continue;
        // Whether another device saved the slot later is the service's to say, which knows every copy that came.
        send(slot, copyOfDeviceFile(slot, useNewStore()));
    }
}

void StoreManager::serviceAnswered(const engine::HttpResponse& answer) {
    // A copy's own answer is settled by its upload, so that no copy follows from its own; the cloud's permission and
    // records send the copies that wait themselves, the list once it has read which copy the cloud keeps.
    const std::string& tag = answer.request.tag;
    if (!copyUnheard_ || tag == kUploadTag || tag == kPermissionTag || tag == kRecordsTag || !answer.succeeded() ||
        !online::answeredByTheService(answer))
        return;
    copyUnheard_ = false;
    sendWaiting();
}

std::set<int> StoreManager::waitingSlots() const {
    std::set<int> slots;
    std::istringstream text(engine::UserDefault::getString(kWaitingSlots));
    for (int slot = 0; text >> slot;)
        if (isCopied(slot)) slots.insert(slot);
    return slots;
}

std::map<int, std::string> StoreManager::unheardSaves() const {
    const std::map<int, std::string> heard = heardSaves();
    std::map<int, std::string> unheard;
    for (int slot = SaveSlot::FirstNumbered; slot <= kLastCopiedSlot; ++slot) {
        const auto bytes = deviceFile(slot, useNewStore());
        if (!bytes) continue;
        const auto known = heard.find(slot);
        if (std::string digest = digestOf(*bytes); known == heard.end() || known->second != digest)
            unheard.emplace(slot, std::move(digest));
    }
    return unheard;
}

void StoreManager::findWaitingThenSend() {
    if (std::exchange(findingWaiting_, true)) return;
    // Of the game's own accord, quietly: the player, who has his saves, hears nothing of a copy but the service's
    // refusal of it, and the next road here asks again. Records that could not be had leave the copies that they
    // would find waiting as a copy without the service's word does: the next call that the service answers asks
    // again, in every variant, where the menus that open no list of cloud copies would send them at the next save.
    const auto ended = [this](const CloudReply&) {
        findingWaiting_ = false;
        copyUnheard_ = true;
    };
    askRecords(
        [this](const Json::Value&) {
            findingWaiting_ = false;
            sendWaiting();
        },
        ended, ended, false);
}

void StoreManager::findWaitingAgain() {
    std::map<int, std::string> unheard = unheardSaves();
    if (unheard.empty()) return;
    // Settings of an older game kept the list before they kept the saves that it was of: its word stands.
    const bool listStands = engine::UserDefault::getString(kHeardSaves, kNeverKept) == kNeverKept &&
                            engine::UserDefault::getString(kWaitingSlots, kNeverKept) != kNeverKept;
    std::set<int> slots = waitingSlots();
    for (const auto& [slot, digest] : unheard) {
        if (listStands || isBan(slot)) continue;
        // A save of this account's whose copy the cloud lacks, or holds from before it, waited; the cloud's own save,
        // written here again since it went up, as a first opening of the slots writes the token into each, did not.
        if (isCloud(slot) ? deviceCopyIsNewer(slot) && !deviceCopyIsTheCloudsSave(slot)
                          : copyOfDeviceFile(slot, useNewStore()).has_value())
            slots.insert(slot);
    }
    engine::UserDefault::setString(kWaitingSlots, fmt::format("{}", fmt::join(slots, " ")));
    std::map<int, std::string> heard = heardSaves();
    unheard.merge(heard);
    keepHeard(unheard);
}

void StoreManager::hear(int slot, const std::string& digest) {
    std::map<int, std::string> heard = heardSaves();
    if (std::exchange(heard[slot], digest) != digest) keepHeard(heard);
}

void StoreManager::setWaiting(int slot, bool waits) {
    std::set<int> slots = waitingSlots();
    if (waits ? !slots.insert(slot).second : slots.erase(slot) == 0) return;
    engine::UserDefault::setString(kWaitingSlots, fmt::format("{}", fmt::join(slots, " ")));
}

void StoreManager::uploadRunningGame(int slot) {
    DHistoryParser parser;
    history->getHistory(&parser);
    if (const auto bytes = parser.encryptData()) uploadStore(slot, *bytes);
}

void StoreManager::uploadLoadedGame(int slot) {
    send(slot, CloudCopy::ofGameLoadedFrom(slot));
}

void StoreManager::uploadStoreData(const std::string& text, int type, std::function<void(bool)> done) {
    CloudForm(Endpoint::UploadWarVideo, "", Token::Absent)
        .add("id", history->world_boss_server_id)
        .add("type", type)
        .withFile(text)
        .send([done = std::move(done)](const CloudReply& reply) {
            engine::log::info("uploadStoreData response url: {}  ", online::addressOf(Endpoint::UploadWarVideo));
            if (!reply.transferred) return;
            engine::log::info("uploadStoreData response json is: {}", js::dump(reply.json));
            if (reply.accepted() && done) done(true);
        });
}

void StoreManager::downloadStoreListFormServer(std::function<void(const Json::Value& reply)> done) {
    askRecords(
        [done = std::move(done)](const Json::Value& reply) {
            if (done) done(reply);
        },
        tellRecordsNotHad);
}

void StoreManager::askRecords(std::function<void(const Json::Value&)> answered,
                              std::function<void(const CloudReply&)> unreachable,
                              std::function<void(const CloudReply&)> refused, bool attended) {
    const size_t takenBefore = takenWhileListing_.size();
    ++listsAsked_;
    CloudForm form(Endpoint::CloudSaveGetCloud, kRecordsTag, Token::Behind);
    if (!attended) form.quietly();
    form.send([this, takenBefore, answered = std::move(answered), unreachable = std::move(unreachable),
               refused = std::move(refused)](const CloudReply& reply) {
        // The copies that the service took while the list was on its way stand over the list, which may have
        // been read before them.
        const size_t from = std::min(takenBefore, takenWhileListing_.size());
        const std::vector<Json::Value> taken(takenWhileListing_.begin() + static_cast<std::ptrdiff_t>(from),
                                             takenWhileListing_.end());
        if (--listsAsked_ == 0) takenWhileListing_.clear();
        // JSON of another shape that came as a success is no refusal of the service's, whatever the peer.
        if (!reachedService(reply) || (!reply.accepted() && !reply.refusedByTheService())) return unreachable(reply);
        if (!reply.accepted()) {
            if (refused) refused(reply);
            return;
        }
        model_.clear();
        for (const Json::Value& record : js::getArray(js::member(reply.json, "data"), "cloudList"))
            model_.addStore(record);
        for (const Json::Value& record : taken) model_.addStore(record);
        findWaitingAgain();
        answered(reply.json);
    });
}

void StoreManager::downloadStoreFileFormServer(int slot) {
    if (refuseBanned(slot)) return;
    // The device's own file of the slot, where it is not the cloud's copy, was saved earlier, as a later one would
    // have loaded instead, or does not read, or is another account's.
    const char* word = nullptr;
    if (!compareLocalHistory(slot) && deviceFile(slot, useNewStore())) {
        const std::optional<CheckedSave> save = CheckedSave::fromSlot(slot);
        word = !save                      ? "save_device_copy_damaged"
               : isAnotherAccounts(*save) ? "save_other_account_copy"
                                          : "save_cloud_copy_newer";
    }
    CloudForm(Endpoint::CloudSaveDownload, "downLoadSaveFile")
        .addAccount()
        .add("index", slot)
        .download(true, [slot, word](const std::string& base64) { loadFile(slot, base64, word); });
}

void StoreManager::loadFile(int slot, const std::string& base64, const char* word) {
    const auto leave = [] {
        battle_clock::settleForDownload();
        StoreLoadController::getInstance()->show(false);
    };
    const auto told = [word] {
        if (word) GlobalPrompt::showGlobalPrompt(LL(word));
    };
    if (saves::replaceGame(
            saves::readCloudText(base64, fmt::format("the cloud copy of slot {}", slot)),
            {.screens = saves::LoadPlan::Screens::SceneOrBigMap, .beforeLeaving = leave, .afterRestoring = told}))
        ActivityTaskData().updateLoginToServer();
}

bool StoreManager::compareLocalHistory(int slot) const {
    if (!useNewStore() || !isCloud(slot)) return false;
    // The file that a load reads: one saved before the cloud was in use, and sent as it stands, is of the older kind.
    const auto bytes = deviceFile(slot, true);
    return bytes && ChessMD5::ToKqMD5(engine::base64Encode(*bytes)) == getStoreData(slot).fileMd5;
}

bool StoreManager::deviceCopyIsNewer(int slot) const {
    if (!isCloud(slot) || compareLocalHistory(slot)) return false;
    const auto save = CheckedSave::fromSlot(slot);
    // Another account's save is never this account's later copy, however late it was made: it would go up in its place.
    if (!save || isAnotherAccounts(*save)) return false;
    // As the service judges copies: a save of the same second is the later one.
    const int64_t savedAt = savedAtMillis(save->record());
    return savedAt > 0 && savedAt >= getStoreData(slot).savedAt;
}

bool StoreManager::deviceCopyIsTheCloudsSave(int slot) const {
    const auto save = isCloud(slot) ? CheckedSave::fromSlot(slot) : std::nullopt;
    return save && savedAtMillis(save->record()) == getStoreData(slot).savedAt;
}

void StoreManager::uploadDeviceCopy(int slot) {
    send(slot, copyOfDeviceFile(slot, useNewStore()));
}

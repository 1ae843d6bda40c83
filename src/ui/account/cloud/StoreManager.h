#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/account/cloud/store/StoreModel.h"

class CloudCopy;
struct CloudReply;
namespace engine {
struct HttpResponse;
}

enum PERMISSION_TYPE : int { PERMISSION_UPLOAD = 1, PERMISSION_DOWNLOAD = 2 };

/// The cloud store: keeps a copy of every numbered slot with the service. Callbacks hear only of success.
class StoreManager {
public:
    static StoreManager* getInstance();

    /// Asks whether the account may use the store; calls back with true whichever the answer is.
    void getPermission(std::function<void(bool)> done);
    /// Asks for the permission and then for the records, and sends the slots whose cloud copies wait. Calls back with
    /// true once both have answered, and with false when either could not be had, saying why: the service's refusal
    /// in its words, that the cloud keeps no copies where it gives none, and the network's words for any other
    /// answer or none. The slots on this device are then all there is.
    void openStore(std::function<void(bool reached)> done);
    /// Whether the player may upload or download; saves then go under their new names.
    bool useNewStore() const { return model_.downloadStorePermission() || model_.uploadStorePermission(); }
    bool storePermission(PERMISSION_TYPE type) const;

    /// Makes the bytes of a save file the slot's cloud copy, unless they are another account's save (`CloudCopy`). The
    /// outcome shows in the slot's record; the callback is never called. A numbered slot whose copy does not reach the
    /// service waits for it.
    void uploadStore(int slot, std::string_view bytes, std::function<void(bool)> done = {});
    /// After a save of a numbered slot: sends its copy, or, before the service has said whether the account may keep
    /// one, lets it wait.
    void saved(int slot, std::string_view bytes);
    /// The same with the running game.
    void uploadRunningGame(int slot);
    /// After a load of the slot, which has no cloud copy: makes the running game its copy, unless the save that was
    /// loaded is another account's.
    void uploadLoadedGame(int slot);
    /// The replay or the save of a world-boss fight, as Base64 text.
    void uploadStoreData(const std::string& text, int type, std::function<void(bool)> done);

    /// A new login may speak to another cloud, as after a service began anew, or to another account's: what the
    /// records said of the last one is forgotten, so that the next save of each slot goes up whole to this one.
    void forgetRecords();
    /// Replaces the records; `done` hears the service's yes alone, with its reply, once they are replaced.
    void downloadStoreListFormServer(std::function<void(const Json::Value& reply)> done);
    /// Makes the slot's cloud copy the running game. Where the device's own file of the slot differs, the player
    /// hears that the later save, made on another device, is loaded, or that the device's file was damaged.
    void downloadStoreFileFormServer(int slot);

    StoreData getStoreData(int slot) const { return model_.storeIndex(slot); }
    bool isCloud(int slot) const { return model_.isCloud(slot); }
    bool isBan(int slot) const { return model_.isBan(slot); }
    STORE_TYPE storeType(int slot) const { return model_.storeType(slot); }
    /// Whether the slot is banned, which the player is then told.
    bool refuseBanned(int slot) const;
    /// Whether the slot's file on this device is its cloud copy.
    bool compareLocalHistory(int slot) const;
    /// Whether the slot's file on this device differs from its cloud copy and was saved no earlier than that copy: a
    /// save whose upload never arrived, as when the game was killed in between. Another account's save never is.
    bool deviceCopyIsNewer(int slot) const;
    /// Whether the slot's file on this device was saved at the moment of its cloud copy: the same save, written again
    /// here since it went up, as a first opening of the slots writes the account's token into each.
    bool deviceCopyIsTheCloudsSave(int slot) const;
    /// Makes the slot's file on this device its cloud copy, unless it is another account's save.
    void uploadDeviceCopy(int slot);
    /// The numbered slots saved on this device whose cloud copies have not had the service's word yet: its yes, or a
    /// refusal after which no later send could change what it said. Kept on the device, and sent as soon as the
    /// service answers again.
    std::set<int> waitingSlots() const;
    /// Sends them, once the service lets the account keep copies and the saves hold the account's token: a copy sent
    /// before the first opening of the slots writes it would differ from the save that stays on this device.
    void sendWaiting();
    /// Hears every answer of the run: once the service answers another call after a copy of this run had no word of
    /// it, the copies that wait go at once, in every variant, not only at the next start or opening of the slots.
    void serviceAnswered(const engine::HttpResponse& answer);

private:
    /// `word`: the key of what the player hears once the copy is loaded, or null.
    static void loadFile(int slot, const std::string& base64, const char* word);
    /// `answered` hears the service's answer, a refusal too; `unreachable`, an answer that is not the service's, or
    /// none. Unless `attended`, it goes without the spinner.
    void askPermission(std::function<void(const CloudReply&)> answered,
                       std::function<void(const CloudReply&)> unreachable, bool attended = true);
    /// `refused` hears a refusal, of which nothing is taken.
    void askRecords(std::function<void(const Json::Value&)> answered,
                    std::function<void(const CloudReply&)> unreachable,
                    std::function<void(const CloudReply&)> refused = {}, bool attended = true);
    /// Sends the copy, or, where there is none to send, lets the slot wait no longer.
    void send(int slot, const std::optional<CloudCopy>& copy);
    void upload(int slot, const CloudCopy& copy);
    /// What the service's answer to the slot's upload changes, whether it took the copy, refused it or never answered.
    /// `latest`: no later copy of the slot went while this one was out.
    void answered(int slot, const CloudReply& reply, bool latest);
    /// A slot's record as the service's answer to its copy gives it.
    void takeRecord(const Json::Value& record);
    void setWaiting(int slot, bool waits);
    /// The numbered slots on this device whose saves the settings have not heard of, with the digests of their files:
    /// all of them after settings lost or set aside as damaged, the saves made since after another device's settings.
    std::map<int, std::string> unheardSaves() const;
    /// Reads the cloud's records, which find the copies that waited among those saves, and then sends what waits.
    void findWaitingThenSend();
    /// Judges each save that the settings have not heard of by the cloud's records: one whose copy the cloud lacks or
    /// holds from an earlier save waits again. The list's word on the saves that they have heard of stands.
    void findWaitingAgain();
    /// The settings hear of the slot's save whose copy goes or waits.
    void hear(int slot, const std::string& digest);

    StoreModel model_;
    /// Set while a copy of this run waits after an answer that was not the service's word on it, or while the
    /// cloud's records, read to find the copies of saves that the settings never heard of, could not be had.
    bool copyUnheard_ = false;
    /// Set while the records are read for the saves that the settings have not heard of.
    bool findingWaiting_ = false;
    /// The slots whose copies are out, with the digest of the latest copy of each.
    std::map<int, std::string> sending_;
    /// The records that copies' answers brought while the cloud's records were asked for (`listsAsked_` of them).
    std::vector<Json::Value> takenWhileListing_;
    int listsAsked_ = 0;
};

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Ref.h"
#include "support/EveryValue.h"

class GlobalPrompt;
namespace engine {
class Node;
}

namespace service {
class Service;
}

namespace support {

/// What comes back to one request of the game in place of the service's answer, as a network between them may
/// bring it: nothing, nothing in time, a proxy's error page, a portal's page with status 200, the service's own
/// refusal in words, JSON of another shape (an object without the fields that any request reads), a success with
/// nothing in it, the service's answer late, after the answers to later requests, or its answer lost on the way back
/// after the service did what was asked.
/// Past `Count`, which `kEveryAnswer` leaves out, one more that no screen can tell from `TimeOut` but the service's
/// records can: the service does what was asked, and its answer comes only after the game's time-out (`Overdue`);
/// and the other forms in which the service itself refuses (`kOtherRefusals`).
enum class Answer {
    None,
    TimeOut,
    ErrorPage,
    Portal,
    Refusal,
    OtherJson,
    Empty,
    Late,
    Lost,
    /// No answer: the number of those above, where a new one goes, which `kEveryAnswer` then holds.
    Count,
    Overdue,
    /// The service's refusal with no code, its words one level down, as its community, tower and boss refuse:
    /// `{"status":0,"message":{"err_msg":...}}`.
    RefusalInMessage,
    /// Its refusal by a code alone, without a word of why.
    RefusalWithoutWords,
    /// The service does what was asked, and what reaches the game is not its word on it: its answer inside JSON of
    /// another shape (`{"result":...,"ok":true}`), its answer in a list, or a refusal in words that it did not mark
    /// final (`Answer::Refusal`'s). Each reshapes the service's own answer as it goes out, through its reply filter,
    /// which a test then leaves to these.
    OtherShapeAfterActing,
    ListAfterActing,
    RefusalAfterActing,
    /// The service does what was asked, and a proxy's 502 page reaches the game in place of its answer, which no
    /// screen can tell from `ErrorPage`.
    PageAfterActing,
};

inline constexpr auto kEveryAnswer = everyValue<Answer>();

/// The words of `Answer::Refusal`.
inline constexpr const char* kRefusalWords = "The service is being updated. Please come back later.";
/// The words of `Answer::RefusalInMessage`.
inline constexpr const char* kRefusalInMessageWords = "The service is busy: try again later.";

/// The service's refusals in the forms other than `Answer::Refusal`, which a table of refusals plays beside
/// `kEveryAnswer`.
inline constexpr Answer kOtherRefusals[] = {Answer::RefusalInMessage, Answer::RefusalWithoutWords};
/// Every answer that brings the game no yes of the service's: all of `kEveryAnswer` but `Late`, which is its yes, only
/// late, and `kOtherRefusals`.
std::vector<Answer> answersThatAreNoYes();
/// What may reach the game in place of the service's word after it acted, which lets go of nothing that the game
/// keeps for it.
inline constexpr Answer kNoWordAfterActing[] = {Answer::OtherShapeAfterActing, Answer::ListAfterActing,
                                                Answer::RefusalAfterActing};

/// The answer's name, for a test's.
std::string nameOf(Answer answer);

/// Makes the service answer `path` ("*" for every one) so, until `answerNormally`. A time-out waits a second of the
/// real clock, as the game's time-outs are shortened for it.
void answerWith(service::Service& service, const std::string& path, Answer answer);
void answerNormally(service::Service& service, const std::string& path);
/// Whether the service did what the request asked although the game heard nothing of it.
bool actsUnheard(Answer answer);
/// Whether the answer is the service's own refusal, in any of its forms.
bool refusedByTheService(Answer answer);
/// The words that the service gives with that refusal: none for `RefusalWithoutWords`, nor for an answer that is no
/// refusal of its.
std::optional<std::string> refusalWordsOf(Answer answer);

/// The stopped service started again on the port that the game still calls.
[[nodiscard]] bool bringBack(service::Service& service);

/// The words of the common notice that stands open over the running scene, or none.
std::optional<std::string> noticeWords();
/// The words that the game shows where the network failed it, or where no service answered: any of them.
std::vector<std::string> networkWords();

/// What the game tells the player while this stands: the words of each toast once however long it stands, and of the
/// notice and of the yes-or-no dialog once for each time that it opens, in the order told. It looks at every tick of
/// the game, or only when it is told to `look`.
class Told {
public:
    enum class Looking { WhenTold, EveryTick };
    explicit Told(Looking looking = Looking::WhenTold);
    ~Told();
    Told(const Told&) = delete;
    Told& operator=(const Told&) = delete;

    void look();
    const std::vector<std::string>& words() const { return words_; }
    long count(const std::string& words) const;
    /// Whether a toast seen with these words still stands on the screen, taken away by nothing yet.
    bool stillShows(const std::string& words) const;

private:
    void lookBelow(engine::Node& node);

    Looking looking_;
    /// Held, so that a new toast never takes the place of one seen.
    std::vector<engine::Ref<GlobalPrompt>> seen_;
    std::optional<std::string> notice_, question_;
    std::vector<std::string> words_;
};

}  // namespace support

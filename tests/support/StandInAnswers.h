#pragma once

#include <string>

#include "support/EveryValue.h"

namespace service {
class Service;
}

namespace support {

/// What comes back to one request of the game in place of the service's answer, as a network between them may
/// bring it: nothing, nothing in time, a proxy's error page, a portal's page with status 200, the service's own
/// refusal in words, JSON of another shape (an object without the fields that any request reads), or the service's
/// answer late, after the answers to later requests.
enum class Answer {
    None,
    TimeOut,
    ErrorPage,
    Portal,
    Refusal,
    OtherJson,
    Late,
    /// No answer: the number of those above, where a new one goes, which `kEveryAnswer` then holds.
    Count
};

inline constexpr auto kEveryAnswer = everyValue<Answer>();

/// The words of `Answer::Refusal`.
inline constexpr const char* kRefusalWords = "The service is being updated. Please come back later.";

/// The answer's name, for a test's.
std::string nameOf(Answer answer);

/// Makes the service answer `path` so, until `answerNormally`. A time-out waits a second of the real clock, as the
/// game's time-outs are shortened for it.
void answerWith(service::Service& service, const std::string& path, Answer answer);
void answerNormally(service::Service& service, const std::string& path);

}  // namespace support

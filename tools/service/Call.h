#pragma once

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "service/Config.h"
#include "service/ReplyTaking.h"
#include "service/Store.h"

namespace service {

/// Thrown by a handler or a check to end the call with an HTTP error.
struct Refusal : std::runtime_error {
    Refusal(int httpStatus, const std::string& reason) : std::runtime_error(reason), status(httpStatus) {}
    int status;
};

inline constexpr int kPartialContent = 206, kBadRequest = 400, kForbidden = 403, kNotFound = 404, kTooLarge = 413,
                     kServerError = 500, kUnavailable = 503;

/// What the request's own readers throw: its fields or its JSON are not what the route reads (400). A JSON error raised
/// anywhere else comes from the service's own data, which is the service's fault (500).
struct BadInput : Refusal {
    explicit BadInput(const std::string& reason) : Refusal(kBadRequest, reason) {}
};

/// Whether a JSON number is a whole number that `T` holds. The library would wrap one beyond it, and leave a float
/// beyond it undefined.
template <class T>
bool holdsWhole(const Json& number) {
    if (number.is_number_unsigned()) return std::in_range<T>(number.get<uint64_t>());
    if (number.is_number_integer()) return std::in_range<T>(number.get<int64_t>());
    const double value = number.get<double>();
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    return std::trunc(value) == value && value < limit && value >= (std::is_signed_v<T> ? -limit : 0.0);
}

/// The member `name` of JSON that the request sent, or `fallback` when it is absent or `sent` is no object. Refuses
/// (`BadInput`) a member that is no `T`, or a number that is no whole one within `T`.
template <class T>
T memberOf(const Json& sent, const std::string& name, T fallback) {
    if (!sent.is_object()) return fallback;
    const auto found = sent.find(name);
    if (found == sent.end()) return fallback;
    const BadInput wrongKind("\"" + name + "\" is not of the kind the route reads");
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        if (found->is_number() && !holdsWhole<T>(*found)) throw wrongKind;
    try {
        return found->template get<T>();
    } catch (const Json::exception&) {
        throw wrongKind;
    }
}

/// How deep the JSON that the service reads may nest. The game's deepest, a save, stays below 16; copying or writing
/// a value is recursive, so a deeper one is refused before it is built.
inline constexpr int kDeepestJson = 64;

/// Discarded (`is_discarded()`) when the text is no JSON or nests deeper than `kDeepestJson`.
Json parseJson(std::string_view text);
/// `count` units at `price` each. Refuses (400) a product that 64 bits cannot hold, or a negative one.
int64_t costOf(int64_t count, int64_t price);

/// How long a field that names what the service keeps, such as a device's id or a phone number, may be: far longer
/// than any that the game sends. The service would keep a longer one whole, as a key, at no cost to its sender.
inline constexpr size_t kLongestKey = 256;

/// How long a field that lists things may be, as JSON text or as numbers: far longer than the game's longest, its
/// open orders, the tasks of its table, its achievements or the offers that it has shown. Each entry of a list costs
/// the route a check, and a list that is kept costs every later call of its account; a longer one is refused before
/// the service takes it up, so that it holds no other call.
inline constexpr size_t kLongestList = 64 << 10;

/// How many fields a request may have, of its query, its form or its JSON body: many times a game's.
inline constexpr size_t kMostFields = 256;

/// How long any other field may be, and any field's name: a name, a scene's name, a platform, a version, an id, which
/// the game sends in some dozens of bytes. A route keeps many of them as they come, in an account's row, an order or
/// a list that every player reads, so that a longer one would cost its store and every reader of it.
inline constexpr size_t kLongestText = 4 << 10;

/// Why a request's fields are beyond any that a game sends: more than `kMostFields`, a name longer than
/// `kLongestText`, one that holds a list or an object as JSON text longer than `kLongestList`, or any other text
/// longer than `kLongestText`, unless its route keeps it whole as a file. None when they are not.
std::optional<std::string> beyondAnyGames(std::string_view path, const std::map<std::string, std::string>& fields);

/// Whether JSON text opens more than `kDeepestJson` arrays or objects inside one another; other text never does.
bool nestsTooDeep(std::string_view text);

struct Request {
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;  ///< Names in lower case.
    std::map<std::string, std::string> fields;   ///< Of the query and the form, or the members of a JSON body as texts.
    /// Where the request came from: its address, the same for every address of loopback.
    std::string peer;
    /// Its address as it came, each of loopback its own: the sender among those of this machine.
    std::string address;

    /// Empty when absent.
    std::string header(const std::string& name) const;
    std::string field(const std::string& name) const;
    /// 0 when the field is absent or empty. Refuses (400) one that is no whole number or lies outside 64 bits.
    int64_t number(const std::string& name) const;
    /// The whole numbers of a field that lists them, such as "3&7", whatever parts them; none when it is absent.
    /// Refuses (400) one that 64 bits cannot hold, a lone '-', or a field longer than `kLongestList`.
    std::vector<int64_t> numbers(const std::string& name) const;
    /// A field that names what the service keeps: refuses (400) one longer than `kLongestKey`.
    std::string key(const std::string& name) const;
    /// A field that counts something: refuses unless it is a whole number from `least` to `most`.
    int64_t count(const std::string& name, int64_t least, int64_t most) const;
    /// Null when the body is no JSON, or nests too deep. Parsed once, when first asked for: the service asks as the
    /// request arrives, before the call waits for it, so that no handler parses the body while others wait.
    const Json& json() const;

    /// Whether the "signature" header fits a signed form of this request with the token of its "token" header. Its
    /// digests cost the body's length, so the service takes them as the request arrives; none until then.
    std::optional<bool> signedByItsToken;

    /// The SHA-256 of a field, and the MD5 of a salt and the field, in hexadecimal. They cost the field's length: for
    /// a field longer than `kLongestList`, such as a save that is uploaded, the service takes them as the request
    /// arrives (`digestLongFields`), before the call waits for it.
    std::string sha256Of(const std::string& name) const;
    std::string md5Of(const std::string& salt, const std::string& name) const;
    /// The MD5 with this salt only where the request sends one to check the field by ("fileMd5").
    void digestLongFields(const std::string& salt);
    struct Digests {
        std::string sha256, salt, md5;
    };
    /// What `digestLongFields` took, by field.
    std::map<std::string, Digests> longFieldDigests;

    /// The names that `field` was asked for, so that a test can reach each field that a handler reads.
    mutable std::set<std::string> fieldsAsked;
    /// What `json` parsed, shared by the copies of the request.
    mutable std::shared_ptr<const Json> parsedBody;
};

/// Whether the request's "signature" header fits one of its signed forms with any of the tokens: the body as sent,
/// the JSON body without its verify token, or the whole address in place of the path.
bool signatureFits(const Request& request, const std::vector<std::string>& tokens, const std::string& secret);

struct Reply {
    /// Changes the bytes of a file as they go out, keeping their number.
    using Change = std::function<void(char* bytes, size_t size)>;

    Reply(const Json& value) : body(toText(value)) {}
    static Reply bytes(std::string content);
    /// The bytes of an open file (`Store::openBlob`), read piece by piece as the client takes them, so that a reader
    /// holds no copy of them, and any number of readers no more than one piece each. The file stays as it was opened
    /// whatever the store writes after.
    static Reply fromFile(std::shared_ptr<std::FILE> opened, Change change = {});
    /// The same for a file of Base64 text, whose decoded bytes go out: piece by piece when it is in groups of four
    /// without breaks, as the game sends it, else decoded whole, as older files went out. Which it is takes a reading
    /// of the whole file, which `settle` makes once the call no longer holds the service.
    static Reply fromBase64File(std::shared_ptr<std::FILE> opened);
    /// Reads through the file of `fromBase64File` to tell how it goes out, and through one with an `md5` or a
    /// `sha256` to check it: a file that is not as it was kept is answered with 500 and the words that the copy of
    /// the `kept` is damaged, not sent.
    void settle();

    int status = 200;
    std::string body;
    std::string type = "application/json";
    std::shared_ptr<std::FILE> file;  ///< When set, the body is empty and these are the bytes.
    Change change;
    /// The MD5 that the salt and the file's bytes make when the file is as it was kept, or their SHA-256; `settle`
    /// checks it.
    std::string md5, md5Salt, sha256;
    /// What the file keeps, as the words of its damage name it.
    std::string kept = "save";
    bool base64 = false;     ///< The file's text is decoded as it goes out.
    bool unsettled = false;  ///< From `fromBase64File`, until `settle`.
    /// Of a file: its place among those that go out at once (`ReaderPlaces`), held while the reply lives. Once another
    /// reader has taken it, no more of the file goes out.
    std::shared_ptr<ReplyWatch> place;
    /// Of a file: its entity tag, sent as its "ETag", and the first of its bytes that goes out. From a later byte on it
    /// goes as the range (206) from there to its end.
    std::string tag;
    size_t from = 0;
};

/// The caller's account as a route reaches it: it has no member of its own to read or write, only the records of the
/// registry (`service/AccountRecords.h`), each through its accessors (`service/RecordAccess.h`), and the purchases'
/// door for the gold and the goods. The JSON that it holds is the registry's and the store's alone.
class Account {
    friend struct Call;
    friend struct Registry;
    friend class OtherAccount;
    explicit Account(Json& held) : held_(&held) {}
    Json* held_;
};

/// Another player's account as a route reads it beside the caller's, as a board or a profile shows it: the registry's
/// reading accessors alone reach its records, and nothing of it can be written. The caller's own reads as one too.
class OtherAccount {
public:
    OtherAccount(const Account& account) : held_(account.held_) {}
    /// One that holds no record, for a place whose holder the store no longer has.
    static OtherAccount none() {
        static const Json nothing = Json::object();
        return OtherAccount(nothing);
    }

private:
    friend struct Call;
    friend struct Registry;
    explicit OtherAccount(const Json& held) : held_(&held) {}
    const Json* held_;
};

struct Record;

/// One request, and all that its handler may use.
struct Call : Request {
    /// Which of the two salts goes in front of a "validateCode".
    enum class Salt { Plain, Kq };

    const Config& config;
    Store& store;

    int64_t now() const { return config.now(); }

    /// From the "token" header, or the form's "gameToken" or "token".
    std::string token() const;
    /// The caller's account. Refuses a token that the service never gave out, and an account that holds a record of
    /// another shape than the service writes (`UnreadableRecord`), so that no route reads one.
    Account account() const;
    /// Another player's account to read, by its token; none where the store has none. It does not count as in use.
    std::optional<OtherAccount> peekAccount(const std::string& token) const;
    /// An account whose `record`, a whole number, is `number`, to read; none where no account holds it.
    std::optional<OtherAccount> accountWhere(const Record& record, int64_t number) const;
    /// Another player's account, by its token, where the route truly changes it, as a login notes its try in the
    /// account that it found; none where the store has none. It does not count as in use.
    std::optional<Account> otherAccount(const std::string& token) const;
    /// A new account of that token, in place of any that it named, holding no record yet, as a login makes one. It
    /// counts as in use.
    Account newAccount(const std::string& token) const;

    /// Refuses unless the "signature" header fits one of the signed forms.
    void checkSignature() const;
    /// Refuses unless "validateCode" is the salted MD5 of the text.
    void checkCode(const std::string& text, Salt salt) const;
    /// For a signed request to the endpoint table: `checkText` is the endpoint's own tail, such as "&gkid=3".
    void checkSignedCode(const std::string& checkText = {}) const;
    /// For a form whose code covers its own text from the field `first` up to "&validateCode=".
    void checkFormCode(const std::string& first, Salt salt) const;

    /// How the route words a refusal that the service makes for it once its handler is done, as of what the call
    /// would keep beyond its account's share (`Shares`): as the route's own refusals read, so that the game shows it.
    /// Unset, the refusal is an HTTP error with the words.
    std::function<Reply(const std::string& message)> refusalWords;

    /// The text and salt of the last "validateCode" checked, so that a test can make the code of any request as a
    /// client that knows the salts would, whatever fields the handler puts in the text and in whatever order.
    struct CodedText {
        std::string text;
        Salt salt;
    };
    mutable std::optional<CodedText> lastCoded;
    /// Whether `account` has checked the account's records.
    mutable bool accountChecked = false;
    /// The members that the account held as `account` first read it, so that one that the route adds without its
    /// record in `accountRecords` is seen as the call ends (`checkWritten`).
    mutable std::vector<std::string> membersRead;
};

}  // namespace service

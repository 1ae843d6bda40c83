#include "service/Call.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "service/Digests.h"
#include "service/Ledger.h"

namespace service {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
/// The fields that a route keeps whole, as a file, reading nothing in them, and that the service reads in no other
/// way: a save and a replay, as their bytes; the document of an older save, which lists every general and item of its
/// camp, longer than any list; an App Store receipt, which no route keeps. The body's limit bounds them, and an
/// account's share what it keeps of them.
constexpr std::pair<std::string_view, std::string_view> kKeptWhole[] = {
    {"/userGameDownload", "content"},          {"/cloudsave/upload", "saveFile"},
    {"/cloudsave/uploadNotCheck", "saveFile"}, {"/cloudsave/uploadWarVideo", "saveFile"},
    {"/uploadsavefile", "saveFile"},           {"/uploadreplay", "replayFile"},
    {"/payIOSComplete2017_New", "receipt"}};
/// What a number of a list is made of; anything else parts two of them.
constexpr const char* kDigits = "-0123456789";

std::string valueOf(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? "" : found->second;
}

/// One form signs its body before the verify token is added.
std::string withoutVerifyToken(const Json& body) {
    if (!body.is_object() || !body.contains("playerToken")) return toText(body);
    Json without = body;
    without.erase("playerToken");
    return toText(without);
}

}  // namespace

bool signatureFits(const Request& request, const std::vector<std::string>& tokens, const std::string& secret) {
    const std::string early = withoutVerifyToken(request.json());
    // A view of `early` itself: a choice between it and "" would make a copy that is gone before the loop reads it.
    const std::string_view earlyOrNone = early == "{}" ? std::string_view() : std::string_view(early);
    const std::pair<std::string, std::string_view> forms[] = {
        {request.path, request.body},
        {request.path, early},
        {request.path, earlyOrNone},
        {"http://" + request.header("host") + request.path, request.body}};
    const std::string signature = request.header("signature");
    for (const std::string& token : tokens)
        for (const auto& [target, text] : forms)
            if (sha256(std::string(target).append(token).append(text).append(secret)) == signature) return true;
    return false;
}

bool nestsTooDeep(std::string_view text) {
    // The parser passes over a byte-order mark before the blanks, and so does the count.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == text.npos || (text[first] != '[' && text[first] != '{')) return false;
    int depth = 0;
    bool inText = false, escaped = false;
    for (const char c : text.substr(first)) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestJson) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

namespace {

/// Whether JSON holds a text or a name that is longer than `kLongestText`.
bool holdsLongText(const Json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().size() > kLongestText;
    if (value.is_array()) return std::ranges::any_of(value, holdsLongText);
    if (!value.is_object()) return false;
    for (auto member = value.begin(); member != value.end(); ++member)
        if (member.key().size() > kLongestText || holdsLongText(member.value())) return true;
    return false;
}

}  // namespace

std::optional<std::string> beyondAnyGames(std::string_view path, const std::map<std::string, std::string>& fields) {
    if (fields.size() > kMostFields) return fmt::format("{} fields are more than any game sends", fields.size());
    for (const auto& [name, text] : fields) {
        if (name.size() > kLongestText)
            return fmt::format("a field's name of {} bytes is longer than any", name.size());
        if (std::ranges::count(kKeptWhole, std::pair(path, std::string_view(name)))) continue;
        const size_t first = text.find_first_not_of(" \t\r\n");
        // A list or an object, as JSON text, may be longer; each text and name in it may not.
        const Json list = first != text.npos && (text[first] == '[' || text[first] == '{') && text.size() > kLongestText
                              ? parseJson(text)
                              : Json();
        if (!list.is_structured()) {
            if (text.size() > kLongestText)
                return fmt::format("\"{}\" is longer than any text that a game sends", name);
            continue;
        }
        if (text.size() > kLongestList) return fmt::format("\"{}\" lists more than any game sends", name);
        if (holdsLongText(list)) return fmt::format("\"{}\" holds a text longer than any that a game sends", name);
    }
    return std::nullopt;
}

int64_t costOf(int64_t count, int64_t price) {
    int64_t cost = 0;
    if (count < 0 || price < 0 || __builtin_mul_overflow(count, price, &cost))
        throw BadInput(fmt::format("{} at {} each is no price", count, price));
    return cost;
}

Json parseJson(std::string_view text) {
    // The count sees every array and object that the parser would open, so that no value that reaches a handler nests
    // deeper than it allows. The parser's own callback could count them too, but it looks through a whole list at the
    // end of each object in it: a list of objects would cost the square of its length.
    if (nestsTooDeep(text)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

std::string Request::header(const std::string& name) const {
    return valueOf(headers, name);
}

std::string Request::field(const std::string& name) const {
    fieldsAsked.insert(name);
    return valueOf(fields, name);
}

int64_t Request::number(const std::string& name) const {
    const std::string text = field(name);
    if (text.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const int64_t value = std::strtoll(text.c_str(), &end, 10);
    // Up to the field's end: a zero byte, as "%00" sends, ends no number.
    if (errno == ERANGE || end != text.c_str() + text.size() || text.find_first_of(" \t\n") != text.npos)
        throw BadInput(fmt::format("\"{}\" is no whole number", name));
    return value;
}

std::vector<int64_t> Request::numbers(const std::string& name) const {
    const std::string text = field(name);
    if (text.size() > kLongestList) throw BadInput(fmt::format("\"{}\" lists more than any game sends", name));
    std::vector<int64_t> numbers;
    for (size_t start = text.find_first_of(kDigits); start != text.npos; start = text.find_first_of(kDigits, start)) {
        const size_t end = std::min(text.find_first_not_of(kDigits, start), text.size());
        const std::string number = text.substr(start, end - start);
        char* parsed = nullptr;
        errno = 0;
        numbers.push_back(std::strtoll(number.c_str(), &parsed, 10));
        if (errno == ERANGE || parsed != number.c_str() + number.size())
            throw BadInput(fmt::format("\"{}\" lists no whole numbers", name));
        start = end;
    }
    return numbers;
}

std::string Request::key(const std::string& name) const {
    std::string text = field(name);
    if (text.size() > kLongestKey) throw BadInput(fmt::format("\"{}\" is longer than any id", name));
    return text;
}

int64_t Request::count(const std::string& name, int64_t least, int64_t most) const {
    const int64_t value = number(name);
    if (field(name).empty() || value < least || value > most)
        throw BadInput(fmt::format("\"{}\" must be from {} to {}", name, least, most));
    return value;
}

std::string Request::sha256Of(const std::string& name) const {
    fieldsAsked.insert(name);
    if (const auto taken = longFieldDigests.find(name); taken != longFieldDigests.end()) return taken->second.sha256;
    const auto found = fields.find(name);
    return sha256(found != fields.end() ? std::string_view(found->second) : std::string_view());
}

std::string Request::md5Of(const std::string& salt, const std::string& name) const {
    fieldsAsked.insert(name);
    if (const auto taken = longFieldDigests.find(name);
        taken != longFieldDigests.end() && !taken->second.md5.empty() && taken->second.salt == salt)
        return taken->second.md5;
    const auto found = fields.find(name);
    return md5(found != fields.end() ? salt + found->second : salt);
}

void Request::digestLongFields(const std::string& salt) {
    const bool checked = fields.contains("fileMd5");
    for (const auto& [name, value] : fields) {
        if (value.size() <= kLongestList) continue;
        Digests& taken = longFieldDigests[name];
        taken.sha256 = sha256(value);
        if (checked) taken = {taken.sha256, salt, md5(salt + value)};
    }
}

const Json& Request::json() const {
    if (!parsedBody) {
        Json value = parseJson(body);
        parsedBody = std::make_shared<const Json>(value.is_discarded() ? Json() : std::move(value));
    }
    return *parsedBody;
}

Reply Reply::bytes(std::string content) {
    Reply reply{Json()};
    reply.body = std::move(content);
    reply.type = "application/octet-stream";
    return reply;
}

Reply Reply::fromFile(std::shared_ptr<std::FILE> opened, Change change) {
    Reply reply = bytes({});
    reply.file = std::move(opened);
    reply.change = std::move(change);
    return reply;
}

Reply Reply::fromBase64File(std::shared_ptr<std::FILE> opened) {
    Reply reply = fromFile(std::move(opened));
    reply.base64 = reply.unsettled = true;
    return reply;
}

void Reply::settle() {
    const bool damaged = file && ((!md5.empty() && md5OfFile(md5Salt, fileno(file.get())) != md5) ||
                                  (!sha256.empty() && sha256OfFile(fileno(file.get())) != sha256));
    if (damaged) {
        fmt::print(stderr, "[service] a kept file is damaged: its bytes are not those whose digest was kept\n");
        *this = Reply(Json{{"code", -1}, {"message", fmt::format("The copy of this {} kept here is damaged.", kept)}});
        status = kServerError;
        return;
    }
    if (!std::exchange(unsettled, false)) return;
    // Read through once, a piece at a time: each piece of whole groups of four decodes alone.
    constexpr size_t kPiece = 64 << 10;
    struct stat status {};
    const int read = fileno(file.get());
    std::string piece(kPiece, '\0');
    bool whole = ::fstat(read, &status) == 0;
    for (off_t at = 0; whole && at < status.st_size;) {
        const ssize_t got = ::pread(read, piece.data(), kPiece, at);
        const std::string_view part(piece.data(), static_cast<size_t>(std::max<ssize_t>(got, 0)));
        const bool last = at + got >= status.st_size;
        whole = got > 0 && part.size() % 4 == 0 && (last || part.find('=') == part.npos) && !fromBase64(part).empty() &&
                part.find_first_of(" \r\n\t") == part.npos;
        at += got;
    }
    if (whole) return;
    // Text that is not, which an older game may have sent, goes out decoded whole, as it always has.
    std::string text;
    for (ssize_t got = 0; (got = ::pread(read, piece.data(), kPiece, static_cast<off_t>(text.size()))) > 0;)
        text.append(piece, 0, static_cast<size_t>(got));
    base64 = false;
    file.reset();
    body = fromBase64(text);
}

std::string Call::token() const {
    for (const std::string& given : {header("token"), field("gameToken"), field("token")})
        if (!given.empty()) return given;
    return {};
}

Account Call::account() const {
    Json* found = store.accountRow(token());
    if (!found) throw Refusal(kForbidden, "unknown token");
    // Once, as the call first reads it: what the route makes of its records halfway is no one's hand.
    if (!accountChecked) {
        checkRecords(*found);
        if (found->is_object())
            for (const auto& [member, value] : found->items()) membersRead.push_back(member);
    }
    accountChecked = true;
    return Account(*found);
}

std::optional<OtherAccount> Call::peekAccount(const std::string& token) const {
    const Json* found = store.peekAccountRow(token);
    return found ? std::optional<OtherAccount>(OtherAccount(*found)) : std::nullopt;
}

std::optional<OtherAccount> Call::accountWhere(const Record& record, int64_t number) const {
    const Json* found = store.accountRowWhere(record.member, number);
    return found ? std::optional<OtherAccount>(OtherAccount(*found)) : std::nullopt;
}

std::optional<Account> Call::otherAccount(const std::string& token) const {
    Json* found = store.otherAccountRow(token);
    return found ? std::optional<Account>(Account(*found)) : std::nullopt;
}

Account Call::newAccount(const std::string& token) const {
    return Account(store.addAccountRow(token, Json::object()));
}

void Call::checkSignature() const {
    if (headers.contains("token")) {
        const bool fits =
            signedByItsToken ? *signedByItsToken : signatureFits(*this, {header("token")}, config.secrets.signing);
        if (!fits) throw Refusal(kForbidden, "wrong signature");
        return;
    }
    // The form for use before login has no token header, yet signs with the token once there is one: that of a
    // game that is playing, so one of the accounts in use lately. It is the short version check; a longer body would
    // cost a digest of it for each of those accounts, under the service's one lock.
    if (body.size() > kLongestList) throw Refusal(kForbidden, "wrong signature");
    std::vector<std::string> tokens{""};
    tokens.insert(tokens.end(), store.recentTokens().begin(), store.recentTokens().end());
    if (!signatureFits(*this, tokens, config.secrets.signing)) throw Refusal(kForbidden, "wrong signature");
}

void Call::checkCode(const std::string& text, Salt salt) const {
    const std::string& prefix = salt == Salt::Kq ? config.secrets.kqMd5Salt : config.secrets.md5Salt;
    lastCoded = CodedText{text, salt};
    if (md5(prefix + text) != field("validateCode")) throw Refusal(kForbidden, "wrong validateCode");
}

void Call::checkSignedCode(const std::string& checkText) const {
    const std::string tokenPart = headers.contains("token") ? "&gameToken=" + header("token") : "";
    checkCode("gamePackage=" + header("gamepackage") + tokenPart + "&platform=" + header("platform") + checkText,
              Salt::Kq);
}

void Call::checkFormCode(const std::string& first, Salt salt) const {
    const size_t start = ("&" + body).find("&" + first + "=");
    const size_t end = body.find("&validateCode=");
    if (end == body.npos || start > end) throw Refusal(kForbidden, "no validateCode");
    checkCode(body.substr(start, end - start), salt);
}

}  // namespace service

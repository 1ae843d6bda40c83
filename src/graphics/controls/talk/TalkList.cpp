/*
 * Cuts a story text into talk items, one for each speech, and seats speakers in the talk-actor
 * slots of qvData. The parsers walk the text with a Reader: a piece that starts with '&' is looked
 * up as a speaker, the pieces after it become his lines with name markers filled in, and append
 * stores the item. A successful lookup also sets title, so after parsing it names the last speaker
 * found. Parsing adds to the items already in the list and doesn't clear them.
 */
#include "graphics/controls/talk/TalkList.h"

#include <algorithm>
#include <utility>

#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"

namespace {

constexpr auto kNowhere = std::string_view::npos;
constexpr std::string_view kWrittenBreak = "\\n";
constexpr const char* kDigits = "0123456789";
constexpr int kLastSlot = 3;

const ArmyRename* ownHero() {
    return qvData->dicOwnhero.find(0);
}

std::string withGeneralNames(std::string_view line) {
    std::string text(line);
    if (line.find("*.") != kNowhere || line.find("*+") != kNowhere || line.find("*,") != kNowhere)
        qvData->string_replace(text);
    return text;
}

/// Every marker means the own hero, whatever its number.
std::string withHeroNames(std::string_view line, const ArmyRename& hero) {
    // A marker is the star, a kind and one more byte: '.' gives surname and name, '+' the surname,
    // ',' the name. "*.1 left" becomes the full name and " left"; after another kind the three
    // bytes go and nothing replaces them.
    constexpr size_t kMarkerBytes = 3;
    std::string text;
    for (size_t star; (star = line.find('*')) != kNowhere;) {
        text += line.substr(0, star);
        const char kind = star + 1 < line.size() ? line[star + 1] : '\0';
        if (kind == '.' || kind == '+') text += hero.surname;
        if (kind == '.' || kind == ',') text += hero.name;
        line.remove_prefix(std::min(star + kMarkerBytes, line.size()));
    }
    return text += line;
}

void pairUp(TalkItem& previous, TalkItem& next) {
    if (!modConst->EDITION_BUST_PORTRAITS || !(history->inStory() || history->inBattle())) return;
    if (previous.speakerId == next.speakerId) return;
    // With three different speakers in turn, the second is paired with the first and then
    // overwritten with the third. So an item ends up with the exchange it opens, and the last item
    // with the one it closes.
    previous.pairFirst = next.pairFirst = previous.speakerId;
    previous.pairSecond = next.pairSecond = next.speakerId;
}

void seat(const TalkItem& item) {
    for (int i = 0; i < qvData->talkActors.size(); ++i) {
        TalkActor& slot = *qvData->talkActors.find(i);
        // A speaker who changes slots gives up the old one, so he stands in one place at a time.
        if (i == item.position)
            slot.actorId = item.speakerId;
        else if (slot.actorId == item.speakerId)
            emptyTalkSlot(slot);
    }
}

}  // namespace

void emptyTalkSlot(TalkActor& slot) {
    slot.image = nullptr;
    slot.actorId = TalkActor::kEmpty;
    slot.slotValue1 = slot.slotValue2 = 0;
}

std::string replaceTalkVariables(std::string text) {
    constexpr std::string_view kOpening = "var2[";
    for (size_t at = 0; (at = text.find(kOpening, at)) != kNowhere;) {
        const size_t digits = at + kOpening.size();
        const size_t close = text.find_first_not_of(kDigits, digits);
        if (close == kNowhere || close == digits || text[close] != ']') {
            // Not a plain number in brackets: step over the opening, or find would return the same
            // place for ever. In "var2[var2[3]]" this passes the outer reference, and the restart
            // below takes it up once the inner one has become a number.
            at = digits;
            continue;
        }
        const int number = StringToInt(text.substr(digits, close - digits));
        engine::log::debug("Val:{}", number);
        text.replace(at, close + 1 - at, std::to_string(history->var(number)));
        at = 0;  // the value may complete a reference around it
    }
    return text;
}

/// Takes a text apart piece by piece. A text that ends with a break has a last, empty piece.
class TalkList::Reader {
public:
    explicit Reader(std::string_view text) : rest(text), ended(text.empty()) {}

    bool done() const { return ended; }
    bool atSpeaker() const { return rest.starts_with('&'); }

    /// Up to the first of the breaks that the rest holds at all, else to its end.
    std::string_view upTo(std::initializer_list<std::string_view> breaks) {
        // Marks are tried in the order given, not by where they stand: with '|' before the newline
        // in the list, the text "a", newline, "b|c" gives "a", newline, "b" as one piece.
        for (const std::string_view mark : breaks) {
            const size_t at = rest.find(mark);
            if (at == kNowhere) continue;
            const std::string_view piece = rest.substr(0, at);
            rest.remove_prefix(at + mark.size());
            return piece;
        }
        ended = true;
        return std::exchange(rest, {});
    }

private:
    std::string_view rest;
    bool ended;
};

void TalkList::setTitle(std::string_view name) {
    name = name.substr(0, ActorAttr::kMaxNameBytes);
    title = name.substr(0, name.find_first_of(kDigits));
}

void TalkList::append(TalkItem item) {
    if (item.lines.empty()) item.lines.emplace_back();
    items.push_back(std::move(item));
}

int TalkList::findSpeaker(std::string_view name) {
    const ArmyRename* hero = ownHero();
    for (const ActorAttr& general : qvData->dicHero) {
        if (general.name == name) {
            setTitle(general.getActorName());
            return general.hid;
        }
        // Tested inside the loop, so the own hero's name wins over all generals but the first. His
        // hid is one above his key in dicHero, hence the - 1.
        if (hero && qvData->ownHeroName == name) {
            setTitle(qvData->dicHero[hero->hid - 1].getActorName());
            return hero->hid - 1;
        }
    }
    // No match leaves title as it was.
    return TalkItem::kNarrator;
}

int TalkList::findMarkedSpeaker(std::string_view name) {
    constexpr size_t kMaxDigits = 4;
    if (const ArmyRename* hero = ownHero(); hero && name.starts_with('*')) {
        setTitle(qvData->ownHeroName);
        return hero->hid - 1;
    }
    if (!name.starts_with("*.")) return findSpeaker(name);

    const int number = StringToInt(name.substr(2, kMaxDigits));
    const ActorAttr* general = qvData->dicHero.find(number);
    if (!general) return TalkItem::kNarrator;
    setTitle(general->getActorName());
    return number;
}

void TalkList::GenerateTalkList(std::string_view text, int speaker) {
    TalkItem item(speaker);
    for (Reader reader(text); !reader.done();) {
        const std::string_view line = reader.upTo({"\n", kWrittenBreak});
        item.lines.push_back(box == Box::Layout ? withGeneralNames(line) : std::string(line));
    }
    append(std::move(item));
}

void TalkList::GenerateTalkList(std::string_view text) {
    const size_t start = text.find('&');
    if (start == kNowhere) return GenerateTalkList(text, TalkItem::kNarrator);

    const ArmyRename* hero = ownHero();
    for (Reader reader(text.substr(start)); !reader.done();) {
        // The reader stands on '&' at each pass, so the piece has at least that one byte for
        // substr(1) to drop.
        TalkItem item(findMarkedSpeaker(reader.upTo({"\n", kWrittenBreak}).substr(1)));
        if (!items.empty()) pairUp(items.back(), item);
        while (!reader.done() && !reader.atSpeaker()) {
            const std::string_view line = reader.upTo({"\n"});
            item.lines.push_back(hero ? withHeroNames(line, *hero) : withGeneralNames(line));
        }
        append(std::move(item));
    }
}

void TalkList::newGenerateTalkList(std::string_view text, int speaker) {
    TalkItem item(speaker);
    for (Reader reader(text); !reader.done();) item.lines.emplace_back(reader.upTo({"\n", kWrittenBreak}));
    item.position = 0;
    for (TalkActor& slot : qvData->talkActors) emptyTalkSlot(slot);
    seat(item);
    append(std::move(item));
}

void TalkList::readNewLine(Reader& reader, TalkItem& item) {
    std::string_view line = reader.upTo({"\n"});
    positionCode = 0;
    // A one-byte line counts as a slot only if more text follows. "3" gives slot 2, and "7" gives
    // 6, which is past the last slot and falls back to 0.
    if (line.size() == 1 && !reader.done()) {
        const int slot = StringToInt(line) - 1;
        positionCode = slot > kLastSlot ? 0 : slot;
        newFormat = true;
        line = reader.upTo({"\n"});
    }
    // The first slot holds for the whole item; positionCode goes on to follow the latest line.
    if (item.position < 0) item.position = positionCode;

    const ArmyRename* hero = ownHero();
    item.lines.push_back(hero ? withHeroNames(line, *hero) : std::string(line));
    if (box == Box::Layout || modConst->IS_USING_NEW_TALK == 1) seat(item);
}

void TalkList::newGenerateTalkList(std::string_view text) {
    const size_t start = text.find('&');
    if (start == kNowhere) {
        newFormat = false;
        return GenerateTalkList(text, TalkItem::kNarrator);
    }

    for (Reader reader(text.substr(start)); !reader.done();) {
        TalkItem item(findSpeaker(reader.upTo({"|", "\n", kWrittenBreak}).substr(1)));
        while (!reader.done() && !reader.atSpeaker()) readNewLine(reader, item);
        item.position = std::max(item.position, 0);
        append(std::move(item));
    }
}

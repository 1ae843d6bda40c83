#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TalkActor;

/// One speaker and what he says.
struct TalkItem {
    static constexpr uint16_t kNarrator = 10000;

    explicit TalkItem(int speaker = kNarrator) : speakerId(static_cast<uint16_t>(speaker)) {}

    uint16_t speakerId;
    std::vector<std::string> lines;       ///< never empty in a parsed item; colour codes are still in them
    int pairFirst = -1, pairSecond = -1;  ///< the left and right bust of an exchange
    int position = -1;                    ///< the talk-actor slot, in the newer format
};

void emptyTalkSlot(TalkActor& slot);

/// Puts the value of script variable N in place of every "var2[N]".
std::string replaceTalkVariables(std::string text);

/// A story text cut into talk items, for both dialogue boxes.
///
/// A line that begins with '&' names a speaker, and the lines below it are his. The newer format may end the name with
/// '|', and a line of one digit says in which of the four talk-actor slots he stands.
class TalkList {
public:
    /// The boxes differ in small things: the hand-drawn one leaves name markers in a single speaker's text, and seats
    /// speakers only under IS_USING_NEW_TALK.
    enum class Box { HandDrawn, Layout };

    explicit TalkList(Box parsedFor) : box(parsedFor) {}

    void GenerateTalkList(std::string_view text, int speaker);
    void GenerateTalkList(std::string_view text);
    /// Leaves the speaker alone in the first slot.
    void newGenerateTalkList(std::string_view text, int speaker);
    void newGenerateTalkList(std::string_view text);

    /// Keeps at most 19 bytes, and nothing from the first digit on.
    void setTitle(std::string_view name);

    std::vector<TalkItem> items;
    std::string title;       ///< the speaker's name as the box shows it
    int positionCode = -1;   ///< the slot that the last line of the newer format named
    bool newFormat = false;  ///< the newer parser corrects it by what it finds

private:
    class Reader;

    void append(TalkItem item);
    int findSpeaker(std::string_view name);
    int findMarkedSpeaker(std::string_view name);
    void readNewLine(Reader& reader, TalkItem& item);

    Box box;
};

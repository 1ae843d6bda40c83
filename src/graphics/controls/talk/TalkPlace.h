#pragma once

#include <string>
#include <vector>

#include "graphics/DRect.h"
#include "state/FaceNumber.h"

class HistoryActor;
struct TalkItem;

/// Where a dialogue box stands: the `mode` of the hand-drawn box and the `kind` of the other.
enum TalkPlace : int {
    kTalkOnMap = 0,    ///< next to the speaker on the battle map
    kTalkInStory = 1,  ///< at the top or the bottom of a story scene
    kTalkNotice = 2,   ///< not placed by its speaker
    kTalkInDuel = 3,   ///< in a corner, by side; the layout box shows hints with it
    kTalkGuide = 4,    ///< bottom right
    kTalkBanner = 5,
};

/// The rectangle of a dialogue box and the side of its face. Each rule changes only what it has an opinion on.
struct TalkPlacement {
    static constexpr int kWidth = 456, kHeight = 118;

    DRect rect;
    int side = 0;  ///< 0 left, 1 right
    /// Where a box on the map stands, seen from the speaker.
    enum class Corner { None = -1, Right, Left, Above, Below } boxCorner = Corner::None;

    void takeSpeechSize();
    /// Fitted to the text, in the middle of the screen.
    void forNarration(const std::vector<std::string>& lines);
    /// For kTalkOnMap, which scrolls the map to the speaker, and kTalkGuide. `lift` raises a box to his left.
    void onMap(int place, HistoryActor& speaker, bool atViewCentre, int lift);
    void inStory(const HistoryActor& speaker);
    void inDuel();
    /// Beside the busts, which it puts up.
    void besideBusts(const TalkItem& item);
    /// The rules of the newer format. False for a place in which it shows no general.
    bool onStage(int place, HistoryActor& speaker, const TalkItem& item);
};

/// Gives the general the speaking mark of the story scenes, and makes him the selected one.
void markSpeaker(HistoryActor& speaker);
void unmarkSpeaker();
/// Takes the busts of a conversation down.
void resetTalkPair();
inline constexpr int kLastTalkFace = 9999;
std::string talkFacePath(int number);
/// Reads the face into a talk-actor slot. The slots own no pictures, so it is kept here until the slot gets the next.
void loadTalkSlotFace(int slot, int number);

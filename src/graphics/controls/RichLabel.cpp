/*
 * Shows a talk item by item in a box placed to suit its speaker. A constructor parses the text,
 * steps to the first item and loads the pictures around it. A release or key then turns the page;
 * when the pager reports the item's lines used up, the label steps to the next item, and past the
 * last one it sends its id to the owner. There are two parallel paths, chosen by the talk's format
 * flag: they share the item index, the placement and the narration, but differ in how they place a
 * speaker and where the face goes.
 */
#include "graphics/controls/RichLabel.h"

#include <algorithm>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/GameKey.h"
#include "scenes/BustState.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr const char* kTile = "Mark/47.png";
constexpr const char* kBustFrame = "Mark/72.png";
constexpr const char* kClassicFrame = "Mark/74.png";
constexpr const char* kStageFrame = "Mark/75.png";
constexpr int kLastBustFace = 1249;

/// The rows of the frame buffer that show. Outside a battle a screen taller than the picture shows only the picture's
/// height of it.
int shownHeight() {
    const int height = ChessViewTool::getInstance()->getScreenHeight();
    const ChessApplication* application = ChessApplication::getInstance();
    const ChessLayer* layer = application ? application->getChessLayer() : nullptr;
    return layer ? std::min(height, static_cast<int>(layer->getContentSize().height)) : height;
}

// Looks the actor up again by id, so a speaker with a record but no entry found there counts as
// absent.
bool isPresent(const HistoryActor& general) {
    const HistoryActor* found = history->FindActor(general.actorId);
    return found && found->battleState == Presence::OnField && found->leaving == 0;
}

}  // namespace

RichLabel::RichLabel(int controlId, int place) : QVControl({}, controlId), mode(place) {}

RichLabel::RichLabel(std::string_view text, int controlId, int place) : RichLabel(controlId, place) {
    talk.GenerateTalkList(replaceTalkVariables(std::string(text)));
    // The owner is not set while a constructor runs, so a message sent from this call reaches
    // nobody.
    nextItem();
    const char* frame = modConst->IS_USING_NEW_TALK ? kStageFrame : kClassicFrame;
    loadPictures(CreateGlobalImageFile(kTile), modConst->EDITION_BUST_PORTRAITS ? kBustFrame : frame);
}

RichLabel::RichLabel(std::string_view text, int controlId, int speaker, int place)
    : RichLabel(text, controlId, speaker, place, 0) {}

RichLabel::RichLabel(std::string_view text, int controlId, int speaker, int place, int faceSide)
    : RichLabel(controlId, place) {
    // Set before the speech is shown, because that already places the first item.
    placement.side = faceSide;
    showSpeech(text, speaker);
}

RichLabel::RichLabel(std::string_view text, int controlId, int speaker, int place, bool fixed)
    : RichLabel(controlId, place) {
    // Read while the first item is placed, so it cannot be set afterwards.
    fixedPosition = fixed;
    showSpeech(text, speaker);
}

RichLabel::RichLabel(std::string_view text, int controlId, int place, bool newTalk, int speaker, bool parseAll)
    : RichLabel(controlId, place) {
    talk.newFormat = newTalk;
    const std::string filled = replaceTalkVariables(std::string(text));
    if (speaker < 0 || parseAll)
        talk.newGenerateTalkList(filled);
    else
        talk.newGenerateTalkList(filled, speaker);
    newNextItem();
    loadPictures(CreateGlobalImageFile(kTile), modConst->IS_USING_NEW_TALK ? kStageFrame : nullptr);
}

RichLabel::~RichLabel() {
    resetTalkPair();
    unmarkSpeaker();
}

void RichLabel::showSpeech(std::string_view text, int speaker) {
    talk.GenerateTalkList(text, speaker);
    nextItem();
    loadPictures(CreateGlobalImage("Mark/47"), kClassicFrame);
}

void RichLabel::loadPictures(ImagePtr tile, const char* frame) {
    tileImage = std::move(tile);
    bannerImage = CreateGlobalImageFile("Mark/68.png");
    // Compares addresses, not text: the caller has to pass the constant itself. Null leaves the
    // frame unset.
    if (frame) frameImage = frame == kBustFrame ? CreateGlobalImageFile(frame) : CreateGlobalImageFile(frame, 1);
}

RichLabel* RichLabel::setDelay(int frames) {
    delay = frames;
    return this;
}

const TalkItem* RichLabel::currentItem() const {
    return itemIndex >= 0 && itemIndex < std::ssize(talk.items) ? &talk.items[itemIndex] : nullptr;
}

bool RichLabel::pointerPressed(int, int) {
    // The position is ignored, so a press anywhere is taken.
    return pressed = true;
}

bool RichLabel::pointerReleased(int x, int y) {
    // Clears the press in either case; a release without a press before it turns nothing.
    return std::exchange(pressed, false) && RpointerReleased(x, y);
}

bool RichLabel::RpointerPressed(int, int) {
    return true;
}

bool RichLabel::RpointerReleased(int, int) {
    talk.newFormat ? newNextPage() : nextPage();
    return true;
}

void RichLabel::onPressed(int key) {
    // Goes past the pressed flag, which a key never sets.
    if (key == kKeyEnter || key == kKeySpace) RpointerReleased(0, 0);
}

bool RichLabel::turnPage() {
    const TalkItem* item = currentItem();
    if (pager.complete) tickCount = 0;
    // True means that the caller should step to the next item. Without a current item it is false,
    // so taps after the end neither step on nor send the closing message again.
    return item && pager.turn(item->lines);
}

void RichLabel::nextPage() {
    if (turnPage()) nextItem();
}

void RichLabel::newNextPage() {
    if (turnPage()) newNextItem();
}

const TalkItem* RichLabel::stepToNextItem() {
    finished = false;
    // Equality makes this fire once: with three items, on the step to index 3. The item returned
    // is then null and the callers stop.
    if (++itemIndex == std::ssize(talk.items)) sendMessage(id);
    return currentItem();
}

// For an item whose speaker has no actor record. Only the height on the screen is worked out here;
// the left edge and the size come from the placement.
void RichLabel::showNarration(const TalkItem& item) {
    faceImage = nullptr;
    placement.forNarration(item.lines);
    takePlacement();
    // In the middle of what shows, which is the screen's middle unless the screen is taller than the picture.
    rect.y = std::max(0, (shownHeight() - rect.height) / 2);
}

void RichLabel::nextItem() {
    resetTalkPair();
    const TalkItem* item = stepToNextItem();
    if (!item) return;
    if (mode == kTalkInStory) unmarkSpeaker();

    HistoryActor* speaker = history->actor(item->speakerId);
    if (!speaker) return showNarration(*item);
    history->LoadBattleActorImage(item->speakerId);
    // In these cases a speaker may talk without standing on the field. Otherwise an absent one
    // marks the label finished, and the box, face and title are not updated for the item.
    const bool offStageWillDo =
        mode == kTalkInStory || fixedPosition || (modConst->EDITION_BUST_PORTRAITS && mode == kTalkOnMap);
    if (!offStageWillDo && !isPresent(*speaker)) {
        finished = true;
        return;
    }

    placeBy(*speaker, *item);
    loadFace(*item);
    talk.setTitle(qvData->dicHero[item->speakerId].getActorName());
}

// Chooses the position by mode, then takes the size and copies the result. The bust edition
// replaces the position in the story and on the map, but not in a duel. A mode without a branch
// keeps the position that the placement already has.
void RichLabel::placeBy(HistoryActor& speaker, const TalkItem& item) {
    const bool busts = modConst->EDITION_BUST_PORTRAITS;
    if (mode == kTalkInStory) {
        markSpeaker(speaker);
        busts ? placement.besideBusts(item) : placement.inStory(speaker);
    } else if (mode == kTalkInDuel) {
        placement.inDuel();
    } else if (mode == kTalkOnMap || mode == kTalkGuide) {
        busts ? placement.besideBusts(item) : placement.onMap(mode, speaker, fixedPosition, kCellSize / 2);
        if (busts) history->bust_state[BustState::Shown] = 1;
    }
    placement.takeSpeechSize();
    takePlacement();
}

void RichLabel::takePlacement() {
    rect = placement.rect;
    const int screen = ChessViewTool::getInstance()->getScreenHeight(), shown = shownHeight();
    // A box that fits stays where it is. With a screen of 800 showing 600, a box of 100 at 650
    // ends too low: it moves up by 200 to 450, again 50 from the bottom. The inner limit, here
    // 500, keeps its lower edge in view, and 0 wins for a box taller than what shows.
    if (rect.y + rect.height <= shown) return;
    // Placed by the bottom of a screen that shows less: as far from the bottom of what shows.
    rect.y = std::max(0, std::min(rect.y - (screen - shown), shown - rect.height));
}

void RichLabel::newNextItem() {
    const TalkItem* item = stepToNextItem();
    if (!item) return;
    if (mode == kTalkOnMap || mode == kTalkInStory) unmarkSpeaker();

    HistoryActor* speaker = history->actor(item->speakerId);
    if (!speaker) return showNarration(*item);
    history->LoadBattleActorImage(item->speakerId);
    // The placement itself decides whether the speaker can appear; if not, the rectangle is not
    // taken over.
    finished = !placement.onStage(mode, *speaker, *item);
    if (finished) return;

    takePlacement();
    // Only the value 1 puts the face into a slot of the stage; otherwise the label holds it, as on
    // the older path.
    modConst->IS_USING_NEW_TALK == 1 ? loadSlotFace(*item) : loadFace(*item);
    talk.setTitle(qvData->dicHero[item->speakerId].getActorName());
}

void RichLabel::loadFace(const TalkItem& item) {
    constexpr float kHdFaceScale = 0.3f;
    // Not checked for null here: both callers turn to narration first when the speaker has no
    // record.
    const int faceId = history->actor(item.speakerId)->faceId;
    if (modConst->EDITION_BUST_PORTRAITS) {
        if (faceId >= 0 && faceId <= kLastBustFace) faceImage = history->GetBustImage(item.speakerId, 0);
        return;
    }

    const int number = classicFaceNumber(faceId);
    if (number < 0 || number > kLastTalkFace) return;
    const bool fromFile = modConst->USE_HD_FACE == 1;
    // The face pointer only borrows. A shrunken file picture belongs to the label and is replaced
    // with the next one; the other pictures belong to the history's table and must not be freed
    // here.
    ownedFace = fromFile ? CreateShrinkImageFile(talkFacePath(number), kHdFaceScale, true) : nullptr;
    faceImage = fromFile ? ownedFace.get() : history->face_images[number];
}

// Gives the face to the slot named by the item's position, not to the label, and does nothing if
// there is no such slot.
void RichLabel::loadSlotFace(const TalkItem& item) {
    TalkActor* slot = qvData->talkActors.find(item.position);
    if (!slot) return;
    const int faceId = history->actor(item.speakerId)->faceId;
    if (modConst->EDITION_BUST_PORTRAITS) {
        // Indexed by the face id itself, whereas the table lookup below uses the converted number.
        if (faceId >= 0 && faceId <= kLastBustFace) slot->image = history->face_images[faceId];
        return;
    }

    const int number = classicFaceNumber(faceId);
    if (number < 0 || number > kLastTalkFace) return;
    if (modConst->USE_HD_FACE == 1)
        loadTalkSlotFace(item.position, number);
    else
        slot->image = history->face_images[number];
}

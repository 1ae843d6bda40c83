/*
 * Runs a talk from text to closing. setInfo picks a layout, cuts the text into items and steps to
 * the first; update then asks the pager for the lines to show in each frame, and press moves to
 * the next item once the pager is done with the current one. nextItem serves the old text format
 * and newNextItem the new one, both through stepToNextItem, which closes the box after the last
 * item. close also takes the view off through the controller, which ends isShow and lets the next
 * text in.
 */
#include "scenes/dialogue/RichLabelViewImp.h"

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/Director.h"
#include "scenes/RichLabelController.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"

bool RichLabelViewImp::init() {
    if (!BaseView::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize({visible.width * 2, visible.height * 2});
    return true;
}

void RichLabelViewImp::setInfo(const std::string& text, int place, int speaker, int rightSide, bool centred,
                               bool newFormat, bool wholeList) {
    if (RichLabelController::getInstance()->isShow()) return;
    // A skip takes the view off the screen with its box still in it.
    if (rootNode) rootNode->removeFromParent();

    kind = place;
    atViewCentre = centred;
    placement = {};
    placement.side = rightSide;
    pager.emplace();
    frameCounter = 0;
    itemIndex = -1;
    faceNodes.clear();
    lineLabels.clear();

    // Speaker 5 gives a talk box, but in a duel a hint box; a leading '&' gives a talk box in
    // either case, even with speaker -1.
    boxType = text.starts_with('&') || (speaker != -1 && kind != kTalkInDuel) ? BoxType::Talk : BoxType::Hint;
    const char* talkLayout = modConst->IS_USING_NEW_TALK ? "ty_RenWuDuiHua_2.csb" : "ty_RenWuDuiHua_1.csb";
    loadCsbFile(boxType == BoxType::Talk ? talkLayout : "ty_TiShi.csb");

    talk = TalkList(TalkList::Box::Layout);
    talk.newFormat = newFormat;
    const std::string filled = replaceTalkVariables(text);
    const bool oneItem = speaker >= 0 && !wholeList;
    if (newFormat) {
        oneItem ? talk.newGenerateTalkList(filled, speaker) : talk.newGenerateTalkList(filled);
        newNextItem();
    } else {
        oneItem ? talk.GenerateTalkList(filled, speaker) : talk.GenerateTalkList(filled);
        nextItem();
    }
    // Null when the layout did not load, or when an empty list made the step above close the box
    // at once.
    if (!rootNode) return;

    // The map is keyed by address, so entries of an earlier layout must go, or a new node at a
    // reused address could be mistaken for an old one.
    clearNodeStatus();
    operatNodeStatus(rootNode, rootNode->isVisible());
    addChild(rootNode);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (boxType == BoxType::Talk)
        rootNode->setPosition(ChessViewTool::getInstance()->getScreenWidth() / 2, 0);
    else
        rootNode->setPosition(static_cast<int>(visible.width) / 2, static_cast<int>(visible.height) / 2);
    scheduleUpdate();
}

const TalkItem* RichLabelViewImp::currentItem() const {
    return itemIndex >= 0 && itemIndex < std::ssize(talk.items) ? &talk.items[itemIndex] : nullptr;
}

void RichLabelViewImp::update(float) {
    if (closeRequested) return close();
    if (!rootNode || !currentItem()) return;

    const std::vector<std::string> lines = pager->advance(currentItem()->lines, frameCounter);
    if (boxType == BoxType::Talk) {
        showTalkFace();
        showTalkContent(lines);
    } else {
        showHintContent(lines);
    }
    if (RichLabelController::getInstance()->isShow()) placeBox();

    // The turn comes after the drawing, because press may end the talk, and close then drops the
    // `rootNode` that the drawing uses.
    if (pager->isDue(autoDelay != 0, true)) press();
    if (autoDelay == 0) TalkPager::blinkCursor(frameCounter);
    ++frameCounter;
}

void RichLabelViewImp::press() {
    const TalkItem* item = currentItem();
    if (item && pager->turn(item->lines)) talk.newFormat ? newNextItem() : nextItem();
}

void RichLabelViewImp::hide() {
    if (rootNode)
        close();
    else
        closeRequested = true;
}

void RichLabelViewImp::close() {
    if (rootNode) rootNode->removeFromParent();
    rootNode = nullptr;
    unscheduleUpdate();
    RichLabelController::getInstance()->removeFromParent();
    // The delay lasts for one talk; the next needs its own setDelay.
    autoDelay = 0;
    if (kind == kTalkInStory) unmarkSpeaker();
}

HistoryActor* RichLabelViewImp::stepToNextItem(bool unmark) {
    closeRequested = false;
    // With 3 items the index goes 0, 1, 2 and then 3, which closes the box and makes currentItem
    // null.
    if (++itemIndex == std::ssize(talk.items)) close();
    const TalkItem* item = currentItem();
    if (!item) return nullptr;
    if (unmark) unmarkSpeaker();

    // No actor for the id means narration: the placement is set here, as the callers return on
    // null.
    HistoryActor* speaker = history->actor(item->speakerId);
    if (speaker)
        history->LoadBattleActorImage(item->speakerId);
    else
        placement.forNarration(item->lines);
    return speaker;
}

void RichLabelViewImp::nextItem() {
    constexpr int kLowestY = 280, kTopMargin = 20;
    resetTalkPair();
    HistoryActor* speaker = stepToNextItem(kind == kTalkInStory);
    if (!speaker) return;

    if (kind == kTalkOnMap || kind == kTalkGuide) {
        placement.onMap(kind, *speaker, atViewCentre, 0);
        // On the map a y of -5 becomes 20 and 350 becomes 280, while 100 stays; a guide's y is
        // left alone.
        if (int& y = placement.rect.y; kind == kTalkOnMap) y = y < 0 ? kTopMargin : std::min(y, kLowestY);
    } else if (kind == kTalkInStory) {
        markSpeaker(*speaker);
        placement.side = 1;  // unless he looks to the right
        placement.inStory(*speaker);
    } else if (kind == kTalkInDuel) {
        placement.inDuel();
    }
    placement.takeSpeechSize();
    talk.setTitle(qvData->dicHero[speaker->actorId].getActorName());
    const int face = modConst->EDITION_BUST_PORTRAITS ? speaker->faceId : classicFaceNumber(speaker->faceId);
    if (TalkActor* slot = qvData->talkActors.find(0)) slot->slotText = talkFacePath(face);
}

void RichLabelViewImp::newNextItem() {
    HistoryActor* speaker = stepToNextItem(kind == kTalkOnMap || kind == kTalkInStory);
    if (!speaker) return;

    const TalkItem& item = *currentItem();
    // A refused place does not close the box here but leaves that to the next update.
    closeRequested = !placement.onStage(kind, *speaker, item);
    if (closeRequested) return;
    if (const int face = classicFaceNumber(speaker->faceId); face <= kLastTalkFace)
        loadTalkSlotFace(item.position, face);
    talk.setTitle(qvData->dicHero[speaker->actorId].getActorName());
}

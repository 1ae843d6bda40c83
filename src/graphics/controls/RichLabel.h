#pragma once

#include <string_view>

#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"
#include "graphics/controls/talk/TalkList.h"
#include "graphics/controls/talk/TalkPager.h"
#include "graphics/controls/talk/TalkPlace.h"

/// The hand-drawn dialogue box. After its last page it sends its id to its screen, which removes it.
/// `place` is a TalkPlace.
class RichLabel : public QVControl {
public:
    /// A whole talk list in the older format.
    RichLabel(std::string_view text, int controlId, int place);
    RichLabel(std::string_view text, int controlId, int speaker, int place);
    RichLabel(std::string_view text, int controlId, int speaker, int place, int faceSide);
    /// `fixed` places the box as if the speaker stood in the middle of the screen.
    RichLabel(std::string_view text, int controlId, int speaker, int place, bool fixed);
    /// The newer format. With a negative speaker, or with `parseAll`, the text names its own speakers.
    RichLabel(std::string_view text, int controlId, int place, bool newTalk, int speaker, bool parseAll);
    ~RichLabel() override;

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    bool RpointerReleased(int x, int y) override;
    /// Enter turns the page, as a tap does.
    void onPressed(int key) override;
    void onPaint(DBufferGraphics* graphics) override;

    /// Not 0: the box turns its pages by itself.
    RichLabel* setDelay(int frames);
    bool turnsItsPages() const { return delay != 0; }

    /// Completes the page, or turns it. The first goes on with `nextItem`, the second with `newNextItem`.
    void nextPage();
    void newNextPage();

    const TalkList& getTalk() const { return talk; }
    const TalkPager& getPager() const { return pager; }
    /// Null after the last.
    const TalkItem* currentItem() const;

private:
    RichLabel(int controlId, int place);
    void showSpeech(std::string_view text, int speaker);
    void loadPictures(ImagePtr tile, const char* frame);

    /// True when the item is over.
    bool turnPage();
    void nextItem();
    void newNextItem();
    const TalkItem* stepToNextItem();
    void showNarration(const TalkItem& item);
    void placeBy(HistoryActor& speaker, const TalkItem& item);
    /// Takes the placement's box onto the rows of the frame buffer that show.
    void takePlacement();
    void loadFace(const TalkItem& item);
    void loadSlotFace(const TalkItem& item);

    // ---- Painting
    void paintGround(DBufferGraphics* graphics, bool tiled);
    void paintStage(DBufferGraphics* graphics);
    void drawTalkActorFace(DBufferGraphics* graphics);
    void drawTalkActorName(DBufferGraphics* graphics);
    void drawPageList(DBufferGraphics* graphics);
    bool hasFaceBox() const;
    /// These two give the origin of the text.
    DPoint paintPlainFaceBox(DBufferGraphics* graphics);
    DPoint paintClassicFaceBox(DBufferGraphics* graphics);
    void paintTitle(DBufferGraphics* graphics, int x, int y);
    void paintPage(DBufferGraphics* graphics, DPoint origin);

    TalkList talk{TalkList::Box::HandDrawn};
    TalkPager pager;
    TalkPlacement placement;
    int mode;
    int delay = 0;
    int itemIndex = -1;
    bool pressed = false;
    bool finished = false;  ///< the speaker cannot be shown, so the next paint ends the dialogue
    bool fixedPosition = false;
    ImagePtr tileImage, frameImage, bannerImage;
    const QVImage* faceImage = nullptr;
    ImagePtr ownedFace;  ///< `faceImage`, when it was read from a file
};

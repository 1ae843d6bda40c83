/*
 * Holds the state that the sortie screen's pointer handlers and painters share: one roster, two
 * scrolled shelves, and the generals pressed and shown. The handlers write it and the painters,
 * which are const, read it at the next paint.
 */
#pragma once

#include "app/Screen.h"
#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "platform/engine/scene/Node.h"
#include "screens/classic/sortie/SortieRoster.h"

class Button;

/// The hand-drawn sortie screen: the offered generals above, the seats below, and one general's data beside them.
class DispatchScreen : public Screen {
public:
    DispatchScreen();
    ~DispatchScreen() override;

    void onPaint(DBufferGraphics* g) override;
    bool pointerPressed(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    void onMessage(Message* message) override;

private:
    /// A scrolled area of cells, eight to a row.
    struct Shelf {
        // Serves as the bounds for hits, and for the lower shelf also as the clip.
        DRect area;
        // Where cell 0 lies before scrolling. It may be outside `area`, as on the lower shelf,
        // which begins at 272 with its first cell at 267.
        DPoint firstCell;
        int mostScroll;
        // Grows as the cells move up. It keeps within 0 to `mostScroll` except during a drag.
        int scroll = 0;

        DRect cell(int index) const;
        HistoryActor* generalAt(const SortieRoster::Generals& generals, int x, int y) const;
    };

    void InitControl();
    Button* addButton(int id, DPoint at, int imageNumber);
    void checkButton();
    void choosePressed();
    /// A crossover general needs his own game on the device; without it, this offers the download.
    bool isMissingSiblingApp(const HistoryActor& general);
    void showDownloadDialog(const char* textKey, std::string page);
    void closeDownloadDialog();
    void leave();
    static void showPreview();

    void paintOffered(DBufferGraphics* g) const;
    void paintSeats(DBufferGraphics* g) const;
    void paintInfoItem(DBufferGraphics* g) const;

    SortieRoster roster = SortieRoster::fromGame(false);
    HistoryActor* shownActor = nullptr;
    // Stays set after the release, until the next press, so the name remains highlighted. Neither
    // general is owned here.
    HistoryActor* pressedActor = nullptr;
    // At the full scroll of 110 the fifth row stands at 20 + 4 * 65 - 110 = 170, in view.
    Shelf upper{{11, 10, 400, 221}, {17, 20}, 110};
    Shelf lower{{10, 272, 400, 128}, {11, 267}, 132};
    int lastPointerY = 0;
    bool dragged = false;

    ImagePtr background = CreateGlobalImageFile("U_select/bg.png");
    ImagePtr upperFrame = CreateGlobalImageFile("U_select/4.png");
    ImagePtr lowerFrame = CreateGlobalImageFile("U_select/5.png");
    ImagePtr faceBackground = CreateGlobalImageFile("ui/head_bg.png");
    ImagePtr forcedSeat = CreateGlobalImage("U_select/3");
    ImagePtr neededSeat = CreateGlobalImage("U_select/2");
    ImagePtr spareSeat = CreateGlobalImage("U_select/1");
    ImagePtr barRemainder = CreateGlobalImage("U_select/white");
    ImagePtr startDisabled = CreateGlobalImageFile("U_select/12.png");
    std::vector<ImagePtr> buttonImages;
    Button* startButton = nullptr;
    // Set only while the dialog is open, which is how a second one is prevented.
    engine::Ref<engine::Node> downloadDialog;
};

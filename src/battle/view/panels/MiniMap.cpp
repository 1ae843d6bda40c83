/*
 * Keeps a shrunken battle map that slides in from the right edge and marks the generals and the
 * weather on it. `changeState` only picks the direction; `handleTimer` moves `rect.x` step by step
 * and settles the state at the end. Both the timer and the painter call `loadBG`, which swaps the
 * picture when the battle's map changes and sets the control's size from it.
 */
#include "battle/view/panels/MiniMap.h"

#include <fmt/format.h>

#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"

namespace {

constexpr const char* kMapFolder = "img/HM/";
constexpr int kShrink = 8, kPixelsPerCell = kCellSize / kShrink, kSlideStep = 6;
constexpr const char* kWeatherNames[] = {"sun", "cloud", "rain", "big_rain", "snow", "eclipse"};

int colourOf(const HistoryActor& general, Side side) {
    if (side == Side::Own) return 0x00ff00;
    if (side == Side::Friend) return 0xec5006;
    return mapview::isMarkedEnemy(general) ? 0x5501b1 : 0x0000ff;
}

}  // namespace

// Starts just beyond the right edge with no size; `loadBG` supplies the size later.
MiniMap::MiniMap(int controlId) : QVControl({mapview::screen().width, 0, 0, 0}, controlId) {
    for (size_t i = 0; i < dayIcons.size(); ++i) {
        dayIcons[i] = CreateGlobalImageFile(fmt::format("Weather/{}.png", kWeatherNames[i]));
        nightIcons[i] = CreateGlobalImageFile(fmt::format("Weather/{}_night.png", kWeatherNames[i]));
    }
}

// A slide can be turned round halfway, as the next tick simply continues from the present
// `rect.x`.
void MiniMap::changeState() {
    slideState = slideState == Slide::Hidden || slideState == Slide::SlidingOut ? Slide::SlidingIn : Slide::SlidingOut;
}

// Records whether the press fell outside the map, and lets it go on to others either way.
bool MiniMap::pointerPressed(int x, int y) {
    history->minimap_state = !contains(x, y);
    return false;
}

bool MiniMap::RpointerPressed(int x, int y) {
    if (!contains(x, y)) return false;
    changeState();
    return true;
}

void MiniMap::handleTimer() {
    const int edge = mapview::screen().width;
    if (slideState == Slide::SlidingIn) {
        // Until the picture is there, its width is unknown.
        loadBG();
        // The test comes before the step, so the map may pass its goal by a few pixels: on a
        // screen 800 wide with a map of 100, it goes from 704 to 698 and is marked as shown one
        // tick later.
        if (rect.x > edge - rect.width)
            rect.x -= kSlideStep;
        else
            slideState = Slide::Shown;
    } else if (slideState == Slide::SlidingOut) {
        if (rect.x < edge)
            rect.x += kSlideStep;
        else
            slideState = Slide::Hidden;
    }
}

void MiniMap::loadBG() {
    if (history->bg_id < 0 || history->bg_id == loadedMap) return;
    // Noted before loading, so a picture that fails to load is not tried again at every paint.
    loadedMap = history->bg_id;
    // The battle's own picture is mostly decoded already: shrinking it spares reading and decoding its file again.
    if (const QVImage* whole = history->mapImageFrom(kMapFolder)) {
        mapImage = whole->shrunk(kShrink);
    } else {
        const bool jpeg = modConst->IS_SUPPORT_JPG != 0;
        mapImage =
            CreateShrinkImageFile(fmt::format("{}{}{}", kMapFolder, loadedMap, jpeg ? ".jpg" : ".bmp"), kShrink, jpeg);
    }
    rect.width = mapview::widthOf(mapImage.get());
    rect.height = mapview::heightOf(mapImage.get());
}

void MiniMap::onPaint(DBufferGraphics* graphics) {
    // Runs even while the map is off the screen, so the size is up to date before the next slide.
    loadBG();
    if (rect.x >= mapview::screen().width) return;
    graphics->drawImage(mapImage.get(), rect.x, rect.y);

    // An `air` outside the icon arrays leaves the weather out instead of reading past them.
    if (history->air >= 0 && history->air < std::ssize(dayIcons)) {
        constexpr int kIconInset = 16;
        const bool night = qvData->dicTime[history->msg_value_a].type == TimeElemAttr::kNight;
        const QVImage* icon = (night ? nightIcons : dayIcons)[history->air].get();
        graphics->drawImage(icon, rect.x + rect.width - mapview::widthOf(icon) - kIconInset, rect.y);
    }
    // The chosen side is held back and painted last, so its larger points lie over the others.
    // With no side chosen, all three are painted here, enemies on top.
    for (const Side side : {Side::Own, Side::Friend, Side::Enemy})
        if (side != drawOrder) paintPoints(graphics, side);
    if (drawOrder != Side::None) paintPoints(graphics, drawOrder);
    graphics->setColor_RGB(mapview::kBlack).drawRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

void MiniMap::paintPoints(DBufferGraphics* graphics, Side side) const {
    constexpr int kPoint = 5, kLargePoint = 10, kActedDot = 3;
    const int size = side == drawOrder ? kLargePoint : kPoint;
    for (const HistoryActor* general : history->sideList(side)) {
        if (field::isHidden(general) || (drawOrder == Side::None && mapview::concealed(*general))) continue;
        const int x = rect.x + general->x * kPixelsPerCell, y = rect.y + general->y * kPixelsPerCell;
        graphics->setColor_RGB(colourOf(*general, side)).fillRect(x, y, size, size);
        // A general that has finished acting gets a black dot, set one pixel in from the point's
        // top left corner so that its colour still shows around it.
        if (general->turn.actionFinished)
            graphics->setColor_RGB(mapview::kBlack).fillRect(x + 1, y + 1, kActedDot, kActedDot);
    }
}

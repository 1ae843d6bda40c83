#include "battle/MapElem.h"

#include <fmt/format.h>

#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "state/History.h"

namespace {

constexpr int kFire = 0, kFireLand = 26, kForever = -1;
constexpr int kPaintsPerPicture = 10;

/// The numbers of the pictures under "Mark/", by kind. Every other kind is a gate.
constexpr int kMarks[][4] = {{23, 24, 25, 26}, {27, 27, 28, 28}, {66, 66, 67, 67}, {77, 78, 79, 80}};

bool isMark(int kind) {
    return kind >= 0 && kind < std::ssize(kMarks);
}

/// Two runs of gate kinds that share one picture each.
struct SharedGate {
    int firstKind, lastKind, picture;
};
constexpr SharedGate kSharedGates[] = {{27, 28, 49}, {37, 38, 67}};

int gatePicture(int kind) {
    for (const SharedGate& gate : kSharedGates)
        if (kind >= gate.firstKind && kind <= gate.lastKind) return gate.picture;
    return 2 * kind - 7;
}

}  // namespace

ImagePtr getGateImage(std::string_view name) {
    if (modConst->IS_SMALL_GATE) return CreateImageFile(std::string(name) + ".png");
    return CreateImage(name, modConst->IS_SUPPORT_JPG != 0);
}

MapElem::MapElem(int cellX, int cellY) : MapElem(cellX, cellY, kFire, kFireLand, kForever) {}

MapElem::MapElem(int cellX, int cellY, int pictureKind, int landId, int rounds)
    : x(cellX), y(cellY), kind(pictureKind), land(landId), countdown(rounds) {
    if (!isMark(kind)) {
        images[0] = getGateImage(fmt::format("img/Gate/{}", gatePicture(kind)));
        return;
    }
    for (size_t i = 0; i < images.size(); ++i) images[i] = CreateGlobalImage(fmt::format("Mark/{}", kMarks[kind][i]));
}

void MapElem::paint(DBufferGraphics* graphics) {
    paintCount = (paintCount + 1) % (kPaintsPerPicture * static_cast<int>(images.size()));
    const bool mark = isMark(kind);
    // A large gate also covers the cells above and to the left.
    const int reach = mark || modConst->IS_SMALL_GATE ? 0 : 1;
    graphics->drawImage(images[mark ? paintCount / kPaintsPerPicture : 0].get(),
                        (x - reach) * kCellSize - history->view_x, (y - reach) * kCellSize - history->view_y);
}

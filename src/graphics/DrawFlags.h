#pragma once

/// How an image is drawn. The first three are plain modes; any larger value is a set of effect bits, in
/// which kDrawNormal and kDrawMirror give the orientation.
enum DrawFlags : int {
    kDrawOpaque = 0,  ///< shows a bitmap's colour key
    kDrawNormal = 0x1,
    kDrawMirror = 0x2,
    kDrawGreenTint = 0x4,
    kDrawDark = 0x8,
    kDrawTwoLevelGrey = 0x10,
    kDrawWhitenFirst = 0x20,
    kDrawWhitenSteps = 0x3FE0,
    kDrawCrossFadeFirst = 0x4000,
    kDrawCrossFadeSteps = 0x7FC000,
    kDrawMasked = 0x800000,
    kDrawKeepLighter = 0x1000000,
    kDrawGreyscale = 0x2000000,
    kDrawDarken = 0x4000000,
};

/// Step 1 is slightly paler, step 9 is white.
constexpr int drawWhiten(int step) {
    return kDrawWhitenFirst << (step - 1);
}

/// Lets 1 to 9 tenths of the background through.
constexpr int drawCrossFade(int tenths) {
    return kDrawCrossFadeFirst << (tenths - 1);
}

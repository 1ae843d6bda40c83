#pragma once

namespace support {

/// How full the fullest camp of the sample is.
struct CampSize {
    int generals = 100;
    int copiesOfEachItem = 10;
    int supplies = 99;
    int goodsOfEachKind = 9;
};

/// The sample's generals repeated to `generals`, before a new game takes them into its history.
void repeatTheGenerals(const CampSize& size = {});
/// The fullest camp of the sample: every general in the army and equipped; the bag holds each item several times and a
/// stack of every supply, and the account every good of the mall.
void fillTheCamp(const CampSize& size = {});

}  // namespace support

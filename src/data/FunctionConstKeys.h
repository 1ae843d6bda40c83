#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "data/ConfigKeys.h"
#include "data/FunctionConst.h"

/// The keys of function.txt, each with the member of `FunctionConst` that it sets: the one table that the game reads
/// them by, and that the baker holds a variant's switches and the sample's own to, so that a key of another name, which
/// the game would never read, stops the bake where it is written.
namespace function_const_keys {

// clang-format off
#define KEY(name) {#name, &FunctionConst::name}

inline constexpr config::Key<FunctionConst, std::string> kTexts[] = {
    KEY(GameName), KEY(GameVersion), KEY(UserSource), KEY(GamePath), KEY(OldGamePath), KEY(TalkingDataAppId),
    KEY(MMID), KEY(MMKEY), KEY(PackageName), KEY(WXAPPID), KEY(WXSecret), KEY(QQAPPID), KEY(LeancloudAppId),
    KEY(LeancloudKey),
};

inline constexpr config::Key<FunctionConst, bool> kSwitches[] = {
    KEY(EnableTalkingData), KEY(AllowOtherVerifyURL), KEY(EnableMM), KEY(EncryptResource), KEY(ShowFrame),
    KEY(ShowStartVideo), KEY(BgLayerVisible), KEY(AssetSave), KEY(OpenSorVik), KEY(LoginLayerVisible),
    KEY(OldLoginLayer), KEY(OldTitleScreen), KEY(OpenTransactionOrder), KEY(OpenThirdLogin), KEY(TestServer),
    KEY(AUTO_DELETE_FRIEND_ANEMY), KEY(LOAD_REMOTE_SAVE_FILE),
};

inline constexpr config::Key<FunctionConst, int> kIntegers[] = {KEY(SMSType), KEY(OpenSkeletalAnimation)};

#undef KEY
// clang-format on

/// The keys read apart from the tables, each for a rule of its own.
inline constexpr std::string_view kAnalyticsId = "ThinkingDataAppId", kDesignWidth = "DESIGN_SCREEN_SIZE_X",
                                  kDesignHeight = "DESIGN_SCREEN_SIZE_Y";

/// Whether the game reads a key of that name.
constexpr bool isKey(std::string_view name) {
    const auto named = [name](const auto& key) { return key.name == name; };
    return name == kAnalyticsId || name == kDesignWidth || name == kDesignHeight ||
           std::ranges::any_of(kTexts, named) || std::ranges::any_of(kSwitches, named) ||
           std::ranges::any_of(kIntegers, named);
}

}  // namespace function_const_keys

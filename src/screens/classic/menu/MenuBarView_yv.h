#pragma once

#include <functional>

#include "platform/engine/scene/Layer.h"
#include "screens/classic/menu/FeatureMainUI.h"

namespace widgets {
class Button;
class Text;
}  // namespace widgets

/// The main-interface bar: `MenuBarViewImpl_yv` with OLD_UI, else `MainMenuBar`. A bar overrides what it has a use for.
class MenuBarView_yv : public engine::Layer {
public:
    /// The bar of this game, initialised and hidden.
    static MenuBarView_yv* create();
    /// Asks the service for the player's VIP standing. The bars show it when they next reload. A rise opens its popup,
    /// or with `riseInPopup` false, as after a payment, is told in a word beside the shop's: the popup would stand over
    /// the shop's word of what arrived, which follows the frontmost screen and so would go with the popup, and take the
    /// shop's taps. `answered` runs once the service has answered, whatever it said, or none has. A rise is told
    /// against `since` where that is known and lower than the level read meanwhile: the level before a payment that
    /// the service confirmed later, which a read of the VIP screen may have seen counted first.
    static void getUsersVipInfo(bool riseInPopup = true, std::function<void()> answered = {}, int since = -1);

    virtual void show(bool /*visible*/) {}
    virtual void showErjiCaidan() {}
    virtual void setWaitCommand(bool waiting) { waitCommand = waiting; }
    virtual void setShowChoiceBox(bool shown) { showChoiceBox = shown; }
    virtual void setHideSheQuButton(bool /*hide*/) {}
    virtual void setMenuBarTouchEnable(bool /*enabled*/) {}
    virtual void showMask(bool /*shown*/) {}
    virtual void dealUIStack() {}
    virtual void pushBackUIStack(FeatureMainUI /*screen*/) {}
    virtual void showBtnPopGift(bool /*shown*/, long /*time*/) {}

    bool isRedeState() const;
    bool isBattleState() const;
    void setIsFromChallengeGK(bool from) { fromChallengeGK = from; }

    /// The controller's `setViewVisible`.
    std::function<void(bool)> visibleCallback;
    bool fromChallengeGK = false;

    // The equipment, forging and mall buttons, which lock one another, and the gold count. Null without the layout bar.
    static inline widgets::Button* btn_zhuangbei = nullptr;
    static inline widgets::Button* btn_duanzao = nullptr;
    static inline widgets::Button* btn_shangcheng = nullptr;
    static inline widgets::Text* yuanBao = nullptr;
    static inline int viplevel = 0;

protected:
    bool waitCommand = false;
    bool showChoiceBox = false;
};

/// The showcase (kan ban) character is to be seen.
inline bool isShowKanban = false;
/// The showcase is on the scene.
inline bool hasInitialedKanBan = false;

#pragma once

#include <json/value.h>

#include "core/Lifetime.h"
#include "platform/engine/base/Ref.h"
#include "ui/events/sign_in/NewerSignInView.h"

struct GoldMall;
namespace widgets {
class PageView;
class Widget;
}  // namespace widgets

class NewerSignInViewImpl : public NewerSignInView {
public:
    bool init() override;
    void show(bool visible) override;

    widgets::PageView* pages() const { return pageView; }
    widgets::Widget* giftPopup() const { return popup; }
    /// The first day that is claimable now, or still open today; -1 for none.
    int currentDay() const { return today; }

    /// Counts one receipt of the goods in the game state's table of received goods; a full table counts nothing.
    static void SaveGoodsReceiveNum(int goldId);

private:
    void initcsbFiles();
    void loadGifts();
    void testCountDown(float);
    void showGiftDetail(int day);
    /// The claim while today's day can be claimed, and otherwise the word of why not.
    void claimOrSayWhyNot();
    void getNewerSignInGifts();
    void checkItem(const GoldMall& goods, int getNum, int surplusNum, int goldId);
    void markDays(int current);
    widgets::Widget* cellOf(int day) const;
    void showBanner(int day);
    const Json::Value& status() const;
    const Json::Value& award(int day) const;

    widgets::PageView* pageView = nullptr;
    int today = -1;
    bool claimedToday = false;  ///< by this screen, since it opened
    Lifetime lifetime;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Ui.h"
#include "ui/common/Popup.h"

class BlindBoxData;

/// A blind box: its rewards by their odds, the guarantee, how many to open, and the rewards that the player may pay to
/// name as the custom award. The service draws and charges. Only its own buttons close it.
class BlindBox : public SinglePopup<BlindBox> {
public:
    bool init() override { return true; }
    /// Builds the screen for the box; a second call on an open screen changes nothing.
    bool init(std::shared_ptr<BlindBoxData> data);

    /// How many boxes to open.
    int count() const;
    int getJackpotPrice() const { return jackpotPrice; }

    /// A new day in UTC+8 asks again before a box opens.
    static bool checkTimeIsOverAndUpdate();
    static bool checkSkipNoticeFlag();

private:
    void loadResources();
    void loadRewardList();
    void onGuaranteedClick();
    void loadSlider();
    void loadJackPot();
    void onJackpotCheckClick();
    void onJackpotChosen(int answer, const std::vector<std::string>& ids);
    void updatePrice();
    void onOpenClick();
    void onOpenConfirm(int answer);
    bool checkCanOpen();
    void openBox();
    void closeLayer();
    bool jackpotWanted() const;

    std::shared_ptr<BlindBoxData> boxData;
    ui::Slider* countSlider = nullptr;
    ui::Object* jackpotCheckBox = nullptr;
    /// What the chosen rewards cost for one box.
    int jackpotPrice = 0;
    std::vector<std::string> chosenRewardIds;
};

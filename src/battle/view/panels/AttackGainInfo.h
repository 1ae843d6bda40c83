#pragma once

#include <vector>

#include "battle/ai/ActionSingleGain.h"
#include "battle/view/panels/GeneralPanel.h"

/// What the action being aimed would do to the general under the cursor.
class AttackGainInfo : public GeneralPanel {
public:
    /// The main effect in a few words, or why a tap would refuse the action.
    struct Summary {
        const char* key;
        std::string detail = {};  ///< an amount or an item
    };

    /// A blow that may follow the aimed one: the double strike that it may add, or the target's counter, with what it
    /// takes and its chance in percent.
    struct FollowUp {
        const char* key;
        int percent = 0;
        std::string loss;
    };

    /// The outcome must have a general.
    AttackGainInfo(const ActionSingleGain* outcome, int messageId);

    void onPaint(DBufferGraphics* graphics) override;
    Summary summary() const;
    const std::vector<FollowUp>& followUps() const { return blows; }
    /// Leaves its place beside the target when that would hide the acting general or lie under `keepOff` (the
    /// minimap, when it shows), for the target's other side, or above or below the target, whichever first does
    /// none of that; where each would, it stays.
    void standClearOf(const HistoryActor* acting, const DRect* keepOff = nullptr);

private:
    void paintBar(DBufferGraphics* graphics, const ImagePtr& segment, int y, int64_t value, int64_t maximum,
                  int64_t change) const;

    ActionSingleGain gain;
    /// The word with which a tap refuses the action aimed at the general, as it would be spent for nothing; or null.
    const char* refusal;
    std::vector<FollowUp> blows;
    ImagePtr lossSegment, gainSegment;
    int64_t hpShown;  ///< no more than is missing
    int mpShown;      ///< no more than is missing, or than is left
};

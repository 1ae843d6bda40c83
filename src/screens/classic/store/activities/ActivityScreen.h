#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/DialogScreen.h"
#include "screens/classic/store/activities/ShareActivity.h"

class ChessIcon;
class DImageButton;

/// One activity of the store's list: its bonuses, which can be claimed, and its share button.
class ActivityScreen : public DialogScreen {
public:
    explicit ActivityScreen(const Json::Value& activity);

    void onPaint(DBufferGraphics* graphics) override;
    bool RpointerPressed(int x, int y) override;
    void onMessage(Message* message) override;
    bool onResponse(ScreenResponse* response) override;

    const ShareActivity& model() const { return m_model; }

private:
    static constexpr int kSlots = 8;

    const QVImage* picture(const char* name);
    void initModelFromJson(const Json::Value& activity);
    void updatePayRecordBeforeWXShare();
    void initControls();
    void updatePage();
    void checkCountDownUpdate();
    /// Null for an empty slot of the current page.
    const ActivityBonus* bonusAt(int slot) const;
    DRect slotRect(int slot) const;
    const QVImage* iconOf(const ActivityBonus& bonus) const;
    void paintTexts(DBufferGraphics* graphics) const;
    void paintBonuses(DBufferGraphics* graphics) const;
    void appendGoodInfo(int slot);
    void onActivities(const std::string& body);
    void onClaimed(const std::string& body);
    /// Lines such as those of the goods claimed stand as they are; `words` of one paragraph wrap in the dialog's box.
    void tell(const std::string& text, bool words = false);

    ShareActivity m_model;
    std::vector<ImagePtr> m_pictures;
    const QVImage *m_background, *m_tick, *m_question, *m_gold;
    DImageButton* m_prevButton = nullptr;
    DImageButton* m_nextButton = nullptr;
    std::array<ChessIcon*, kSlots> m_icons{};
    int64_t m_lastTime;           ///< In microseconds.
    bool m_shareEnabled = false;  ///< The service has the pay records.
};

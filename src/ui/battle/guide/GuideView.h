#pragma once

#include <string>

#include "ui/battle/guide/GuideVeil.h"

class GuideViewDataSourceCallback;
class GuideViewDelegateCallback;
class RichLabel;
class Screen;

/// The overlay of the first battle's tutorial. It lets a touch through only where the guide in hand allows it, and
/// feeds taps to the guide general's talk.
class GuideView : public GuideVeil {
public:
    enum GuideType : int { kUnitColors, kFirstBattle, kRoundEnd, kIdle, kSaving };
    /// Of `kSaving`.
    static constexpr int kMenuBarStep = 1, kSaveSlotStep = 2;

    GuideView(GuideViewDataSourceCallback* source, GuideViewDelegateCallback* listener);

    void show(bool visible) override;
    void update(float dt) override;
    void setCloseButton(engine::Vec2 point);

    /// In the dialogue box, or as a control of `screen` in a game that has none.
    void addTalkLabel(const std::string& text, int controlId, int speaker, int place, Screen* screen);
    bool isTalking() const;
    /// Taps the talk away, if one shows.
    void dismissTalk();

private:
    void removeTalkLabel();
    void pressTalk(engine::Vec2 point);
    bool isInHole(engine::Vec2 point) const { return isVeiled() && getHole().containsPoint(point); }

    bool letsThrough() override;
    void onTouchMoved(engine::Vec2 point) override;
    void onTouchEnded(engine::Vec2 point) override;

    GuideViewDataSourceCallback* dataSource;
    GuideViewDelegateCallback* delegate;
    RichLabel* talkLabel = nullptr;  ///< Owned by `talkScreen`.
    Screen* talkScreen = nullptr;
    bool pressedOnTalk = false;
};

class GuideViewDataSourceCallback {
public:
    virtual void getParameter(GuideView::GuideType& type, int& step) = 0;

protected:
    ~GuideViewDataSourceCallback() = default;
};

class GuideViewDelegateCallback {
public:
    virtual void setNeedPaint(bool needed) = 0;
    virtual void endTeach() = 0;
    /// A talk has been tapped away.
    virtual void touchRichLabel() = 0;
    virtual void update(float dt) = 0;

protected:
    ~GuideViewDelegateCallback() = default;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "battle/BattleControler.h"
#include "battle/view/effects/MagicEffect.h"
#include "battle/view/effects/SkillEffect.h"
#include "battle/view/screen/EggsUtil.h"
#include "core/Lifetime.h"
#include "graphics/DPoint.h"
#include "graphics/DRect.h"
#include "graphics/QVImage.h"
#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"

namespace engine {
class EventListener;
class Label;
}  // namespace engine
class Button;
class ChoiceBox;
class HistoryActor;
class MiniMap;
class RichLabel;
class RichLabelController;
class SceneName;
class WeatherLayer;
struct HitType;

/// 1 while the controller clicks for the player.
inline int bslock = 0;

/// The scene point of a cell's centre, for nodes placed over the map.
engine::Vec2 Coord2Position(int x, int y);

/// The screen on which a battle is seen and played. Its operations live in view/screen/.
class BattleScreen : public Screen {
public:
    /// The ids of its controls and the messages that it answers. A released button and a banner send their id + 1.
    enum Id : int {
        kChoiceBox = 1,
        kTalk = 10,
        kActorInfo = 20,
        kHitEffect = 30,
        kStateChange = 40,
        kGainInfo = 50,
        kLandInfo = 60,
        kExitToTitle = 80,
        kQuit = 81,
        kMinimapButton = 91,
        kMinimap = 100,
        kAskEndPhase = 110,
        kEndPhase = 120,
        kBanner = 130,
        kCancel = 141,
        kRetry = 150,
        kGiveUp = 151,
        kShowOlderMenuBar = 201,
        kAnswerYes = 220,
        kTitleButton = 230,
        kStopAutoPlay = 241,
        kLeaveBattle = 250,
        kHideButton = 280,
    };
    /// Values of `darkMarker` and `windMarker`, and of their script variables, while they are on.
    static constexpr int kDarkOn = 10086, kWindOn = 10010;

    BattleScreen();
    ~BattleScreen() override;

    void onAppend() override;
    void onRemove() override;
    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override;
    bool pointerPressed(int x, int y) override;
    bool pointerDragged(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    /// The wheel moves the map as a drag by (dx, dy) would.
    bool pointerScrolled(float dx, float dy, int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    bool pointerClicked(int x, int y) override;
    void onMessage(Message* message) override;
    bool onResponse(ScreenResponse* response) override;
    void handleTimer() override;

    /// Makes the minimap, the title and the buttons, when the battle is entered.
    void initControl();
    void resetWindow();
    void InitFullScreenPoint();

    /// Ends the own phase, after asking. Modes up to 1 let the script waive the question.
    void nextRound(int mode);
    /// Selects the next own general that can still act.
    void nextActor();
    void autopointClicked(int x, int y);
    /// Shows a text in the dialogue box, which holds the battle until it is closed.
    void sampleRichLabel(const std::string& text);
    /// Recomputes what the fog covers.
    void setFog();
    /// Blinks a rectangle of map pixels for a second, with the panel of `general` if that is not null.
    void highlight(const DRect& area, HistoryActor* general);
    /// The cells that are marked where the selected general can go or strike.
    std::vector<DPoint> litCells() const;

    /// Makes a control the occupant of one of the slots below, in place of the one that was there:
    /// `screen->fill<BattleStart>(screen->bannerPanel, BattleScreen::kBanner)`.
    template <class Control, class Slot, class... Args>
    Control* fill(Slot*& slot, Args&&... args) {
        clear(slot);
        Control* control = appendActiveControl(std::make_unique<Control>(std::forward<Args>(args)...));
        slot = control;
        return control;
    }
    template <class Slot>
    void clear(Slot*& slot) {
        if (slot) removeControl(std::exchange(slot, nullptr));
    }

    BattleControler controler;
    int winFlag = 1;      ///< cleared when the battle is lost (victory flag)
    int replyStatus = 0;  ///< of the last service reply: its code if that is 1 or -1, else 0; -2 without a body
    std::vector<DPoint> allCells;  ///< column by column
    EggsUtil eggs{this};
    std::vector<HistoryActor*> equippedActors;  ///< armed by the script, for this battle only

    // ---- While one of these shows, the controller waits
    RichLabel* talkLabel = nullptr;
    RichLabelController* talkController = nullptr;
    ChoiceBox* choiceBox = nullptr;
    QVControl* hitEffectPanel = nullptr;
    QVControl* stateChangePanel = nullptr;
    QVControl* bannerPanel = nullptr;  ///< round start, battle start, victory condition or trophies
    DRect highlightRect;
    int highlightTicks = -1;  ///< -1 while nothing blinks

    // ---- Other controls. The first two are missing under the minimap-less switch.
    MiniMap* miniMap = nullptr;
    SceneName* sceneName = nullptr;
    QVControl* infoPopup = nullptr;  ///< the general or the outcome under the cursor
    QVControl* landInfo = nullptr;

    // ---- The cursor
    int cursorX = 0, cursorY = 0;
    HistoryActor* hoverActor = nullptr;

    // ---- What scripts put on the map
    DList<SkillEffect, Holding::Owned> skillEffects;
    std::unique_ptr<MagicEffect> magicEffect;
    int darkMarker = -1;  ///< (darkenMarker)
    int darkLevel = -1;   ///< percent of the brightness kept (darkenPercent)
    int windMarker = -1;  ///< (weatherMarker)
    int windX = -1, windY = -1;
    ImagePtr windImage;  ///< (weatherImage)

private:
    /// Kinds of the tutorial guide.
    static constexpr int kFirstTurnGuide = 0, kMoveGuide = 1, kEndPhaseGuide = 2;

    // ---- The tick
    void slideTitle();
    void advanceTalk();
    bool isTalking() const;
    bool isBlocked() const;
    void startFirstGuide();
    void openGuide(int type);
    void answerChoice();

    // ---- Painting
    void PainBustsetbuttonvisible(int visible);
    void PaintWeather(int type);
    void paintLoading(DBufferGraphics* graphics);
    void paintMap(DBufferGraphics* graphics);
    void paintBG(DBufferGraphics* graphics);
    void paintLayerSlec(DBufferGraphics* graphics, int level);
    void paintMapElem(DBufferGraphics* graphics);
    void openLandInfo();
    void paintRegions(DBufferGraphics* graphics);
    void paintMoveRegion(DBufferGraphics* graphics);
    void paintAttackRegion(DBufferGraphics* graphics);
    /// Where the chosen action can be aimed; none when that is anywhere on the map.
    std::optional<std::vector<DPoint>> attackRegion() const;
    void paintWholeMap(DBufferGraphics* graphics, const QVImage* mark);
    void paintHighlight(DBufferGraphics* graphics);
    void paintActor(DBufferGraphics* graphics);
    void paintBust(DBufferGraphics* graphics);
    void paintSkill(DBufferGraphics* graphics);
    void paintMagic(DBufferGraphics* graphics);
    void paintActionGain(DBufferGraphics* graphics);
    void paintTopBanners(DBufferGraphics* graphics);
    void paintFog(DBufferGraphics* graphics);
    void paintWind(DBufferGraphics* graphics);

    // ---- Input
    DPoint cursor() const { return {cursorX, cursorY}; }
    static bool isReplaying();
    bool isChoosing() const;
    /// The range of the selected item.
    const HitType& itemArea() const;
    /// True when it took the hovered enemy away because the fog hides it.
    bool isEnemyVisible();
    void trackEdgeBand(int x, int y);
    void showActorInfo(DPoint cell);
    void pointAt(const HistoryActor* general);
    void cancelTargetChoice();
    /// Back: takes back the player's latest choice, or with none asks whether to leave the game.
    void stepBack();
    void openDetails(HistoryActor* general);
    void cornerPress();
    void cancelOnTouch();
    void offerMenuButton();
    void putMenuAway();
    void refuse(const std::string& text);
    void askForLandInfo();
    void clickGeneral();
    void clickMoveRegion();
    void clickDestination();
    void clickTarget();
    void takeTarget(const ActionSingleGain& outcome);
    void clickWithoutTarget();
    void clickLineMove();
    bool clickCharge();
    void launchHighSkill();
    void confirmComputerTarget();

    ImagePtr hideImage, cursorImage, effectMarkImage, minimapButtonImage, loadingImage;
    /// The defeat picture, as large as a screen and seldom shown: decoded when first drawn, null when it is missing.
    std::optional<ImagePtr> endImage;
    ImagePtr redCellImage, blueCellImage, greenCellImage, fogImage;
    Button* hideButton = nullptr;
    Button* minimapButton = nullptr;
    Button* titleButton = nullptr;
    engine::Ref<engine::Label> titleLabel, tipLabel;
    engine::Ref<engine::EventListener> restartListener;
    std::unique_ptr<WeatherLayer> weatherLayer;

    int lastPointerX = 0, lastPointerY = 0;
    int tipIndex = -1;
    int autoTalkTicks = 0;
    int infoAge = 0;  ///< ticks since `infoPopup` opened
    int paintedWeather = -1;
    bool weatherDirty = false;
    bool guideShown = false;
    bool landInfoPending = false;
    bool bustHidden = false;  ///< the minimap and the title have made way for the busts
    bool edgeBand = false;    ///< the pointer rests at the screen's edge
    bool missedTap = false;   ///< the right press stands for a tap beside the choices, which it takes back
    Lifetime lifetime;
};

#pragma once

#include <cstdint>
#include <vector>

#include "battle/ViewState.h"
#include "battle/ai/MovePath.h"
#include "graphics/QVImage.h"

class DBufferGraphics;
class HistoryActor;
struct SkillAttr;

/// The unit view: draws one general on the battle map and animates what happens to it. Animations, walks among them,
/// advance while they are painted. Its operations live in view/units/.
class BattleActor {
public:
    explicit BattleActor(HistoryActor* general) : actor(general) {}
    ~BattleActor();
    BattleActor(const BattleActor&) = delete;
    BattleActor& operator=(const BattleActor&) = delete;

    /// Starts a `ViewState` and gives the ticks to wait for it; 0 when the general is leaving or has left.
    int setState(int state);
    /// The icon shown over a general who gets or uses an item.
    static void SetGoodImage(int itemId);

    /// `previewing`: the player is choosing a target, for `skill` if that is not null.
    void paint(DBufferGraphics* graphics, bool previewing, const SkillAttr* skill);

    /// Makes the move list one path from the general's cell towards the target.
    void GenerateDefaultMove(int targetX, int targetY);
    static void setMoveIndex(int index) { move_index = index; }
    static int getMoveIndex() { return move_index; }
    static void clearMoveList() {
        if (moveList.empty()) return;
        moveList.clear();
        move_index = 0;
    }

    HistoryActor* actor = nullptr;
    int32_t frameCount = 0;  ///< paints since the state was set

    // ---- The floating numbers. Setting a state clears the first three.
    int64_t hurtValue = 0;     ///< HP lost; negative is a gain
    int32_t mpHurtValue = 0;   ///< MP lost; negative is a gain
    int32_t moneyValue = 0;    ///< money gained
    int32_t showBigHurt = 0;   ///< the loss is shown in large digits even when it does not kill
    int32_t showHpDigits = 0;  ///< the large digits show the general's HP instead
    int32_t missTicks = 0;     ///< paints left of the word that a blow missed the general; outlasts the dodge

    // ---- What the action being chosen is expected to do to the general
    int64_t previewHp = 0;
    int32_t previewMp = 0;
    int32_t hitPercent = -1;                  ///< -1 for none
    bool previewVaries = false;               ///< the real outcome may take kJitterReach more or less HP
    int32_t comboMark = 0, criticalMark = 0;  ///< 0 none, 1 or 2
    int32_t doubleStrikePercent = 0;          ///< the chance that an attack strikes a second blow
    int64_t previewSecondHp = 0;              ///< what that second blow is expected to take, as `previewHp`
    int32_t counterPercent = 0;               ///< the chance that the general's counter to that attack lands; 0 none
    int64_t previewCounterHp = 0;  ///< what the counter is expected to take from the attacker, as `previewHp`

    static inline int normal_frame = 0;  ///< advanced by the controller; drives the idle animation
    static inline ImagePtr goodImg;

    // ---- The move in hand, shared by all views
    static inline std::vector<MovePath> moveList;  ///< the reachable cells, the general's own first; empty for none
    static inline int move_index = 0;              ///< the chosen entry
    static inline int move_step = 0;               ///< the next point of its path
    static inline int move_x = 0, move_y = 0;      ///< pixels between the walker and its cell
    static inline int move_end_direction = -1;     ///< facing to take on arrival; -1 none
    static inline int is_default_move = 0;         ///< the list holds a script's path and goes when the move ends
    static inline int PIXEL_PER_FRAME = 48;

private:
    class Sprite;

    /// The cell's top-left corner on the screen.
    DPoint screenPos() const;
    int terrainKind() const;
    bool isWading() const;
    int spriteNumber() const;

    void paintLand(DBufferGraphics* graphics);
    void paintWater(DBufferGraphics* graphics, int phase, DPoint at) const;
    void paintStanding(const Sprite& sprite);
    void paintPose(const Sprite& sprite, int state);
    void paintLeaving(const Sprite& sprite, int state);
    void paintDying(const Sprite& sprite);
    void playStateSound(int state) const;
    void withdraw();

    int prepareMove();
    void paintMoving(const Sprite& sprite, int state);
    void beginStep(const MovePath& path, int state);
    void standStill();
    void endMove(int state);
    void playFootsteps(int state) const;

    void paintUnnormalState(DBufferGraphics* graphics, bool previewing, const SkillAttr* skill);
    void paintHpBar(DBufferGraphics* graphics, bool previewing, const SkillAttr* skill);
    void paintHitChance(DBufferGraphics* graphics) const;

    void DrawGainText(DBufferGraphics* graphics);
    void paintMissMark(DBufferGraphics* graphics);
    void drawHpChange(DBufferGraphics* graphics);
    void drawHurtDigits(DBufferGraphics* graphics);
    void DrawHurtNumbers(int value, int& x, DBufferGraphics* graphics) const;
    void DrawLargeHurt(double value, int x, DBufferGraphics* graphics) const;
    void Drawhurt(int index, int x, DBufferGraphics* graphics) const;
    const QVImage* GetHurtImage(int index) const;

    /// A preview mark's picture, kept until another level is asked for.
    struct LevelMark {
        const QVImage* get(const char* stem, int wanted);

        ImagePtr image;
        int level = 0;
    };

    bool blink = false;
    LevelMark comboImage, criticalImage;
};

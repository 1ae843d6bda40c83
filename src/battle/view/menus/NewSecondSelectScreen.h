#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
#include "graphics/controls/lists/GridView.h"

class BattleControler;
class HistoryActor;
class PKManualActor;
struct GoodAttr;
struct SkillAttr;

/// Which strategies the grid offers; any other value offers both.
enum class SkillGroup : int32_t { Ordinary = 0, High = 1 };

/// The older grid of strategies or items, for the acting general of a battle or the player's fighter in a duel.
class NewSecondSelectScreen : public DialogScreen {
public:
    /// Items.
    explicit NewSecondSelectScreen(BattleControler* controller);
    explicit NewSecondSelectScreen(PKManualActor* duellist);
    /// Strategies.
    NewSecondSelectScreen(BattleControler* controller, bool treasureMode, SkillGroup group);
    NewSecondSelectScreen(PKManualActor* duellist, bool treasureMode, SkillGroup group);

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    /// Back closes the list, as a tap beside it does.
    bool onKeyPressed(int key) override;
    void onMessage(Message* message) override;

    /// An item's cell has the item's row + 1 as its id.
    GridView* getGrid() const { return grid; }

private:
    /// With neither a strategy nor an item it stands for the secret shop.
    struct GridViewColumnItem : GridColumnItem {
        explicit GridViewColumnItem(NewSecondSelectScreen& owner) : screen(owner) { itemId = 0; }
        void onPaint(DBufferGraphics* graphics, int x, int y, int width, int height) override;
        void onMessage(int code, int row, int column, GridView* view) override;

        NewSecondSelectScreen& screen;
        SkillAttr* skill = nullptr;
        GoodAttr* item = nullptr;
        std::string title, subtitle, note;
        const QVImage* icon = nullptr;
        int roundsToWait = 0;
    };

    NewSecondSelectScreen(BattleControler* controller, PKManualActor* duellist);

    void InitGroupGood();
    void InitGroupSkill(bool treasureMode, SkillGroup group);
    GridViewColumnItem& addCell();
    void addOneSkill(SkillAttr& skill, bool own, bool coolsDown);
    void layOut(int controlId, const char* columnTitleKey);

    void choose(const GridViewColumnItem& cell);
    void explainPassiveItem();
    void cancel();

    void paintFrame(DBufferGraphics* graphics) const;
    void paintHeader(DBufferGraphics* graphics) const;

    BattleControler* controler;
    PKManualActor* fighter;
    HistoryActor* actor;
    bool listsSkills = false;
    GridView* grid = nullptr;
    QVControl* messageLabel = nullptr;
    std::vector<std::unique_ptr<GridViewColumnItem>> cells;
    ImagePtr frameImage, cellImage, cooldownImage, disabledImage, mpImage, mpGroundImage, shopImage;
};

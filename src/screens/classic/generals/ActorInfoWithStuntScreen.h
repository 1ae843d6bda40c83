/*
 * Declares a dialog that shows one general on six tabs, with a summary and separate paint methods
 * for the story, troop, ability and equipment pages. The enumerators of `Tab` and `Slot` double as
 * indices into the control tables and the arrays of buttons, icons and texts, so their order ties
 * these together.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
#include "core/InPlace.h"
#include "screens/classic/generals/dialog/DialogPictures.h"
#include "screens/classic/generals/facts/TalentLists.h"

class ChessIcon;
class DImageButton;
class HistoryActor;
class HistoryGood;
class ListView;
struct SkillAttr;

/// The hand-drawn dialog of a general, with the tab of its stunts (special effects).
class ActorInfoWithStuntScreen : public DialogScreen {
public:
    explicit ActorInfoWithStuntScreen(HistoryActor* general);

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

    HistoryActor* actor;

private:
    enum Tab { kStory, kTroop, kAbilities, kEquipment, kStrategies, kStunts, kTabCount };
    enum Slot { kWeapon, kArmour, kAssist, kSlotCount };
    // Together with the ids in the two tables below, these numbers are all distinct. A new control
    // needs a number that none of them uses.
    static constexpr int kStrategyListId = 0, kNextId = 10, kPreviousId = 20, kCloseId = 30, kStuntListId = 130;
    struct TabControl {
        Tab tab;
        int id;
        const char* picture;
    };
    struct SlotControl {
        Slot slot;
        int id;
    };
    // Row n must describe the tab with the value n: `kStunts` is 5 and stands sixth, although its
    // id 120 comes after those of the icons. The assertion below stops the build if a row is out
    // of place, so a new tab needs its enumerator before `kTabCount` and its row in the same
    // position.
    static constexpr TabControl kTabs[] = {
        {kStory, 40, "actor_story"},   {kTroop, 50, "army_info"},     {kAbilities, 60, "ability"},
        {kEquipment, 70, "equipment"}, {kStrategies, 80, "strategy"}, {kStunts, 120, "stunt"},
    };
    static constexpr SlotControl kIcons[] = {{kWeapon, 90}, {kArmour, 100}, {kAssist, 110}};
    static_assert(rowsInPlace(kTabs, &TabControl::tab, kTabCount) &&
                      rowsInPlace(kIcons, &SlotControl::slot, kSlotCount),
                  "each tab and each slot has its control's row in its own place");

    // Holds finished texts for one equipment slot, so that painting need not work them out each
    // time.
    struct ItemTexts {
        std::string name, level, experience, effect;
    };

    void InitControl();
    ListView* addList(int id, int columns, const char* titlePicture);
    void ChangeActor();
    void ChangeTab(int chosen);
    void openRow(int listId);
    HistoryGood& worn(int slot) const;
    ItemTexts describe(int slot);

    void paintSummary(DBufferGraphics* g);
    void PaintInfoItem(DBufferGraphics* g);
    void paintStory(DBufferGraphics* g, int x, int y) const;
    void paintTroop(DBufferGraphics* g, int x, int y);
    void paintAbilities(DBufferGraphics* g, int x, int y);
    void paintEquipment(DBufferGraphics* g, int x, int y);

    DialogPictures pictures;
    int tab = kStory;
    std::array<DImageButton*, kTabCount> tabButtons{};
    std::array<ChessIcon*, kSlotCount> icons{};
    ListView* strategyList = nullptr;
    ListView* stuntList = nullptr;
    // These are bare pointers to skill rows that the dialog does not own, so the rows must outlive
    // the list.
    std::vector<const SkillAttr*> strategies;
    std::vector<Talent> stunts;
    /// Worked out once for each general, because that recomputes the equipment.
    std::optional<std::array<ItemTexts, kSlotCount>> itemTexts;
};

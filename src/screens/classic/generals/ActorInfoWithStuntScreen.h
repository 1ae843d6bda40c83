#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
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
    static constexpr int kStrategyListId = 0, kNextId = 10, kPreviousId = 20, kCloseId = 30, kStuntListId = 130;
    // Sized by their lists, so that a tab or a slot without its control's id stops the build.
    static constexpr auto kTabIds = std::to_array<int>({40, 50, 60, 70, 80, 120});
    static constexpr auto kIconIds = std::to_array<int>({90, 100, 110});
    static_assert(kTabIds.size() == kTabCount && kIconIds.size() == kSlotCount, "a tab or a slot lacks its id");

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
    std::vector<const SkillAttr*> strategies;
    std::vector<Talent> stunts;
    /// Worked out once for each general, because that recomputes the equipment.
    std::optional<std::array<ItemTexts, kSlotCount>> itemTexts;
};

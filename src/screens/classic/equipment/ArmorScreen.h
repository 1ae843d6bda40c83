#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
#include "screens/classic/equipment/EquipmentPrompts.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"

class Button;
class ChessIcon;
class DImageButton;
class ListView;

/// The hand-drawn equipment dialog of the battle's armoury and the scene hub. Its operations are in older/.
class ArmorScreen : public DialogScreen {
public:
    // The ids of the controls. Those of a run are kIdStep apart.
    static constexpr int kIdStep = 10;
    static constexpr int kGoodsList = 0, kSlotIcons = 40, kPrevious = 100, kNext = 110, kClose = 120, kSlotAreas = 130;
    static constexpr int kTabs = 160, kUsableOnly = 210, kUnloadAll = 220, kUsableList = 240;
    /// A plus and a minus button for each of kPointValues.
    static constexpr int kPointButtons = 260, kApply = 400;

    ArmorScreen();

    /// Keeps the dialog on the general who stands on the battle's armoury.
    void BattleSetArmor(int actorId);

    void onRemove() override;
    void onMessage(Message* message) override;
    /// Back closes it, as its close button does; what stands over it hears Back first.
    bool onKeyPressed(int key) override;
    void onPaint(DBufferGraphics* graphics) override;

private:
    using Slot = Outfitter::Slot;
    /// Those between follow the order of the slots.
    enum Tab { kAllTab = 0, kWeaponTab = 1, kUsableTab = 4, kTabCount };
    static constexpr std::array kPointValues{
        AbilityPoints::kHp,      AbilityPoints::kMp,        AbilityPoints::kPower,  AbilityPoints::kIntelligence,
        AbilityPoints::kDefence, AbilityPoints::kExplosion, AbilityPoints::kFortune};
    static constexpr int kSlotPitch = 100, kPointPitch = 22;

    Outfitter outfitter() const { return {*general_, ScreenGeneration::Older}; }
    bool isUsingGoods() const { return tab_ == kUsableTab; }
    /// One of the shared pictures, loaded on first use.
    const QVImage* picture(const std::string& path);
    const QVImage* ownPicture(const std::string& name) { return picture("ui/GoodsDealScreen/" + name + ".png"); }
    /// "lv", "exp", "hp" and "mp" are translated only where the game says so.
    static std::string abbreviation(const char* key, const char* plain);

    void InitControl();
    void addPointButtons();
    ListView* addList(int id, const std::vector<std::pair<std::string, int>>& columns);

    void selectGeneral(int position);
    void UpdateButtonStates(int tab);
    void onSlotMessage(int code);
    void askToUse();
    void CLICK_THE_CONFIRM_BUTTON(int goodId);
    void UpdateActorInfo();
    void UpdateGoodsList();
    void UpdateTransferList();
    void SetPlusOrMinusButtonEnable();

    void DrawItemInfo(DBufferGraphics* graphics);
    void DrawTransferInfo(DBufferGraphics* graphics);
    void DrawGoodsInfo(DBufferGraphics* graphics, Slot slot, int right);
    /// The right edge of the slot boxes, which grow for long texts.
    int slotBoxRight(const DBufferGraphics* graphics) const;
    std::string levelText() const;
    std::string experienceText(Slot slot) const;

    HistoryActor* general_ = nullptr;  ///< null for an empty army
    int position_ = 0;
    int tab_ = kAllTab;
    bool usableOnly_ = false;
    AbilityPoints points_{ScreenGeneration::Older};
    EquipmentPrompts prompts_;

    std::vector<HistoryGood*> goods_;  ///< by row of the goods list
    std::vector<GoodsUse::Offer> offers_;
    ListView* goodsList_ = nullptr;
    ListView* usableList_ = nullptr;
    std::array<ChessIcon*, Outfitter::kSlots.size()> icons_{};
    std::array<DImageButton*, kTabCount> tabs_{};
    std::vector<DImageButton*> pointButtons_;  ///< the apply button last; empty without OPEN_TRANSFER_BUTTON
    DImageButton* previous_ = nullptr;
    DImageButton* next_ = nullptr;
    DImageButton* unloadAll_ = nullptr;
    Button* usableToggle_ = nullptr;
    std::map<std::string, ImagePtr> pictures_;
};

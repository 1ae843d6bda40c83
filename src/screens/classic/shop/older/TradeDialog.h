#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
#include "core/Lifetime.h"

class Button;
class ChessIcon;
class HistoryActor;
class HistoryGood;
class ListView;
struct GoodAttr;

/// What the hand-drawn buy and sell dialogs share: two lists on tabs, beside a general and what he wears.
class TradeDialog : public DialogScreen {
public:
    static constexpr int kArmorList = 0, kSupplyList = 10, kNext = 20, kPrevious = 30, kClose = 40, kFirstIcon = 50,
                         kArmorTab = 80, kSupplyTab = 90;

    void onPaint(DBufferGraphics* g) override;
    void onMessage(Message* message) override;
    /// Back closes it, as its close button does.
    bool onKeyPressed(int key) override;

protected:
    struct Column {
        std::string title;
        int width;
    };
    /// In the order of the panel's rows: HP, MP, the five abilities and movement.
    using Differences = std::array<int, 8>;

    TradeDialog(ScreenId id, const char* backgroundFile);

    /// `priceKey` titles the last column of the supplies.
    void InitControl(const std::vector<Column>& armorColumns, const char* priceKey);
    // Each refills its list.
    virtual void GenerateArmorList() = 0;
    virtual void GenerateSupplyList() = 0;
    virtual bool isArmorEnabled(int row) const = 0;
    virtual bool isSupplyEnabled(const GoodAttr& item) const = 0;
    virtual void showArmorInfo(int row) = 0;
    virtual void onArmorChosen(int row) = 0;
    virtual void onSupplyChosen(const GoodAttr& item) = 0;
    /// A tap on a row that is not enabled: nothing, unless the dialog says why.
    virtual void onArmorRefused(int /*row*/) {}
    virtual void onSupplyRefused(const GoodAttr& /*item*/) {}

    /// Brings the icons, the arrows and the rows' enabling up to date.
    void ChangeActor();
    static void addRow(ListView* list, int itemId, std::initializer_list<std::string> texts);
    void addSupplyRow(const GoodAttr& item, const std::string& price);

    ListView* armorList = nullptr;
    ListView* supplyList = nullptr;
    std::vector<int> supplyIds;
    /// Null while the army is empty.
    HistoryActor* general = nullptr;
    Differences differences{};
    Lifetime lifetime;

private:
    /// The numbers of their files.
    enum Picture {
        kSupplyTabImage = 1,
        kArmorTabImage,
        kCloseImage,
        kPreviousImage,
        kNextImage,
        kListTitleImage,
        kNoPreviousImage,
        kNoNextImage,
        kSeparatorImage,
        kPictureEnd
    };

    Button* addButton(int id, int x, int y, Picture picture);
    ListView* addList(int id, const std::vector<Column>& columns);
    void showTab(bool armor);
    void stepGeneral(int step);
    void PaintInfoItem(DBufferGraphics* g) const;
    void paintAbilities(DBufferGraphics* g) const;
    void paintWorn(DBufferGraphics* g, int slot) const;

    ImagePtr background;
    ImagePtr headBackground = CreateGlobalImageFile("ui/head_bg.png");
    ImagePtr listBackground = CreateGlobalImage("ui/list_bg");
    std::array<ImagePtr, kPictureEnd> pictures;
    std::array<ChessIcon*, 3> icons{};
    Button *previousButton = nullptr, *nextButton = nullptr, *armorTab = nullptr, *supplyTab = nullptr;
    int armyPosition = 0;
};

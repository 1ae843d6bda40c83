#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Lifetime.h"
#include "ui/items/backpack/CuriosData.h"
#include "ui/items/backpack/DetailView.h"

namespace engine {
class CustomListener;
class EventCustom;
}  // namespace engine
class BlindBoxData;
struct SelectBoxData;

/// The curios page (zhen bao) of both backpacks: the grid of curios with the chosen one's details, and the gift boxes
/// among them, whose contents it asks the service for, opens in their box screen and, once opened, shows.
class CuriosPage {
public:
    /// `curios` is the backpack's stock of them; `goodsArrived` runs once an opened box's goods are in the bag.
    CuriosPage(const std::vector<CuriosData>& curios, std::function<void()> goodsArrived);
    ~CuriosPage();
    CuriosPage(const CuriosPage&) = delete;
    CuriosPage& operator=(const CuriosPage&) = delete;

    /// Binds the page's parts; `owner` guards the replies, which stop when the backpack closes.
    void load(ui::Component* page, const Lifetime& owner);
    /// The grid again after the stock was reloaded.
    void refresh();
    /// Asks for the chosen curio's box.
    void getBoxData();
    /// Listens to the box screens until `stopListening` or the end.
    void listen();
    void stopListening();

    const std::shared_ptr<SelectBoxData>& getSelectBoxData() const { return selectBoxData; }
    const std::shared_ptr<BlindBoxData>& getBlindBoxData() const { return blindBoxData; }

private:
    void loadCell(int index, ui::Object* cell);
    void showOpenButton(int goldId);
    void requestBox(const CuriosData& curio);
    void onBoxEvent(engine::EventCustom* event);

    const std::vector<CuriosData>& curios;
    std::function<void()> goodsArrived;
    const Lifetime* owner = nullptr;
    ui::List* list = nullptr;
    ui::Object* info = nullptr;
    ui::Object* openButton = nullptr;
    std::unique_ptr<DetailView> detail;
    /// The last answers about boxes; a box screen keeps its own while it shows.
    std::shared_ptr<SelectBoxData> selectBoxData;
    std::shared_ptr<BlindBoxData> blindBoxData;
    engine::CustomListener* boxListener = nullptr;
};

/*
 * Shows the equipment sets as a scrolling list and leads from the selected one to its page in the
 * gold mall. The constructor loads the pictures and places the dialog, then InitControl fills the
 * list with one SuitInfoListColumnItem per record. The release of the buy button reaches
 * buySelected through onMessage, and the selected row's index serves there as the key into
 * qvData->dicSuitinfo, so the rows must keep the order of that table.
 */
#include "screens/classic/store/dialogs/SuitInfoScreen.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/lists/NewListView.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "ui/common/ComformScreenController.h"

namespace {

// A message's type is the control's number plus an event code such as kReleased, so numbers set
// too close together could make one control's message pass for another's.
constexpr int kSuitClose = 0, kSuitList = 10, kSuitBuy = 20;

class SuitInfoListColumnItem : public NewColumnItem {
public:
    // The texts are put together once, so painting needs no lookup. Numbers are shown from 1:
    // suit_id 0 reads "NO.1".
    explicit SuitInfoListColumnItem(const SuitInfo& set)
        : title(fmt::format("NO.{} {}", set.suit_id + 1, set.name)),
          info(set.info),
          picture(CreateImageFile(fmt::format("img/Suit/{}.png", set.image_id))) {
        // Item numbers count from 1 and 0 marks an unknown piece, so 5 reads dicItem[4] and 0
        // gives "?".
        for (const int number : set.suit) members += (number == 0 ? "?" : qvData->dicItem[number - 1].name) + " ";
    }

    void onPaint(DBufferGraphics* g, int x, int y, int width, int height) override {
        g->drawImage(picture.get(), x + 15, y + (height - heightOf(picture.get())) / 2);
        // The text lines hang from the middle of the row. With a height of 100 and a font height
        // of 20, the title starts at 3, the members at 30 and the description box at 57, ending at
        // 99.
        const int indent = widthOf(picture.get()) + 45, middle = y + height / 2, line = g->getCurrFontHeight();
        g->setColor_RGB(0);
        g->drawString(title, x + indent, middle - 2 * line - 7);
        g->drawString(members, x + indent, middle - line);
        drawStaticBox(g, info.c_str(), x + indent, middle + 7, width - indent, height / 2 - 8, false, 0, 0, 0);
    }

    void onMessage(int, int, int, NewListView*) override {}

private:
    std::string title, members, info;
    ImagePtr picture;
};

// The callback is empty, so answering the dialog starts nothing further here.
void explainNoSale(const char* key) {
    auto* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(LL(key), {}, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

}  // namespace

SuitInfoScreen::SuitInfoScreen()
    : DialogScreen(ScreenId::SuitInfo),
      m_background(loadLayoutPicture("ui/SuitInfoScreen/SuitBg.png")),
      m_rowImage(loadLayoutPicture("ui/SuitInfoScreen/SuitInfoBg.png")),
      m_rowPressImage(loadLayoutPicture("ui/SuitInfoScreen/SuitInfoBg_press.png")),
      m_buyImage(loadLayoutPicture("ui/SuitInfoScreen/buy.png")),
      m_buyPressImage(loadLayoutPicture("ui/SuitInfoScreen/buy_press.png")),
      m_closeImage(loadLayoutPicture("ui/close.png")),
      m_closePressImage(loadLayoutPicture("ui/close_press.png")) {
    // The order matters: centring needs the size, and InitControl places the controls from the
    // centred rect.
    rect = {0, 0, widthOf(m_background.get()), heightOf(m_background.get())};
    center();
    drawBackground = false;
    InitControl();
}

void SuitInfoScreen::InitControl() {
    addControl<DImageButton>(DPoint{rect.x + 571, rect.y + 55}, kSuitClose, m_closeImage.get(),
                             m_closePressImage.get());

    const int rowWidth = widthOf(m_rowImage.get()), rowHeight = heightOf(m_rowImage.get());
    m_list = addControl<NewListView>(DRect(rect.x + 42, rect.y + 115, rowWidth, 2 * rowHeight), kSuitList, 2, nullptr,
                                     nullptr, m_rowImage.get(), m_rowPressImage.get());
    m_list->paging = true;
    m_list->setLineSpace(rowHeight);
    m_list->CollumnInfo(0, nullptr, rowWidth);
    for (const SuitInfo& set : qvData->dicSuitinfo) {
        // The new row is the last one, hence getRowCount() - 1 below.
        m_list->addElement();
        m_list->setColumnItem(m_list->getRowCount() - 1, 0, std::make_unique<SuitInfoListColumnItem>(set));
    }

    setActiveControl(addControl<DImageButton>(DPoint{rect.x + rect.width - 100, rect.y + rect.height - 40}, kSuitBuy,
                                              m_buyImage.get(), m_buyPressImage.get()));
}

void SuitInfoScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(m_background.get(), rect.x, rect.y);
    DialogScreen::onPaint(graphics);
}

void SuitInfoScreen::onMessage(Message* message) {
    if (message->type == kSuitClose + DImageButton::kReleased) removeScreen(this, true);
    if (message->type == kSuitBuy + DImageButton::kReleased) buySelected();
}

void SuitInfoScreen::buySelected() {
    const SuitInfo* set = qvData->dicSuitinfo.find(m_list->getSelectedIndex());
    if (!set) return explainNoSale("qingxuanzetaozhuang");
    // Asked beforehand, since a store that is made and never shown would leave the menu bar locked.
    const GoldMall* goods = store::findMallGoods(set->gold_id);
    // The null test must stand before the call that dereferences goods. All three refusals share
    // one message.
    if (store::mallMode() != store::MallMode::GoldMall || !goods || !store::isInGoldMall(*goods))
        return explainNoSale("feimaipin");
    auto mall = std::make_unique<StoreInfoScreen>(StoreInfoScreen::kMallTab, false);
    // The page is chosen before the screen is handed over, as mall is empty after the move.
    mall->setGoldMallListpage(set->gold_id);
    appendScreen(std::move(mall));
}

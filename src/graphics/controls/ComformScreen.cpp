/*
 * Builds, paints and answers a modal dialog whose type decides its background, buttons, text
 * layout and what yes and no do. The constructor sizes and centres the dialog before it places the
 * buttons, since their positions are counted from its corner. Button messages and the Enter key
 * lead to answerYes or answerNo, which either act on the application themselves or go through
 * finish to report a code and close. The quantity type adds plus and minus buttons, which rebuild
 * the text on each change.
 */
#include "graphics/controls/ComformScreen.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/PlatformShims.h"
#include "core/Arithmetic.h"
#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "net/StatConfig.h"
#include "state/History.h"

namespace {

constexpr int kButtonTop = 190;
constexpr int kListInset = 40, kListWidth = 161, kListHeight = 162;
constexpr std::size_t kLongestList = 399;
constexpr int kCoinsPerPrice = 100;

const char* backgroundOf(ComformScreen::Type type) {
    return type == ComformScreen::Type::Large ? "zsb_bg" : type == ComformScreen::Type::List ? "seid_bg" : "bg";
}

}  // namespace

ComformScreen::ComformScreen(std::string message, Screen* parentScreen, int code, Type dialogType,
                             std::function<void(int)> onResult)
    : DialogScreen(ScreenId::Comform),
      parent(parentScreen),
      resultCode(code),
      type(dialogType),
      text(std::move(message)),
      callback(std::move(onResult)) {
    // The dialog paints its own background in onPaint.
    drawBackground = false;
    const QVImage* background = picture(backgroundOf(type));
    // A list has a fixed size, not its picture's, because its picture is drawn inset by 40 from
    // the corner.
    rect.width = type == Type::List ? kListWidth : widthOf(background);
    rect.height = type == Type::List ? kListHeight : heightOf(background);
    center();
    if (type == Type::List) GenerateStrList(text);
    InitButtonGroup();
}

ComformScreen::ComformScreen(int itemIndex, Screen* parentScreen, int code, int priceFactor)
    : ComformScreen("", parentScreen, code, Type::Quantity) {
    const GoodAttr& item = qvData->dicItem[itemIndex];
    itemName = item.name;
    // With a price of 5 and a factor of 1, one item costs 500, so 2500 in money allows 5 of them.
    unitPrice = item.price * priceFactor * kCoinsPerPrice;
    maxCount = divideOrZero(history->GetMoney(), unitPrice);
    setQuantity(1);
}

// Loads a picture on first use and keeps it in the map, which owns it; the buttons hold plain
// pointers into it. A failed load is remembered too and is not tried again. An empty name, as for
// a button without a pressed picture, gives null.
const QVImage* ComformScreen::picture(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto [entry, isNew] = pictures.try_emplace(name);
    if (isNew) entry->second = loadLayoutPicture("ui/ConfirmScreen/" + name + ".png");
    return entry->second.get();
}

DImageButton* ComformScreen::addButton(int buttonId, DPoint offset, const std::string& normal,
                                       const std::string& press) {
    return addControl<DImageButton>(DPoint(rect.x + offset.x, rect.y + offset.y), buttonId, picture(normal),
                                    picture(press));
}

void ComformScreen::InitButtonGroup() {
    // The left offset that centres a picture on the background: 300 and 80 wide give 150 - 40 =
    // 110. The list adds its inset, as its background is shifted by the same amount.
    const auto centred = [this](const char* name) {
        return widthOf(picture(backgroundOf(type))) / 2 - widthOf(picture(name)) / 2;
    };
    DImageButton* yes = nullptr;
    switch (type) {
        case Type::Large:
            yes = addButton(kYes, {90, 301}, "yes");
            // Placed from the width of the yes button, so a wider picture pushes no to the right.
            addButton(kNo, {90 + yes->rect.width + 160, 301}, "no");
            break;
        case Type::Exit:
        case Type::Notice: yes = addButton(kYes, {centred("confirm"), kButtonTop}, "yes"); break;
        case Type::WrappedNotice:
            yes = addButton(kYes, {centred("confirm"), kButtonTop}, "confirm", "confirm_press");
            break;
        case Type::List: yes = addButton(kYes, {kListInset + centred("end"), 170}, "end", "end_press"); break;
        // Also serves the quantity dialog and the questions about leaving and logging in.
        default:
            yes = addButton(kYes, {37, kButtonTop}, "yes", "yes_press");
            addButton(kNo, {37 + yes->rect.width + 41, kButtonTop}, "no", "no_press");
    }
    setActiveControl(yes);
    if (type != Type::Quantity) return;

    minusButton = addButton(kMinus, {92, 92}, "shop_minus", "shop_minus_press");
    minusButton->setDisableImage(picture("shop_minus_disable"));
    plusButton = addButton(kPlus, {206, 92}, "shop_plus", "shop_plus_press");
    plusButton->setDisableImage(picture("shop_plus_disable"));
    // Both buttons get the same tap area, whatever the size of the plus picture.
    plusButton->rect.width = minusButton->rect.width;
    plusButton->rect.height = minusButton->rect.height;
}

void ComformScreen::GenerateStrList(std::string_view message) {
    // Cuts by bytes, not by characters or lines; substr accepts a shorter message as it is.
    lines = qv_utils::split(message.substr(0, kLongestList), '\n');
}

void ComformScreen::setQuantity(int quantity) {
    // A static member, so the number can still be read after the dialog has closed.
    shoppingNum = quantity;
    // Turning the buttons off at 1 and at maxCount keeps the limits visible; onMessage checks them
    // as well.
    minusButton->enabled = quantity > 1;
    plusButton->enabled = quantity < maxCount;
    // The text holds the total, not the unit price: 3 items at 500 end in 1500.
    text = itemName + std::to_string(unitPrice * quantity);
}

void ComformScreen::onPaint(DBufferGraphics* graphics) {
    const int inset = type == Type::List ? kListInset : 0;
    graphics->drawImage(picture(backgroundOf(type)), rect.x + inset, rect.y + inset);
    // The base paints between the background and the text, so its controls cover the first and the
    // text lies on top.
    DialogScreen::onPaint(graphics);

    graphics->setColor_RGB(0xFFFFFF).setFont(type == Type::List ? kFont12 : kFont16);
    const auto writeAt = [&](int x, int y) { graphics->drawString(text, rect.x + x, rect.y + y); };
    const auto writeIn = [&](const std::string& words, DRect box) {
        drawStaticBox(graphics, words.c_str(), rect.x + box.x, rect.y + box.y, box.width, box.height, false, 255, 255,
                      255);
    };
    switch (type) {
        case Type::Large: writeAt(104, 64); break;
        case Type::Exit:
        case Type::Notice: writeAt(90, 80); break;
        case Type::WrappedNotice: writeIn(text, {103, 85, 150, 50}); break;
        case Type::List:
            for (int i = 0, height = graphics->getCurrFontHeight(); i < std::ssize(lines); ++i) {
                // Each line has a box of its own, two pixels below the last: with a font height of
                // 12 they start at 70, 84 and 98.
                writeIn(lines[i], {60, 70 + i * (height + 2), 124, height});
            }
            break;
        case Type::Quantity:
            writeAt(93, 71);
            paintQuantity(graphics);
            break;
        default: writeAt(103, 85);
    }
    graphics->resetFont();
}

void ComformScreen::paintQuantity(DBufferGraphics* graphics) {
    const int x = rect.x + 149, y = rect.y + 92;
    graphics->drawImage(picture("shop_numBg"), x, y);
    // A single digit starts three pixels further right, to stay in the middle of its field.
    graphics->drawString(std::to_string(shoppingNum), x + (shoppingNum < 10 ? 19 : 16), y + 16);
    const int moneyLeft = history->GetMoney() - unitPrice * shoppingNum;
    graphics->drawString(LL("shengyujinqian") + std::to_string(moneyLeft), rect.x + 35, rect.y + 143);
}

bool ComformScreen::onKeyPressed(int key) {
    // Enter gives the dialog's answer, yes.
    if (key == kKeyEnter) return answerYes(), true;
    if (key != kKeyBack) return false;
    // Back closes the dialog without reporting to the parent or the callback, except in the exit
    // type, where it leaves the game just as yes does.
    if (type == Type::Exit)
        ChessExit();
    else
        removeScreen(this, true);
    return true;
}

void ComformScreen::onMessage(Message* message) {
    // Taking off the release offset leaves the plain button id, for example 10 for no.
    switch (message->type - DImageButton::kReleased) {
        case kYes: answerYes(); break;
        case kNo: answerNo(); break;
        case kMinus:
            // The pointer is null in dialogs that do not ask for a quantity.
            if (minusButton && shoppingNum > 1) setQuantity(shoppingNum - 1);
            break;
        case kPlus:
            if (plusButton && shoppingNum < maxCount) setQuantity(shoppingNum + 1);
            break;
        default: break;
    }
}

void ComformScreen::answerYes() {
    switch (type) {
        case Type::AskExit:
            if (history->game_state == GameState::Battle) {
                // Leaving in the middle of a battle is recorded as a failed mission, under a name
                // such as "S_05.eex_new" for scene 5.
                chess->getStatConfig()->onFailedMission(fmt::format("S_{:02}.eex_new", history->game_scene),
                                                        "gameexit");
            }
            ChessExit();
            break;
        case Type::Exit: ChessExit(); break;
        case Type::AskExitToLogo:
            // Leaving spares the current screen, which would keep this dialog over the title.
            removeScreen(this, true);
            chess->ExitToLogo();
            break;
        case Type::AskLogin:
            // The login is opened before the result is reported and this dialog removed.
            chess->ShowLogin();
            finish(resultCode);
            break;
        default: finish(resultCode);
    }
}

void ComformScreen::answerNo() {
    // No reports the code after yes: a dialog made with 40 answers 40 or 41. The question about
    // leaving the game is the exception and closes without a report.
    if (type != Type::AskExit) return finish(resultCode + 1);
    if (chess->getScreenByID(ScreenId::Logo)) history->resetLogoScreenBuf();
    removeScreen(this, true);
}

void ComformScreen::finish(int code) {
    // The message is held here just for the length of the call, so the parent must not keep the
    // pointer. The parent hears first, then the callback, and removal comes last because both
    // members are read before it.
    if (parent) parent->onMessage(CreateMessage(code, nullptr).get());
    if (callback) callback(code);
    removeScreen(this, true);
}

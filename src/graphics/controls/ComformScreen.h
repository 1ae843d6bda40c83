#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/DialogScreen.h"
#include "graphics/DPoint.h"

class DImageButton;

/// The hand-drawn confirm dialog. Yes reports the result code and no the code after it, to the parent and to the
/// callback; both are optional.
class ComformScreen : public DialogScreen {
public:
    enum class Type {
        YesNo = 0,
        Quantity = 10,
        AskExit = 20,
        Large = 30,
        Exit = 40,
        Notice = 50,
        WrappedNotice = 60,
        List = 70,
        AskExitToLogo = 80,
        AskLogin = 90,
    };
    enum ButtonId { kYes = 0, kNo = 10, kMinus = 20, kPlus = 30 };

    ComformScreen(std::string message, Screen* parentScreen, int code, Type dialogType,
                  std::function<void(int)> onResult = {});
    /// Asks how many of an item to buy.
    ComformScreen(int itemIndex, Screen* parentScreen, int code, int priceFactor);

    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override;
    void onMessage(Message* message) override;
    void cleanUp() {}

    /// The quantity that was chosen.
    static inline int shoppingNum = 0;

private:
    const QVImage* picture(const std::string& name);
    DImageButton* addButton(int buttonId, DPoint offset, const std::string& normal, const std::string& press = "");
    void InitButtonGroup();
    void GenerateStrList(std::string_view message);
    void setQuantity(int quantity);
    void paintQuantity(DBufferGraphics* graphics);
    void answerYes();
    void answerNo();
    void finish(int code);

    Screen* parent;
    int resultCode;
    Type type;
    std::string text;
    std::function<void(int)> callback;
    std::vector<std::string> lines;
    std::map<std::string, ImagePtr> pictures;

    std::string itemName;
    int unitPrice = 0;
    int maxCount = 0;
    DImageButton* minusButton = nullptr;
    DImageButton* plusButton = nullptr;
};

/*
 * Lets the player type a surname and a given name, and writes both to a file and into the loaded
 * hero table. Leaving a text field rechecks both names and switches the confirm button, which
 * checks them once more, saves and closes the layer. The layer registers with the
 * `KeyBackController` in `init` and leaves it again in `popView` and in the destructor.
 */
#include "screens/classic/generals/ArmyNameLayer.h"

#include <json/value.h>

#include <algorithm>

#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Menu.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/text/TextField.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"

namespace {

// These are bytes, not characters. A common Chinese character takes 3 bytes in UTF-8, so one
// character gives 3, two give 6, and three give 9, which is too long.
constexpr size_t kFewestOwnNameBytes = 3, kMostOwnNameBytes = 6;

std::string namingPicture(const std::string& name) {
    return getRespath("ui/RenameLayer/" + name, false, kGlobalResource);
}

}  // namespace

// This also covers a layer that is destroyed without `popView`, so the controller keeps no pointer
// to it.
ArmyNameLayer::~ArmyNameLayer() {
    KeyBackController::getInstance()->popViewController(this);
}

bool ArmyNameLayer::init() {
    constexpr float kFieldsAbove = 30, kSurnameLeft = 50;
    const engine::Size size = visibleSize();
    const engine::Vec2 middle = size.center(), line{middle.x, middle.y + kFieldsAbove};
    for (const auto& [file, position] : {std::pair{"ui/RenameLayer/armynameBg.png", middle},
                                         std::pair{"ui/RenameLayer/arymynameTextFile.png", line}}) {
        engine::Sprite* sprite = createSharedSprite(file);
        sprite->setPosition(position);
        addChild(sprite);
    }
    surname_ = addField("surname", {middle.x - kSurnameLeft, line.y});
    name_ = addField("name", {size.width * 5 / 8, line.y});

    const std::string lit = namingPicture("selected.png");
    confirm_ = engine::MenuItemImage::create(lit, lit, [this](engine::Node*) { itemEventListener(); });
    confirm_->setName("confirm");
    confirm_->setDisabledImage(namingPicture("disabled.png"));
    // The names start out unchecked, so the button stays off until a field's `onDetach` finds both
    // valid.
    confirm_->setEnabled(false);
    confirm_->setPosition({middle.x, size.height / 3});
    engine::Menu* menu = engine::Menu::create({confirm_});
    // With the menu at the origin, the button's position counts in the layer's own coordinates.
    menu->setPosition(engine::Vec2{});
    addChild(menu);

    engine::TouchListener* listener = engine::TouchListener::create();
    // `onTouchBegan` accepts every touch, so together with swallowing this keeps touches from what
    // lies beneath the layer.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch& touch) { return onTouchBegan(convertToNodeSpace(touch.location)); };
    addEventListener(listener);
    KeyBackController::getInstance()->pushViewController(this);
    return true;
}

engine::TextField* ArmyNameLayer::addField(const char* placeholder, engine::Vec2 position) {
    constexpr float kFontSize = 18;
    engine::TextField* field = engine::TextField::create(placeholder, "Thonburi", kFontSize);
    field->setName(placeholder);
    field->setPosition(position);
    // A line break passes whatever the lengths are. The binding check of the length is in
    // `isNameValid`.
    field->onInsert = [this](std::string_view text) {
        return text == "\n" || std::max(surname_->getString().size(), name_->getString().size()) <= kMostOwnNameBytes;
    };
    field->onDetach = [this] {
        engine::log::debug("{}", surname_->getString());
        confirm_->setEnabled(isNameValid());
        return true;
    };
    addChild(field);
    return field;
}

bool ArmyNameLayer::onTouchBegan(engine::Vec2 location) {
    for (engine::TextField* field : {surname_, name_}) {
        if (!field->getBoundingBox().containsPoint(location)) continue;
        field->attachWithIME();
        return true;
    }
    // A touch outside both fields ends the typing, which is what lets `onDetach` update the
    // confirm button.
    surname_->detachWithIME();
    name_->detachWithIME();
    return true;
}

// The bytes are taken as unsigned, since a signed `char` would make those from 0x80 up negative
// and fail the comparison. Empty text passes, so `isNameValid` checks the length as well.
bool ArmyNameLayer::isChinese(std::string_view text) {
    constexpr unsigned char kFirstNonAscii = 0x80;
    return std::ranges::all_of(text, [](unsigned char byte) { return byte >= kFirstNonAscii; });
}

bool ArmyNameLayer::isNameValid() const {
    const auto fits = [](const std::string& text) {
        return text.size() >= kFewestOwnNameBytes && text.size() <= kMostOwnNameBytes && isChinese(text);
    };
    return fits(surname_->getString()) && fits(name_->getString());
}

void ArmyNameLayer::itemEventListener() {
    if (!isNameValid()) return;
    Json::Value file;
    file[0]["hid"] = heroId_;
    file[0]["name"] = name_->getString();
    file[0]["surname"] = surname_->getString();
    // A failed write is only logged: the name still changes in memory and the layer still closes.
    if (!ChessWriteFile("dic_ownhero.json", js::dump(file) + "\n")) engine::log::error("The hero's name was not saved");
    // The hero's number counts from 1 and the table from 0. The table holds one full name, surname
    // first, while the file keeps the two parts separate.
    if (ActorAttr* row = qvData->dicHero.find(heroId_ - 1)) row->name = surname_->getString() + name_->getString();
    popView();
}

bool ArmyNameLayer::popView() {
    // This may run from the layer's own button callback. Removing the layer could otherwise
    // destroy it while its methods are still running.
    keepUntilFrameEnd();
    KeyBackController::getInstance()->popViewController(this);
    removeFromParentAndCleanup();
    return true;
}

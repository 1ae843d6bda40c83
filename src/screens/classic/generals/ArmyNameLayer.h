#pragma once

#include <string_view>

#include "platform/engine/scene/Layer.h"
#include "ui/common/KeyBackDelegate.h"

namespace engine {
class MenuItemImage;
class TextField;
}  // namespace engine

/// Gives the own hero a surname and a given name of one or two Chinese characters each. The caller adds it to a scene.
class ArmyNameLayer : public engine::Layer, public KeyBackDelegate {
public:
    /// The hero's number counts from 1.
    static ArmyNameLayer* create(int heroId) { return engine::create<ArmyNameLayer>(heroId); }
    explicit ArmyNameLayer(int heroId) : heroId_(heroId) {}
    ~ArmyNameLayer() override;

    bool init() override;
    /// Closes without saving.
    bool popView() override;

    /// It holds no ASCII character.
    static bool isChinese(std::string_view text);

private:
    engine::TextField* addField(const char* placeholder, engine::Vec2 position);
    bool onTouchBegan(engine::Vec2 location);
    bool isNameValid() const;
    void itemEventListener();

    engine::TextField* surname_ = nullptr;
    engine::TextField* name_ = nullptr;
    engine::MenuItemImage* confirm_ = nullptr;
    int heroId_;
};

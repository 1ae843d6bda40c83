#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Layer.h"
#include "ui/common/KeyBackDelegate.h"

class MaskGrayLayer;

/// A layout that falls into the screen and is lifted out again. It stays in its host while hidden.
class DropPanel : public engine::Layer {
public:
    DropPanel(const std::string& layout, const std::string& closeButton, bool masked);

    void show(bool visible);

    /// The close button calls it with false.
    std::function<void(bool)> showCallback;

private:
    engine::Node* root_;
    MaskGrayLayer* mask_ = nullptr;
};

/// Keeps one panel for the whole run, and has the back key close it.
class DropPanelController : public KeyBackDelegate {
public:
    /// Only the first call counts.
    void addParent(engine::Node* host);
    virtual void show(bool visible);
    bool popView() override;

protected:
    DropPanelController(DropPanel* panel, int zOrder);
    ~DropPanelController() = default;

    engine::Ref<DropPanel> panel_;
    bool isAdded = false;

private:
    int zOrder_;
};

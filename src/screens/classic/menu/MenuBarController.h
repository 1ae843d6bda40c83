#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/base/Geometry.h"

namespace engine {
class Node;
}
class MenuBarView;

/// The controller of the widget bar. That bar is no longer put on a scene, but the dialogs, the battle and the scripts
/// still keep their state in it, and the scripts open the scene's menu through it.
class MenuBarController {
public:
    static MenuBarController* getInstance();

    void addParent(engine::Node* parent);

    /// A dialog pushes, hides and locks; it closes with `setViewVisible(popVisibleStats())`.
    void pushVisibleStats();
    /// Unlocks. With nothing pushed it answers true and leaves the lock.
    bool popVisibleStats();
    void setViewVisible(bool visible);
    bool viewIsVisible() const;
    void setViewVisibleLock(bool locked);

    void viewShowBar();
    void viewHideBar();
    bool viewIsShowBar() const;
    void viewReloadMenu();
    void setViewWaitCommand(bool waiting);
    void setViewShowChoiceBox(bool shown);
    /// While guided, only the save button acts, and it calls `onSave` first.
    void setViewMenuBarGuide(bool guided, std::function<void()> onSave);
    void setHideVerticalButton(bool hide);
    void setHideHorizontal1Button(bool hide);
    /// Hiding lets the story's script run; showing starts the count-down to the scene's menu.
    void setHideHorizontal1ButtonData(bool hide);
    bool isTouchInMenuBarButton(engine::Vec2 point) const;
    /// The row that this showed is gone.
    void showHorizontal1Button1(bool /*shown*/) {}

    MenuBarView* getView() const { return view; }

private:
    void init();
    void onButtonHorzontal2(const std::string& name);
    void onButtonVertical(const std::string& name);
    void onButtonVertical1(const std::string& name);
    void sortie();

    MenuBarView* view = nullptr;
    std::vector<bool> visibleStats;
};

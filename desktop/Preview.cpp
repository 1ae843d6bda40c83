/*
 * Shows a single layout or package component on a plain ground, scaled to fit a screen of 900 by
 * 400. The start registers the search paths first, as layouts find their pictures through them,
 * then loads the subject and runs a scene that holds it. A subject that does not load ends the
 * start with false.
 */
#include "Preview.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Package.h"

namespace desktop {
namespace {

using engine::FileUtils;

constexpr engine::Size kScreen{900, 400};
constexpr engine::Color4B kGround{74, 92, 70, 255};

// A subject outside "fgui/" with neither ".fui" nor a colon is a layout; anything else names a
// package. "fgui/Bag:Item" gives package "Bag" and component "Item", while "fgui/Bag" takes the
// package's first component.
widgets::Widget* load(const std::string& subject) {
    const size_t colon = subject.find(':');
    const std::string file = subject.substr(0, colon);
    if (!file.starts_with("fgui/") && !file.ends_with(".fui") && colon == subject.npos)
        return widgets::loadLayout(file.ends_with(".csb") ? file : file + ".csb");

    const std::string name = file.substr(file.rfind('/') + 1), package = name.substr(0, name.find('.'));
    if (!ui::addPackage("fgui/" + package)) return nullptr;
    if (colon != subject.npos) return ui::createObject<ui::Object>(package, subject.substr(colon + 1));
    const auto components = ui::componentNames(package);
    return ui::createObject<ui::Object>(package, components.empty() ? "" : components.front());
}

}  // namespace

void Preview::useBakedContent() {
    const std::string root = "GameResources/";
    FileUtils::addSearchPath(root);
    for (const auto& half : FileUtils::listFiles(FileUtils::getResourceRoot() + "/" + root)) {
        if (!half.ends_with('/')) continue;
        for (const char* folder :
             {"", "general_ui/", "GameHall/", "BigMap_gostir/", "img/", "img/newgift/", "img/PopGift/"})
            FileUtils::addSearchPath(root + half + folder);
    }
}

bool Preview::applicationDidFinishLaunching() {
    useBakedContent();
    engine::Director& director = *engine::Director::getInstance();
    director.setDesignResolutionSize(kScreen.width, kScreen.height, engine::ResolutionPolicy::ShowAll);
    widgets::Widget* view = load(subject_);
    if (!view) return false;

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kGround));
    scene->addChild(view);
    // An empty size would divide by zero. The 1 keeps small views from growing, while one of 1800
    // by 400 is scaled by 0.5.
    if (!view->getContentSize().isEmpty())
        view->setScale(std::min({kScreen.width / view->getWidth(), kScreen.height / view->getHeight(), 1.f}));
    view->placeTopLeft(kScreen.center() - view->getScaledSize().center());
    director.runWithScene(scene);
    return true;
}

}  // namespace desktop

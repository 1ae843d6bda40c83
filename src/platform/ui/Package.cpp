#include "platform/ui/Package.h"

#include <map>

#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/PackageBuilder.h"
#include "platform/widgets/markup/Markup.h"

namespace ui {
namespace {

constexpr std::string_view kScheme = "ui://";
constexpr std::string_view kExtension = ".fui";
const std::string kFolder = "fgui/";

std::map<std::string, std::shared_ptr<const widgets::Element>>& packages() {
    struct Held {
        std::map<std::string, std::shared_ptr<const widgets::Element>> value;
    };
    return engine::immortal<Held>().value;
}

std::string pictureFile(const std::string& address) {
    const Item item = findItem(address);
    return item.element ? item.element->text("src") : kFolder + address.substr(kScheme.size()) + ".png";
}

// The constant exists for the assignment in its initializer, which installs the resolver during
// static initialization.
[[maybe_unused]] const bool kResolverInstalled = (widgets::Picture::resolveAddress = pictureFile, true);

}  // namespace

bool addPackage(const std::string& path) {
    const std::string stem = path.substr(0, path.size() - (path.ends_with(kExtension) ? kExtension.size() : 0));
    try {
        auto root = widgets::loadMarkup(stem + std::string(kExtension));
        if (root->tag != "package") root->fail("this is no package");
        for (const auto& sheet : widgets::split(root->text("sheets"), ' '))
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // "fgui/Main" is stored as "Main"; without a slash, npos + 1 is 0 and the whole stem is
        // the name. A file that fails to load throws before this line, so an earlier package of
        // that name stays.
        packages()[stem.substr(stem.rfind('/') + 1)] = std::move(root);
        return true;
    } catch (const widgets::MarkupError& error) {
        engine::log::error("{}", error.what());
        return false;
    }
}

void removePackage(const std::string& name) {
    packages().erase(name.substr(name.rfind('/') + 1));
}

bool hasPackage(const std::string& name) {
    return packages().contains(name);
}

std::vector<std::string> componentNames(const std::string& package) {
    std::vector<std::string> names;
    if (!hasPackage(package)) return names;
    for (const auto& item : packages().at(package)->children) {
        if (item.tag != "picture" && item.tag != "skeleton") names.push_back(item.text("name"));
    }
    return names;
}

Item findItem(const std::string& address) {
    const size_t slash = address.find('/', kScheme.size());
    if (!address.starts_with(kScheme) || slash == address.npos) return {};
    const std::string package = address.substr(kScheme.size(), slash - kScheme.size());
    if (!hasPackage(package) && engine::FileUtils::isFileExist(kFolder + package + std::string(kExtension)))
        addPackage(kFolder + package);
    if (!hasPackage(package)) return {};
    for (const auto& item : packages().at(package)->children) {
        if (item.text("name") == address.substr(slash + 1)) return {packages().at(package), &item, package};
    }
    return {};
}

Object* createItem(const std::string& address, engine::Size room) {
    const Item item = findItem(address);
    if (!item.element) {
        engine::log::error("There is no component {}", address);
        return nullptr;
    }
    try {
        auto* object = dynamic_cast<Object*>(PackageBuilder(item.package).build(*item.element, room));
        if (auto* component = dynamic_cast<Component*>(object)) component->setAddress(address);
        if (object) object->setTouchEnabled(item.element->flag("touch", true));
        return object;
    } catch (const widgets::MarkupError& error) {
        engine::log::error("{}", error.what());
        return nullptr;
    }
}

Object* createObjectFromURL(const std::string& address) {
    Object* object = createItem(address, engine::Director::getInstance()->getVisibleSize());
    // An object was made, so the address is known and the element is not null. Items that set no
    // anchor of their own get their pivot in the middle.
    if (object && !findItem(address).element->has("anchor")) object->setPivot(0.5f, 0.5f, true);
    return object;
}

}  // namespace ui

#pragma once

#include <deque>
#include <memory>

#include "platform/ui/Component.h"
#include "platform/widgets/markup/Builder.h"

namespace ui {

struct Item {
    std::shared_ptr<const widgets::Element> file;  ///< keeps the element alive
    const widgets::Element* element = nullptr;     ///< null when the address names nothing
    std::string package;
};

Item findItem(const std::string& address);
/// `room` is what the item's percentages refer to. Null, and logged, when it cannot be made.
Object* createItem(const std::string& address, engine::Size room);

/// Adds the elements and attributes of packages to those of layouts.
class PackageBuilder : public widgets::Builder {
public:
    explicit PackageBuilder(std::string package) : package_(std::move(package)) {}

protected:
    engine::Node* make(const widgets::Element& element) override;
    const widgets::Element& resolve(const widgets::Element& element) override;
    void prepare(Object& object, const widgets::Element& element) override;
    void finish(Object& object, const widgets::Element& element) override;
    bool isNote(const widgets::Element& element) const override;

private:
    std::string package_;
    std::deque<widgets::Element> copies_;
};

}  // namespace ui

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

/// The page that a component shows. What each page looks like is declared in the package.
class Controller {
public:
    using Observer = std::function<void(int page)>;

    Controller(std::string name, std::vector<std::string> pages) : name_(std::move(name)), pages_(std::move(pages)) {}

    const std::string& getName() const { return name_; }
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    /// A page that the package does not declare hides whatever is bound to pages.
    void setSelectedIndex(int index, bool notify = true);
    int getSelectedIndex() const { return selected_; }
    int getPreviousIndex() const { return previous_; }
    void setSelectedPage(std::string_view page) { setSelectedIndex(indexOf(page)); }
    std::string getSelectedPage() const;
    /// -1 when unknown.
    int indexOf(std::string_view page) const;

    /// Called after the page has changed; a new one replaces the old.
    void setOnChanged(Observer observer) { onChanged_ = std::move(observer); }
    /// Ties a look to the pages: it is called now, and at every change.
    void bind(Observer binding);

private:
    std::string name_;
    std::vector<std::string> pages_;
    std::vector<Observer> bindings_;
    Observer onChanged_;
    int selected_ = 0;
    int previous_ = -1;
};

}  // namespace ui

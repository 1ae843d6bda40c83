#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
#include "graphics/controls/lists/ListView.h"
#include "ui/account/title/PictureSet.h"

class DImageButton;

/// Tips, news, the maker's other games and how to reach him, hand-drawn.
class HelpScreen : public DialogScreen {
public:
    /// Each is the id of its button.
    enum class Page { OtherGames = 10, News = 20, Tips = 30, Contact = 60, Makers = 90 };

    HelpScreen();

    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override;
    void onMessage(Message* message) override;

    /// Null for a page without a list.
    const ListView* listOf(Page which) const { return lists.contains(which) ? lists.at(which) : nullptr; }

private:
    using RowPainter = std::function<void(DBufferGraphics*, const DRect&)>;

    void InitControl();
    void showPage(Page chosen);
    ListView* addList(Page shownOn, int id, int rowHeight);
    /// A tap opens the address, if there is one.
    void addRow(ListView* list, std::string address, RowPainter painter);
    void fillTips();
    void getDynamic();
    void getQVgame();
    void getContactInfo();
    const QVImage* picture(const std::string& name) { return pictures["ui/HelpScreen/" + name]; }

    PictureSet pictures;
    Page page = Page::Tips;
    int paints = 0;
    std::string contactText;
    std::map<Page, ListView*> lists;
    std::map<Page, DImageButton*> tabs;
    std::vector<std::unique_ptr<ColumnItem>> rows;
};

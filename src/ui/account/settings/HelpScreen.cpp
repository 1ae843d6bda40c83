/*
 * Builds the pages once in the constructor and then switches between them by showing one list and
 * pressing one tab. Tips, news and games are lists whose rows carry their own painter and link;
 * the contact text and the makers' pictures have no list and are drawn in onPaint. News and games
 * come from a stored answer of the service or, failing that, from packaged files. The same number
 * serves as page, tab id and message type, which ties showPage, the maps and onMessage together.
 */
#include "ui/account/settings/HelpScreen.h"

#include <algorithm>

#include <fmt/format.h>
#include <json/value.h>

#include <sstream>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/CutText.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "net/StatConfig.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

// These share one number space with the Page values 10, 20, 30, 60 and 90, so a new id must avoid
// both sets. The steps of ten leave room for the button state that is added to an id.
enum Id { kBack = 0, kTipsList = 40, kGamesList = 50, kNewsList = 80, kPromotion = 100 };

constexpr int kBlack = 0x000000, kLinkBlue = 0x3232FF, kGrey = 0xA6A6A6;
// Frames advance by paints and not by time: the makers' pictures repeat after 4 * 180 = 720
// paints, the promotion after 5 * 5 = 25.
constexpr int kMakersFrames = 4, kPaintsPerMakersFrame = 180;
constexpr int kPromotionFrames = 5, kPaintsPerPromotionFrame = 5;

// One list cell that leaves its drawing to a function and opens its address when chosen. An empty
// address makes the row plain text.
class LinkRow : public ColumnItem {
public:
    LinkRow(std::string address, std::function<void(DBufferGraphics*, const DRect&)> painter)
        : address_(std::move(address)), painter_(std::move(painter)) {}

    void onPaint(DBufferGraphics* graphics, int x, int y, int width, int height) override {
        painter_(graphics, {x, y, width, height});
    }
    void onMessage(int code, int, int, ListView*) override {
        if (code == kChosen && !address_.empty()) openBrowserURL(address_);
    }

private:
    std::string address_;
    std::function<void(DBufferGraphics*, const DRect&)> painter_;
};

/// What the player hears of each list that the service sent last when it is damaged.
constexpr DamagedFileWords kWhatToDo[] = {
    {"dynamic.dat", "news_file_damaged"},
    {"assist_game.dat", "assist_games_file_damaged"},
};

/// The service's last answer, else the packaged file. The game keeps only the lists that the service sent: anything
/// else in their place is damaged.
Json::Value readRecords(const char* stored, const char* packaged) {
    Json::Value records;
    // A stored array is used even if it is empty. No file at all leads quietly to the packaged
    // list, while a damaged file, or text that is not an array, is first set aside and the player
    // told.
    const KeptFile kept = readKeptFile(stored);
    if (kept.text && js::parse(*kept.text, records) && records.isArray()) return records;
    if (kept.text || kept.damaged) setAsideAndTell(stored, "list", kWhatToDo);
    records = ChessData::loadFileJsonValue(packaged);
    // A null value iterates as an empty list, so the callers' loops need no check of their own.
    return records.isArray() ? records : Json::Value();
}

// The size counts one byte for a terminator, so 200 allows 199 bytes of text. It must not be 0,
// which would wrap round to a huge limit.
std::string textOf(const Json::Value& record, const char* key, size_t bytes) {
    return cutText(js::getString(record, key), bytes - 1);
}

// Centres the text vertically: in a row 30 high, a font 16 high starts 7 below the row's top. The
// colour stays set for whatever is drawn next.
void drawInRow(DBufferGraphics* graphics, const DRect& row, int indent, const std::string& text, int color) {
    graphics->setColor_RGB(color).drawString(text, row.x + indent,
                                             row.y + (row.height - graphics->getCurrFontHeight()) / 2);
}

}  // namespace

HelpScreen::HelpScreen() : DialogScreen(ScreenId::Help) {
    // Its pages are laid out for the hand-drawn screens' height, in whose band a taller screen shows them.
    rect.width = ChessViewTool::getInstance()->getScreenWidth();
    // The size must be final before center(), and center() must come before InitControl, which
    // turns rect into absolute positions.
    rect.height = std::min(ChessViewTool::getInstance()->getScreenHeight(), DESIGN_SCREEN_SIZE_Y);
    center();
    InitControl();
    fillTips();
    getDynamic();
    getQVgame();
    getContactInfo();
    // Comes last because it sets the visibility of the lists and the state of the tabs, which must
    // exist by then.
    showPage(Page::Tips);
}

void HelpScreen::InitControl() {
    // The number names the normal picture and the next one the pressed picture: look 4 takes 4.png
    // and 5.png.
    const auto addButton = [this](int id, int x, int y, int look) {
        return addControl<DImageButton>(DPoint{rect.x + x, rect.y + y}, id, picture(fmt::format("{}.png", look)),
                                        picture(fmt::format("{}.png", look + 1)));
    };
    constexpr std::pair<Page, int> kTabs[] = {
        {Page::Tips, 4}, {Page::News, 2}, {Page::OtherGames, 0}, {Page::Contact, 6}, {Page::Makers, 10}};
    int x = 32;
    for (const auto& [tab, look] : kTabs) {
        // A tab left out here is missing from the map too, so onMessage ignores its id. It is the
        // last entry, so no gap shows in the row.
        if (tab == Page::Makers && !modConst->EDITION_OPEN_TREASURY) continue;
        tabs[tab] = addButton(static_cast<int>(tab), x, 37, look);
        tabs[tab]->setIsTabHostButton(true);
        x += tabs[tab]->rect.width;
    }
    addButton(kBack, rect.width - 100, 337, 12);
    if (funConst->OpenSorVik)
        addControl<DImageButton>(DPoint{rect.x + rect.width - 185, rect.y + 313}, kPromotion,
                                 picture("promotion1.png"));
}

ListView* HelpScreen::addList(Page shownOn, int id, int rowHeight) {
    // At 270 high the list has room for nine tips of 30 or three games of 90.
    ListView* list = addControl<ListView>(DRect(rect.x + 32, rect.y + 67, 574, 270), id, 1);
    list->CollumnInfo(0, nullptr, list->rect.width);
    list->setLineSpace(rowHeight);
    list->bgImage = pictures["ui/list_bg"];
    list->setPaintItemBg(false);
    return lists[shownOn] = list;
}

void HelpScreen::addRow(ListView* list, std::string address, RowPainter painter) {
    // The screen owns the row and the list gets a bare pointer. Growth of the vector moves the
    // owning pointers but not the rows, so the list's pointers stay good.
    rows.push_back(std::make_unique<LinkRow>(std::move(address), std::move(painter)));
    list->addElement();
    // The new element is the last one, hence the count less one.
    list->setColumnItem(list->getRowCount() - 1, 0, rows.back().get());
}

void HelpScreen::fillTips() {
    constexpr int kIndent = 8, kGap = 5;
    ListView* list = addList(Page::Tips, kTipsList, 30);
    for (const char* key : {"help_guides", "bugfankuidizhi1"}) {
        addRow(list, settings::get(settings::kForumHost), [caption = LL(key)](auto* graphics, const DRect& row) {
            drawInRow(graphics, row, kIndent, caption, kBlack);
            // The link starts where the caption ends: a caption 100 wide puts it at 8 + 100 + 5 =
            // 113.
            drawInRow(graphics, row, kIndent + graphics->getStringWidth(caption) + kGap, LL("luntandizhi"), kLinkBlue);
        });
    }
    const auto addText = [&](std::string text) {
        addRow(list, "", [text](DBufferGraphics* graphics, const DRect& row) {
            // onPaint sets the font once for all controls, so the row puts the larger one back
            // after its own text.
            graphics->setFont(kFont12);
            drawInRow(graphics, row, kIndent, text, kBlack);
            graphics->setFont(kFont16);
        });
    };
    addText(LL("youxibangzhuxiaotieshi1"));
    int number = 0;
    // The heading above has no number; the tips count from 1.
    for (const std::string& tip : qvData->tips) addText(fmt::format("\t{}\t{}", ++number, tip));
}

void HelpScreen::getDynamic() {
    ListView* list = addList(Page::News, kNewsList, 40);
    // The painter gets copies of the text and the colour, because the records are gone when the
    // loop ends.
    for (const Json::Value& news : readRecords("dynamic.dat", "json/dynamic.json")) {
        addRow(list, textOf(news, "website", 200),
               [text = textOf(news, "content", 400), color = js::getInt(news, "rgb")](
                   auto* graphics, const DRect& row) { drawInRow(graphics, row, 20, text, color); });
    }
}

void HelpScreen::getQVgame() {
    ListView* list = addList(Page::OtherGames, kGamesList, 90);
    for (const Json::Value& game : readRecords("assist_game.dat", "json/assist_qvgames.json")) {
        const int iconId = js::getInt(game, "icon_id");
        // Numbers 2 to 4 have their own picture in this screen's folder; any other number takes
        // the general icon from outside it.
        const QVImage* icon = iconId >= 2 && iconId <= 4 ? picture(fmt::format("icon{}", iconId)) : pictures["icon"];
        const std::string website = textOf(game, "website", 212), name = textOf(game, "name", 100),
                          info = textOf(game, "info", 400);
        addRow(list, website, [=](DBufferGraphics* graphics, const DRect& row) {
            graphics->drawImage(icon, row.x + 15, row.y + 15);
            graphics->setColor_RGB(kBlack).drawString(name, row.x + 85, row.y + 15);
            graphics->drawString(info, row.x + 85, row.y + 35);
            // A game with an address is finished here. One without, whose row opens nothing, gets
            // a grey note as well.
            if (!website.empty()) return;
            const std::string soon = LL("jingqingqidai");
            // Uses the lower half of the row and centres the note 70 from the right edge: in a row
            // 574 wide, a note 80 wide starts at 574 - 70 - 40 = 464.
            drawInRow(graphics, {row.x, row.y + row.height / 2, row.width, row.height / 2},
                      row.width - 70 - graphics->getStringWidth(soon) / 2, soon, kGrey);
        });
    }
}

void HelpScreen::getContactInfo() {
    const Json::Value records = ChessData::loadFileJsonValue("json/assist_contact.json");
    // Only the last record's text is used.
    contactText = textOf(js::at(records, js::size(records) - 1), "info", 1200);
}

void HelpScreen::showPage(Page chosen) {
    page = chosen;
    // Contact and Makers match no list, so choosing them hides all the lists and leaves the area
    // to onPaint.
    for (const auto& [shownOn, list] : lists) list->visible = shownOn == page;
    for (const auto& [shownOn, tab] : tabs) tab->setStatePress(shownOn == page);
}

void HelpScreen::onPaint(DBufferGraphics* graphics) {
    ++paints;
    // The background goes first and the controls over it; the contact text and the makers'
    // pictures are drawn on top of both.
    graphics->drawImage(picture("bg.png"), rect.x, rect.y);
    graphics->setFont(kFont16);
    Screen::onPaint(graphics);
    graphics->setColor_RGB(kBlack);
    if (page == Page::Contact) {
        std::istringstream lines(contactText);
        int y = rect.y + 77;
        // The text's own line breaks decide the lines, as nothing here wraps a long one. Each line
        // is 6 further down than the font's height.
        for (std::string line; std::getline(lines, line); y += graphics->getCurrFontHeight() + 6)
            graphics->drawString(line, rect.x + 30, y);
    }
    if (page == Page::Makers) {
        // Divides before taking the remainder: paint 179 still gives frame 1, paint 180 gives
        // frame 2, and paint 720 starts again at 1.
        const int frame = paints / kPaintsPerMakersFrame % kMakersFrames + 1;
        graphics->drawImage(pictures[fmt::format("production{}", frame)], rect.x + 15, rect.y + 60);
    }
    graphics->resetFont();
    graphics->drawString(LL("melvarid") + StatConfig::getInstance()->getAccountName(), rect.x + rect.width - 200,
                         rect.y + 40);
    // Draws the moving picture exactly over the promotion button, which stays underneath to take
    // the tap.
    if (funConst->OpenSorVik) {
        const int frame = paints / kPaintsPerPromotionFrame % kPromotionFrames + 1;
        graphics->drawImage(picture(fmt::format("promotion{}.png", frame)), rect.x + rect.width - 185, rect.y + 313);
    }
}

bool HelpScreen::onKeyPressed(int key) {
    if (key == kKeyBack) removeScreen(this, true);
    return key == kKeyBack;
}

void HelpScreen::onMessage(Message* message) {
    // Back is matched with the released state added to its id, while the tabs and the promotion
    // are matched by the bare id.
    if (message->type == kBack + static_cast<int>(DImageButton::kReleased)) return removeScreen(this, true);
    if (message->type == kPromotion) return showPage(Page::OtherGames);
    // Any number may be cast to Page here; the lookup in tabs then rejects those without a tab,
    // such as a list's id.
    if (const auto chosen = static_cast<Page>(message->type); tabs.contains(chosen)) showPage(chosen);
}

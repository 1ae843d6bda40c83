/*
 * Shows the notices in qvData as a row of tabs with one panel for the chosen notice. init first
 * lets a new day cancel the stored wish not to see the board, then either closes at once or builds
 * the view. Building fills the tabs, and each tab's click calls updateNotice with its position in
 * the list. The day and the wish live in history and are saved whenever this code changes them.
 */
#include "ui/account/notices/LoginNoticeView.h"

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/SafeName.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "state/History.h"

namespace {

constexpr const char* kNoNotice = "暂无公告";

/// Empty when there is no such picture.
std::string pictureOf(const std::string& name) {
    const std::string path = "img/GongGaoBg/" + name;
    // The name comes with the notice data, so it must pass isPlainName before the file is looked
    // up; a name that fails gives no picture.
    return isPlainName(name) && engine::FileUtils::isFileExist(path) ? path : "";
}

ui::Object* addTab(ui::List* tabs, const std::string& caption) {
    ui::Component* tab = tabs->addItemFromPool();
    for (const char* state : {"n2", "n3"}) tab->getChild(state)->setText(caption);
    return tab;
}

}  // namespace

bool LoginNoticeView::init() {
    // This must run before onceClose is read, since it is what clears yesterday's choice.
    checkTimeIsOver();
    if (history->onceClose)
        close();
    else
        loadResource();
    return true;
}

bool LoginNoticeView::checkTimeIsOver() {
    // The division counts whole days, with midnight shifted to the service's zone: a shifted time
    // of 172799 seconds is day 1, 172800 is day 2. If the clock is set back, loginTime is the
    // larger and the stored choice stands.
    const int today = static_cast<int>((engine::Clock::nowSeconds() + kServiceZoneOffset) / kSecondsPerDay);
    if (history->loginTime >= today) return false;
    history->loginTime = today;
    history->onceClose = false;
    qvData->saveSettingFlag();
    return true;
}

void LoginNoticeView::loadResource() {
    openComponent("LoginNoticeUI", "view_LoginNoticeUI");
    setName("login_notice");
    view()->getChild("n1")->setIcon("fgui/bg_5.png");
    bindSilentClick(view()->getChild("n18"), [this] { close(); });
    bindSilentClick(view()->getChild("n19"), [this] {
        // The choice is saved at once but the board stays open until n18 is tapped. A second tap
        // does not take it back.
        history->onceClose = true;
        qvData->saveSettingFlag();
        part<ui::Button>("n19")->setSelected(true);
    });
    updateNoticePanel();
}

void LoginNoticeView::updateNoticePanel() {
    auto* tabs = view()->getChild<ui::List>("n2");
    tabs->removeChildrenToPool();
    int index = 0;
    // The capture copies the index and then raises it, so two notices get 0 and 1. With no notice,
    // index stays 0 and a single tab without a click is added.
    for (const Notice& notice : qvData->dicGonggao2)
        bindClick(addTab(tabs, notice.tag_name), [this, shown = index++] { updateNotice(shown); });
    if (index == 0) addTab(tabs, LL("公告"));
    tabs->setSelectedIndex(0);
    updateNotice(0);
}

void LoginNoticeView::updateNotice(int index) {
    if (!isOpen()) return;
    const bool none = qvData->dicGonggao2.empty();
    const Notice& notice = qvData->dicGonggao2[index];
    ui::Object* panel = view()->getChild("n10");
    panel->getChild("n1")->getChild("n0")->setText(none ? LL(kNoNotice) : notice.title);
    panel->getChild("n2")->getChild("n0")->setText(none ? LL(kNoNotice) : notice.info);
    panel->getChild("title_back")->setIcon(pictureOf(notice.title_back));
    panel->getChild("info_back")->setIcon(pictureOf(notice.info_back));

    ui::Object* link = view()->getChild("n20");
    if (!link) return;
    link->setVisible(!notice.tap_link.empty());
    // The closure holds its own copy of the address, so it does not depend on the notice list
    // staying unchanged.
    bindSilentClick(link, [address = notice.tap_link] {
        playSound(0);
        openBrowserURL(address);
    });
}

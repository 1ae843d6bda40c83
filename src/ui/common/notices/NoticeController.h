#pragma once

#include "ui/common/notices/DropPanel.h"

/// The board shows its layout as it stands, whatever notice it is given.
class NoticeView : public DropPanel {
public:
    NoticeView() : DropPanel("ty_GongGao.csb", "Button_close", true) {}
    static NoticeView* create() { return engine::create<NoticeView>(); }

    void setNotice(const std::string& /*url*/) {}
    void setNoticeData(const std::string& /*text*/) {}
};

/// The notice board: give it a parent, then show it. Once closed it takes a new parent.
class NoticeController final : public DropPanelController {
public:
    NoticeController();
    static NoticeController* getInstance();

    /// Hands the board the address of the public notice; nothing is sent.
    void sendHttpGetNotice();
    void setNoticeData(const std::string& text) { noticeView().setNoticeData(text); }
    void show(bool visible) override;

private:
    NoticeView& noticeView() const { return static_cast<NoticeView&>(*panel_); }
};

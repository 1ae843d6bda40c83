#pragma once

#include <nlohmann/json.hpp>

#include "ui/account/profile/AccountPopup.h"

/// The mailbox: the service's letters to the player, some with goods to collect.
class EMailController : public AccountPopup<EMailController> {
public:
    /// The UI event posted when a letter was read or its goods collected: the menu's mail badge is asked for again.
    static constexpr const char* kMailChanged = "dot_youjian";

protected:
    void build() override;
    /// Fetches the letters again.
    void refresh() override;

private:
    void showList();
    void select(int index);
    void markRead(int index);
    void collect(int index);

    nlohmann::json mails = nlohmann::json::array();
    int selected = -1;
};

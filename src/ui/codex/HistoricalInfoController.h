#pragma once

#include "ui/account/profile/AccountPopup.h"

/// The historical notes (li shi qing bao) that the story has told so far, in their four lists.
class HistoricalInfoController : public AccountPopup<HistoricalInfoController, 59> {
public:
    /// The lists, as the notes' `infoId` names them.
    static constexpr int kLists = 4;

protected:
    void build() override;
    void refresh() override;

private:
    void showList(int list);

    int shownList = 1;
};

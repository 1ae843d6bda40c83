#pragma once

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"
#include "ui/account/cloud/store/StoreModel.h"
#include "ui/account/saves/StoreLoadModel.h"

class StoreLoadView;

/// The slot screen: saves and loads games, five slots to a page.
class StoreLoadController {
public:
    enum StoreLoadType { SAVE, LOAD };

    StoreLoadController();
    ~StoreLoadController();
    static StoreLoadController* getInstance();

    void setType(StoreLoadType type) { type_ = type; }
    /// Opens once the cloud store has answered with the permission and its list, or has been found unreachable.
    void show(bool visible);
    bool isShown() const;
    /// Where the tutorial points.
    engine::Rect getFirstCellRect();

    /// Shows the save server's list in place of the slots.
    void getSaveFileList();
    /// The cloud's record of a slot changed, as a copy that went while the slots opened has its answer: the page
    /// shown, if any, shows it.
    void recordsChanged();

    // For the view.

    StoreLoadType getType() const { return type_; }
    const StoreLoadModel& model() const { return model_; }
    STORE_TYPE kindOf(int index) const;
    int getCurrPage() const { return currPage; }
    void goPreviousPage() { turnTo(currPage - 1); }
    void goNextPage() { turnTo(currPage + 1); }
    void select(int index) { currentIndex = index; }
    /// Saves into the selected slot, or loads its file.
    void storeCellClick();
    /// `SaveSlot::Auto` or `SaveSlot::PerRound`.
    void loadTypeClick(int slot);

private:
    void open();
    void turnTo(int page);

    StoreLoadType type_ = SAVE;
    StoreLoadModel model_;
    engine::Ref<StoreLoadView> view_;
    int currentIndex = 0, currPage = 0;
    /// Whether the rows are the save server's list rather than a page of the slots.
    bool serverList_ = false;
};

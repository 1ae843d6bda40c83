#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/common/Popup.h"

/// Asks the player for a general's new name. The back key passes it by.
class RenameLayer : public Popup {
public:
    enum Type {
        kWholeName,       ///< one box, and a cancel button
        kSurnameAndName,  ///< two boxes, and no way out but a valid name
    };

    /// Set by every renaming, for the screen below to notice and clear.
    static inline bool usedRenameCard = false;

    /// Already on the running scene; null when it cannot be made.
    static RenameLayer* create();
    bool init() override;

    /// The general's number counts from 1.
    void setActorId(int general, int type);
    /// Names the card that a renaming uses up. Without one, it is free.
    void getReName_GoodId(int cardId);
    /// Shows the blocked-word picture, and locks the confirm button meanwhile.
    void showErrorMSG(float seconds);

    static bool isNameExist(const std::string& name);

private:
    void setType(int type);
    void confirm();
    /// What is wrong with the name's form; empty for nothing.
    std::string complaint(const std::vector<std::string>& parts) const;
    /// Whether the name holds a blocked word.
    bool check_Rename(const std::string& name) const;
    void toast(const std::string& text);

    std::vector<std::string> blockedWords_;
    std::vector<widgets::Widget*> boxes_;
    widgets::Widget* confirm_ = nullptr;
    engine::Node* blockedImage_ = nullptr;
    int general_ = -1;
    std::optional<int> cardId_;
};

#pragma once

#include <cstdint>
#include <string>

struct Notice {
    int id = 0;
    std::string tag_name;  ///< Tab caption.
    std::string title, title_back, info, info_back;
    std::string tap_link;
};

/// An entry of the bulletin board.
struct NoticePull {
    std::string time, content;
    int isChoose = 0;  ///< 1: the player does not want to see it again.
};

/// The texts of an activity until the server sends its own.
struct ActDefaultInfo {
    int type = 0;
    std::string title;
    int title_size = 0;
    std::string info;
    int info_size = 0;
};

/// A line of the showcase (kan ban) character.
struct KanBanTalk {
    int id = -1;
    int type = 0;  ///< The screen: 2 recharge shop, 3 mall.
    std::string content;
    int path = 0, random = 0;
    int tabs = 0;  ///< The tab of that screen.
};

/// An entry of the menu bar's module list.
struct ModuleInfo {
    int16_t moduleid = 0;
    int imgid = 0;  ///< Picture under "Module/".
    std::string info;
};

/// The player's answer to the rating prompt, and its date.
struct UserCommentDetail {
    int is_comment = 0, is_refuse = 0;
    int comment_year = 0, comment_month = 0, comment_day = 0;
};

#pragma once

#include <cstdint>
#include <string>

/// The limits and switches of a game module. A member bears the name of its key in "json/const.json".
class ModConst {
public:
    /// The kinds of `getLevelExp`.
    enum LevelKind { kGeneralLevel = 1, kPlainItemLevel = 2, kSpecialItemLevel = 3 };

    /// A missing file, a missing key and a value of the wrong type change nothing.
    void loadConfig();
    /// Derives what depends on the skill tables, once they are loaded.
    void InitConfig();
    /// The experience needed at a level, counted from 1.
    int getLevelExp(int kind, int level) const;

    // Worked out while the tables load.
    int firstMarkedGoodIndex = 0;  ///< Row of the first consumable item.
    int markedGoodCount = 0;       ///< The span of rows from the first consumable to the last.
    int skillImageCount = 0;       ///< The highest skill icon.
    int skillActImageCount = 0;    ///< The highest skill animation strip.
    int itemTypeCount = 0;         ///< Rows of the item-type table minus 2.
    int hasGoldMallTable = 0;

    int useYvScreens = 1;  ///< The generation switch: layout screens in place of hand-drawn ones. It has no key.

    // Each of these selects the rules of one edition of the game; see docs/content.md.
    /// Bust portraits: face files are numbered plainly (face + 1), dialogues pair their speakers, the pose command
    /// drives busts, the sortie-limit table locks and equips generals, a script's sortie limit always holds, and the
    /// scene hub opens no general.
    int EDITION_BUST_PORTRAITS = 0;
    /// The variant battle formulas and item set: actions are compared by value, repeated casts cost half, a called
    /// general comes at the caster's level, price 254 is a treasure, the all-items packs take prices above 255, "#" in
    /// a stage name is a numeral, the base level comes from the best four, and nobody is moved off an occupied starting
    /// cell.
    int EDITION_VARIANT_RULES = 0;
    /// A revived general keeps his abilities and a joining one his job; the gentler damage formula, no item level cap,
    /// and the base level from the best four.
    int EDITION_KEEP_ABILITIES = 0;
    /// The battle records attacker and target pairs, and the story flows differently: the runner stays on its list
    /// during the countdown, free move builds no map, no event-name box.
    int EDITION_ACTING_PAIRS = 0;
    /// A general placed on an occupied cell pushes the occupant aside; script variables choose the base level and the
    /// fixed buffs; no item level cap.
    int EDITION_DISPLACE_OCCUPANT = 0;
    /// Buffs are always +10 and -20 percent.
    int EDITION_FIXED_BUFFS = 0;
    /// Treasures sell at a fixed (flat) price and are carried over after the story is cleared; no item level cap; the
    /// old title screen has two modes and the help an extra page.
    int EDITION_OPEN_TREASURY = 0;
    /// No item level cap, and no consistency rebuild of a general whose defence exceeds the maximum.
    int EDITION_UNCAPPED = 0;
    /// The weather is always clear.
    int EDITION_CLEAR_WEATHER = 0;
    /// The base level and the highest level are 50, joining levels are fixed, and the gentler damage formula applies.
    int EDITION_FIXED_LEVEL = 0;
    /// Scene sections are stored last first and restart their list; scripts can set and restore hit points; generals
    /// face each other to talk.
    int EDITION_SECTION_MODE = 0;
    /// Terrain and class exceptions for charges and bounces; negative regeneration is shown; a counter attack goes for
    /// the chain attacker.
    int EDITION_ALTERNATIVE_RULES = 0;
    /// The alternative sounds: jobs have terrain sounds, and only the first target gets the attack sound.
    int EDITION_TERRAIN_SOUNDS = 0;
    /// Damage falls below the stage's battle value.
    int EDITION_BATTLE_VALUE_PENALTY = 0;
    /// The whole army goes into battle without the sortie screen. The battle bar has fewer buttons, and there is no
    /// automatic minimap, event-name box, round in the save list or forge.
    int EDITION_DIRECT_SORTIE = 0;
    /// A script's sortie limit always holds, and it removes consumables by count.
    int EDITION_STRICT_SCRIPTS = 0;
    /// The seventh action button is the besiege attack, and the computer's generals act in besiege mode.
    int EDITION_BESIEGE = 0;
    /// The classic AI heals only below two fifths of the HP, and story screens open the old general information dialog.
    int EDITION_HEAL_THRESHOLD = 0;
    /// The extra targets of a hit pattern take 60 percent instead of 80.
    int EDITION_WEAK_SPLASH = 0;
    /// Double strikes and deadly blows come with a smaller lead in ability.
    int EDITION_EARLY_STRIKES = 0;

    // Battles.
    int16_t GUIDE_ON = 0;                ///< The first battle's tutorial.
    int IS_TREASURE_SKILL = 0;           ///< The seventh action button opens the treasure skills.
    int IS_HIGH_SKILL = 0;               ///< Skills may use the frame animations of `skill_high`.
    int MAX_SKILL_HURT_NUM = 100000000;  ///< Most damage of a certain-death skill.
    int IS_SUPPORT_STUNT_INFO = 0;       ///< Generals open in the old information dialog.
    int RETURN_CHALLENGE = 0;
    int OPEN_NEW_AI_LOGIC = 0;  ///< The computer compares its actions by the newer rules.
    int PERCENTAGE_HIT = 0;
    int START_SAVE = 0;
    int IS_SMALL_GATE = 0;
    int DEADLY_AI = 0;
    int LOWEST_HURT_BYNUM = 0;      ///< Least damage of an enemy's attack,
    int LOWEST_HURT_BYPERCENT = 0;  ///< and the same in percent of the target's base HP.
    int MODIFY_GOODS_EFFECT = 0;    ///< An item's `super_seid` may name its range.
    int SHOW_WEATHER_EFFECT = 0;
    int LOGO_IMAGE_NUM = 1;
    int GOSTIR_BAOJI = 100;     ///< Ratio threshold of a deadly blow (bao ji).
    int GOSTIR_LIANJI = 100;    ///< Ratio threshold of a double strike (lian ji).
    int BATTLE_INFO_STYLE = 0;  ///< 1: the newer battle panels, with ratios for double and deadly blows.
    int IS_USING_RICHLABEL_CCS = 0;
    int USE_LONG_SOUNDS = 0;
    int OPEN_HEROBATTLE = 0;          ///< Touching an enemy in reach attacks, with the duel panel.
    int FASHUZHUIJI = 1;              ///< Follow-up casts (fa shu zhui ji).
    int WEIYA_WUSHI_YUANLIHUDUN = 0;  ///< Which of three ability comparisons intimidation and force shields use.
    int HIT_AND_RUN_NEW = 0;
    int ASSAULT_CAN_SKILL = 0;
    int ASSAULT_CAN_OWN = 0;
    int NOT_REFRESH_ALLTIME = 0;
    int SKILL_MOD_COOLDOWN = 0;
    int HP0_CAN_MORBID = 1;  ///< The overkill drain also heals an attacker at 0 HP.
    int DAJUEZHAN = 0;       ///< Decisive battles.
    int NEW_TUBIAN = 0;      ///< The newer stage mutations.
    int HOLD_TO_GUARD = 0;

    // Generals, items and the game state.
    int MAX_ABILITY_NUM = 60000;  ///< Highest value of an ability.
    int MAX_OWN_ARMY_NUM = 0;
    int MAX_FRIEND_ARMY_NUM = 0;
    int MAX_ENEMY_ARMY_NUM = 0;
    int MAX_ACTOR_LEVEL = 0;
    int MAX_ACTOR_ATTR_NUM = 0;
    int NEW_ACTOR_UPGRADE_EXPERIENCE = 100;         ///< Experience per level where the level table has none: generals,
    int NEW_GENERAL_ITEM_UPGRADE_EXPERIENCE = 100;  ///< plain items
    int NEW_SPECIAL_ITEM_UPGRADE_EXPERIENCE = 150;  ///< and special items.
    int NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL = 4;
    int NEW_EQUIPMENT_CLASS = 12;
    int MAX_SKILL_NUM = 100;  ///< Raised to the size of the skill table.
    int ENEMY_MAX_LEVEL = 50;
    int OPEN_WEATHER_TERRAIN_SUIT_EFFECT = 0;
    int ENABLE_RANGE_EFFECT_ADDED = 0;
    int BUFF_PROPORTION_NUM = 0;     ///< Percent per buff level; 30 unless above 0.
    int EQUIPMENT_AI = 0;            ///< An item's own class list overrides the job-item table.
    int16_t AddCloseADFunction = 0;  ///< The settings offer to switch adverts off.
    int DUYAO_AI = 0;                ///< Poison (du yao) items.
    int SUPPORT_BIG_PNG = 1;
    int PMAPOBJ_SUPPORT_PNG = 0;
    int CHANGE_GOOD_LEVEL = 0;  ///< Items may be given above their level cap.
    int CHECKITEMCHECK2 = 0;
    int CLIENT_VERSION_CHECK = 0;
    int MP_CALC_ADDED = 0;
    int HP_CALC_ADDED = 0;
    int MP_CALC_REFRESH = 1;
    int SPECIAL_CLOUDFILE_UPLAD = 0;  ///< Loads the list of players whose saves are uploaded.
    int CHECK_SAVE_TOKEN = 0;         ///< A save keeps the token it was loaded with.
    int ITEMCHECK_USE_ITEM = 0;
    int SEID_CAN_SUM = 0;      ///< Special effects of one type add up.
    int LAND_LIMIT_COUNT = 5;  ///< One more than the skill types that terrain restricts.
    int SKIN_LINK_SEID_AND_TYPE = 0;
    int BUQU_XIUFU = 0;  ///< Repair of the unyielding (bu qu) effect.
    int SKIN_SEID_FIX = 0;
    int NEW_FUZHU_GONGJILI = 0;  ///< The newer attack bonus of assist items.
    int FRUIT_SHOW = 0;
    int NEW_BLACKSCENE = 0;
    int CHECK_ABILITY_ATK = 0;
    int CHECK_ABILITY_DEF = 0;
    int CHECK_ABILITY_INT = 0;
    int RECALC_ABILITY = 0;

    // Event scripts.
    int WEAPON_NUM = 0;
    int COAT_NUM = 0;
    int OLD_GOOD_NUM = 104;
    int NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL = 4;
    int IS_STORY_CONTINUE = 0;
    int D_SCENE_END = 0;
    int SET_R_IMAGE_ID = 0;
    int POINTER_AI = 0;  ///< Scripts have pointer variables.
    int MISS_PERCENT = 0;
    int ZHIYE_AI = 0;  ///< Job (zhi ye) variant of the script commands.
    int MCALL_SUPPORT_PNG = 0;
    int LIMIT_MAX_ARMY_AI = 0;  ///< A script's sortie limit always holds.
    int SET_LAND_REMOVE_BARRIER = 0;
    int NEW_POISON_HURT = 0;  ///< Poison takes 15 percent of the current HP.
    int GUIDE_UI = 1;
    int POISON = 0;       ///< Poison's percent of the maximum HP; 0 is off.
    int FUZHINENGLI = 0;  ///< Copying abilities (fu zhi neng li) also copies job, gear and record.
    int delete_72_stunts = 0;
    int64_t MAX_POISON_HURT = 0;  ///< Cap on a poison loss; 0 for none.

    // Start-up, login and notices.
    std::string IOS_APP_ID;
    int IS_SUPPORT_JPG = 0;  ///< Also selects ".mp3" sound effects.
    int IS_LOGIN_STYLE_OLD = 0;
    int VERSION_INFO_POSITION = 0;
    int WEB = 0;
    int SHOW_NOTICE_TAG = 0;  ///< Asks for the notice at launch.
    int IS_OPEN_HELP = 1;
    int VISITOR_LOGIN_SUPPORT = 1;
    int OPEN_PLOT_ENTER = 0;
    int USE_NEW_FGUI_MAINSCREEN = 0;
    int QVACCOUNT_STATE_CHECK = 0;
    int SHOW_LOGIN_NOTICE = 0;  ///< Shows the login notice board at launch.

    // Screens and menus.
    int MAX_SHOP_GOOD_NUM = 0;  ///< Places in each list of a stage shop.
    int MAX_GOOD_LEVEL = 0;
    int MAX_SPECIAL_GOOD_LEVEL = 0;
    int MAX_GOOD_STEP = 2;  ///< The file's value minus 1.
    int IS_BIG_HEAD_IMAGE = 0;
    int BACKGROUND_INTRODUCTION_IS_BIG_HEAD_IMAGE = 0;
    int16_t iTEM_STORE = 0;
    int IS_FORBID_FREEMOVE = 0;
    int IS_IOS_BILLING = 0;
    int FIRST_TRANSFER_LEVEL_STRICT = 15;   ///< Level needed for the first promotion,
    int SECOND_TRANSFER_LEVEL_STRICT = 30;  ///< the second
    int THIRD_TRANSFER_LEVEL_STRICT = 0;    ///< and the third; 0 when there is none.
    int TREASURE_SKILL_NUM = 0;
    int16_t REMOVE_RED_BILE_BIRD = 0;
    int Max_Difference = 0;
    int IS_HALF_BASEABILITY = 1;  ///< Base abilities are stored as half of what is shown.
    int SECRET_SHOP_ENABLE = 0;
    int LAND_BUTTON_ENABLE = 1;
    int HIDE_BOTTOM_WEATHER = 0;
    int IS_GK_SHOP = 0;  ///< Stage (guan ka) shops.
    int SCOREBOARD_ENABLE = 0;
    int GAMECENTER_ENABLE = 0;
    int OPEN_SUIT_INFO_SCREEN = 0;
    int CHALLENGE_GQ_START = 0;
    int HALLOFFAME_GQ_START = 0;
    int OPEN_SEID_BUTTON = 0;
    int OPEN_TRANSFER_BUTTON = 0;
    int CLOSE_ACTOR_INFO = 0;
    int OPEN_HISTORICAL_INFO = 0;
    int SPECIAL_CALC_GOOD_LEVEL = 0;
    int HIDE_MERITORIOUS_GOODS_NAME = 0;
    int CHALLENGE_BATTLE_START_NUM = 0;  ///< The stage before which the sortie limits lock everybody.
    int UNITS_SUPPORT_PNG = 0;
    int GOOD_LEVELUP_BY_ACTORLEVEL = 0;
    int OPEN_IOS_ZHIFUBAO = 0;
    int ENABLE_ACTIVITY_TAB = 0;
    int ENABLE_BANNER = 0;
    int USECHINESE = 0;              ///< HP and MP are spelt out.
    int SHEQU_HIDE_ACHIEVEMENT = 0;  ///< This and the next hide tabs of the community (she qu) screen.
    int SHEQU_HIDE_ACTIVITY = 0;
    int SHEQU_HIDE_USER = 0;
    int SHEQU_HIDE_REPLAY = 0;
    int IS_OPEN_INIT_FIVE_BASE_ABILITY = 0;
    int SHEQU_SHOW_GIFTCODE = 0;
    int ENABLE_ZHUANGBEI_HECHENG = 0;  ///< Forging equipment.
    int OPEN_TEAM_BUY = 0;
    int MAIN_ACTOR_ID = 0;
    int IS_USING_NEW_TALK = 0;  ///< The dialogue box with four speaker slots.
    int Equiplv_display = 1;
    int NEW_PLAY_SOUNDS = 0;  ///< Sounds come from the sound table, the buttons' click included.
    int Open_ShopNewMark = 1;
    int NEW_RICHLABEL = 0;
    int USE_HD_FACE = 0;
    int SHOW_FU_MO = 0;  ///< Enchantments.
    int OPEN_RESET_BUTTON = 0;
    int XI_CAO_ONLY = 0;  ///< Only socket resets (xi cao).
    int Open_Email_Code = 0;
    int Open_Button_Lpm = 0;
    int Show_MenuBar_ALL = 0;
    int Open_QianDaoBtn = 1;  ///< The sign-in button.
    int LEVEL_GIFT_SWITCH = 0;
    int VAR_DIFFICULTY = 0;
    int VAR_CYCLE = 0;
    int MAX_COMSUME_SEID_NUM = 100;
    int MAX_COMSUME_SPID_NUM = 100;
    int RANKING_LIST = 0;
    int OPEN_WORLDBOSS = 0;
    int OPEN_KANBAN = 0;  ///< The showcase character.
    int USE_NEW_BACKPACK = 0;
    int OLD_UI = 0;
    int NEW_FACE = 1;
    int OPEN_XIGUO = 0;  ///< Washing out fruit (xi guo).
    int FORGING_BATCH = 0;
    int ZB_WORE = 0;  ///< One-touch wearing and removing of equipment (zhuang bei)
    int ZB_RM = 0;
    int XQ_WORE = 0;  ///< and of inlays (xiang qian).
    int XQ_RM = 0;
    int CHALLENGE_MODEL = 0;
    int NEW_GAME_SAVE = 0;
    int OPEN_KMZ = 0;   ///< Extra attribute lines.
    int OPEN_XLTB = 0;  ///< The treasure hunt (xun long tan bao).
    int OPEN_SPECIAL_DATA = 1;
    int NEW_TUJIAN = 0;  ///< The newer codex.
    int NEW_VIP = 0;
    int ENABLE_GAMETIMER = 1;
    int BROADCAST = 1;
    int FORGING_SYSTEM = 0;
    int NEW_WUJIANG_PEIYANG = 0;         ///< The newer training screens.
    int NEW_BEIBAO = 0;                  ///< The newer backpack.
    int NEW_DUANZAO = 0;                 ///< The newer forge.
    int NEW_JINGYANGUO = 0;              ///< The newer experience fruit.
    int NEW_XITEJI = 0;                  ///< The newer reset of special skills.
    int NEW_WUJIANG_PEIYANG_CHIGUO = 0;  ///< Eating fruit in the newer training screens.
    int NEW_PEIYANG_MISSION = 0;         ///< The newer training missions.
    int NEW_BATTLE_REWARD = 0;
    int SEIDLIST_TO_ITEMLIST = 0;
    int NEW_WORLDBOSS = 0;

    // Online services, payments and activities.
    int WECHAT_PAY_SWITCH = 0;
    int BUY_ACTOR_CONFIG_BY_JSON = 0;  ///< A bought general keeps his table's assist item.
    int ENABLE_GONGXUN_AS_SCORE = 0;   ///< Merit (gong xun) counts as score.
    int Open_LuckyTable = 0;
    int Open_DiscountShop = 0;
    int Open_CreditsExchange = 0;      ///< A tab of the activity screen for each credits (ji fen) exchange.
    int Open_ActivityAchievement = 0;  ///< The activity screen's tab of achievements and their ranking.
    int Pay_Without_Verify = 1;
    int Open_addiction_prevention = 1;
    int OPEN_YUEKA = 0;  ///< Month cards.
    int OPEN_AVATAR_FRAME = 0;
    int USE_NEW_SHOPPINGMALL = 0;
    int OPEN_ACTIVITY_GONGGAO = 0;  ///< The activities' notice board.
    int OPEN_NEWTASKS = 0;
    int OPEN_SHEQU_HUODONG = 0;  ///< Community activities.
    int SHOW_SHOPPINGMALL_GOOD_NUM = 0;
    int QVACCOUNT_LOGIN_STATE_CHECK = 0;
    int PURCHASELIMIT_LOCAL_DISPLAY_CONTROLL = 0;
    int CHONGZHI_SHOW_BTN_TYPE = 0;  ///< Style of the recharge buttons.
    int DUI_HUAN_UI = 0;             ///< The exchange screen's style.
    int POP_GIFT = 0;
    int OPEN_XLTBVIP = 0;
    int POPGIFT_BUY_ONCE = 1;
    int CHECK_EQUIP_INVALID = 0;
    int CHECK_EQUIP_INVALID2 = 0;
    int SHOW_ROLECODE = 0;
    int LOGOUT_SETVISIBLE = 0;
    int NEW_ZHIGOU = 0;  ///< The newer direct purchases.

    // Saves.
    int START_BIG_MAP = -1;
    int CLOUD_SAVE_FILE_NUM = 1;

    // Carried by the file, read by nothing.
    int ASSIST_GOOD = 0;
    int IS_COMMENT = 0;
    std::string HAIMA_APP_ID;
    int IDFA_ENABLE = 0;
    int SMS_PAYMENT_TYPE = 0;
    std::string ENDLESS_MODE_LEADERBOARD_ID;
    std::string STORY_MODE_LEADERBOARD_ID;
    int IS_TRADITIONAL_CHINESE = 0;
    int VISIBLE_GIFT_BUTTON = 0;
    int HIDE_GIFT_CODE_BUTTON = 0;
    int IS_SMALL_FONT = 0;
    int ITEMS_SUPPORT_PNG = 0;
    int OPEN_VIP_FANLI = 1;
    int MAX_NORMAL_LEVEL = 200;
    int Grade_display = 1;
    int Mission_half = 1;
    int TIPS_DISPLAY = 0;
    int RONGLIAN_OPEN = 1;
    int HUANHUA_OPEN = 1;
    int JIBANSPID_OPEN = 0;
    int CLOUD_SAVE = 0;
    int USE_4_HECHENG_ITEM = 0;
    int USE_CUSTOM_HECHENG_PICTURE = 0;
    int Open_Button_Email = 1;
    int PERMISSION_TIPS = 0;
    int INCENTIVE_AD = 0;
    int SHOW_BACKPACK_GOOD_NUM = 0;
    int JARDEWARE_ID = -1;
    int ITEMCHECK_REPAIR = 0;
    int BUFF_STATE_SPEED = 0;
};

inline ModConst* modConst = nullptr;

#pragma once

#include <string>
#include <string_view>

/// Everything that differs between one deployment of the game and another. The values here are for
/// development; the environment variable QVGAME_<name> overrides each. To add a setting, add a line.
namespace settings {

struct Setting {
    const char* name;
    /// Null for an address: those default to the local service.
    const char* defaultValue = nullptr;
};

// Hosts: scheme, name and port, with no trailing slash.
inline constexpr Setting kApiHost{"API_HOST"};  ///< also the sync and the activity service
inline constexpr Setting kApiTestHost{"API_TEST_HOST"};
inline constexpr Setting kCommunityHost{"COMMUNITY_HOST"};
inline constexpr Setting kCommunityTestHost{"COMMUNITY_TEST_HOST"};
inline constexpr Setting kRankingHost{"RANKING_HOST"};
inline constexpr Setting kRankingTestHost{"RANKING_TEST_HOST"};
inline constexpr Setting kShareHost{"SHARE_HOST"};
inline constexpr Setting kGiftCodeHost{"GIFT_CODE_HOST"};
inline constexpr Setting kAntiAddictionHost{"ANTI_ADDICTION_HOST"};
inline constexpr Setting kAccountIdHost{"ACCOUNT_ID_HOST"};
inline constexpr Setting kSaveListHost{"SAVE_LIST_HOST"};
inline constexpr Setting kUpdateHost{"UPDATE_HOST"};
inline constexpr Setting kAnalyticsHost{"ANALYTICS_HOST"};
inline constexpr Setting kCloudDataHost{"CLOUD_DATA_HOST"};
inline constexpr Setting kCloudDataMirrorHost{"CLOUD_DATA_MIRROR_HOST"};
inline constexpr Setting kWebHost{"WEB_HOST"};
inline constexpr Setting kForumHost{"FORUM_HOST"};
inline constexpr Setting kAppStoreHost{"APP_STORE_HOST"};
inline constexpr Setting kFilingRegistryHost{"FILING_REGISTRY_HOST"};
inline constexpr Setting kWeChatHost{"WECHAT_HOST"};

// Keys and salts.
inline constexpr Setting kContainerKey{"CONTAINER_KEY", "qvgame-dev-key16"};  ///< 16 ASCII bytes
inline constexpr Setting kMd5Salt{"MD5_SALT", "devsalt"};                     ///< 7 letters
inline constexpr Setting kKqMd5Salt{"KQ_MD5_SALT", "kqsalt"};                 ///< 6 letters
inline constexpr Setting kRequestSignSalt{"REQUEST_SIGN_SALT", "devsigning0014"};
inline constexpr Setting kTaskFileSalt{"TASK_FILE_SALT", "devtasksalt0"};
inline constexpr Setting kTaskFileSuffix{"TASK_FILE_SUFFIX", "devtasksuffix"};
inline constexpr Setting kDifficultyFileSalt{"DIFFICULTY_FILE_SALT", "devdif246810"};  ///< 6 letters, 6 digits
// A local store's key is the device id, perhaps behind the prefix, or else the fallback; the suffix follows each.
inline constexpr Setting kStoreKeyPrefix{"STORE_KEY_PREFIX", "d"};
inline constexpr Setting kStoreFallbackKey{"STORE_FALLBACK_KEY", "devkey01"};
inline constexpr Setting kStoreKeySuffix{"STORE_KEY_SUFFIX", "devstore"};

// Ids.
inline constexpr Setting kCloudDataAppId{"CLOUD_DATA_APP_ID", "dev-app-id"};
inline constexpr Setting kCloudDataAppKey{"CLOUD_DATA_APP_KEY", "dev-app-key"};
inline constexpr Setting kPavrudPackage{"PAVRUD_PACKAGE", "com.vesko.pavrud"};

/// The value given to set(), else the environment's, else the default. Any thread may ask.
std::string get(const Setting& setting);

/// A host followed by a path such as "/getgamelist".
std::string url(const Setting& host, std::string_view path);

void set(const Setting& setting, std::string value);

/// The default of every host, e.g. "http://127.0.0.1:40123" once the local service has its port.
void setDefaultHost(std::string address);

}  // namespace settings

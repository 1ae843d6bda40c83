#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Geometry.h"

namespace Json {
class Value;
}

/// What is said at one place of a guide.
struct GuideTalk {
    std::vector<std::string> messages;
    std::vector<int> speakers;  ///< Generals counted from 1, one for each message.
    std::string messageImage;   ///< Under "Guide/"; may be empty.
};

/// The areas count from the top left of a band 640 wide in the middle of the screen.
struct LocationData : GuideTalk {
    static constexpr int kBubbleAbove = 1;

    engine::Rect touchArea, highlightArea;
    int type = 0;
};

/// A guide through the screens of a story scene.
struct GuideData {
    static constexpr int kVariableEquals = 1;

    int limitKind = 0, limitVariable = 0, limitValue = 0;
    int skip = 0;  ///< 1 shows the skip button.
    std::vector<LocationData> locations;
};

struct LocationDataS : GuideTalk {
    enum TouchType { kMapCell, kActionButton, kListEntry, kGridEntry };

    int touchType = kMapCell;
    engine::Vec2 touchCell;
    int touchAction = 0, touchStrategy = 0, touchItem = 0;
    float delay = 0;  ///< Seconds from the tap to the next step.
};

/// A guide through a battle.
struct GuideDataS {
    int skip = 0;
    std::vector<LocationDataS> locations;
};

/// Plain numbers of up to four digits, each followed by one separator.
std::vector<int> getNums(std::string_view text);

// What is missing, or of the wrong type, reads as 0 or as empty.
GuideData parseGuideData(const Json::Value& guide);
GuideDataS parseGuideSData(const Json::Value& guide);

// The guides with those ids, in the order asked for. A file that cannot be read has none.
std::vector<GuideData> loadSceneGuides(const std::vector<int>& ids);
std::vector<GuideDataS> loadBattleGuides(int id);

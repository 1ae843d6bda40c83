#pragma once

/// The battle's tutorial guide.
class GuideSController {
public:
    static GuideSController* getInstance();
    bool isShow() const;
};

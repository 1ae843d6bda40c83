#pragma once

#include <vector>

#include "ui/battle/guide/StepGuideView.h"

/// A step guide over the rows of one guide file: what the story's and the battle's guides share.
template <class Row>
class GuideList : public StepGuideView {
protected:
    int guideCount() const override { return static_cast<int>(guides.size()); }
    bool canSkip(int guide) const override { return guides[guide].skip == 1; }
    void dropGuides(int count) override { guides.erase(guides.begin(), guides.begin() + count); }

    std::vector<Row> guides;
};

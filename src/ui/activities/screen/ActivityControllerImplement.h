#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"
#include "ui/activities/ActivityController.h"
#include "ui/activities/screen/ActivityView.h"
#include "ui/common/KeyBackDelegate.h"

class ActivityModel;
namespace engine {
struct HttpResponse;
}

/// Makes the activity screen once, keeps it for the run, shows and hides it, and holds the back key while it shows.
class ActivityControllerImplement : public ActivityController,
                                    public ActivityViewDataSource,
                                    public ActivityViewDelegate,
                                    public KeyBackDelegate,
                                    public MouseDelegate {
public:
    bool init();
    /// Makes a new view when the scene that held the last one is gone.
    void renewAfterItsScene();
    void addParent(engine::Node* parent) override;
    void show(bool visible) override;

    void cellForRowAtIndexPath_sign(int row, engine::Sprite*& icon, int& count, bool& special, bool& canClaim,
                                    int& goodsId) override;
    int numberOfRowsInSection_sign() override;
    void cellForRowAtIndexPath_share(int row, engine::Sprite*& icon, bool& claimed, int& needThumbs, bool& canClaim,
                                     int& count, int& goodsId) override;
    int numberOfRowsInSection_share() override;

    bool popView() override;
    void mouseMove(engine::Vec2 point) override;
    void mouseScroll(float amount, engine::Vec2 point) override;
    void mouseRightDown(engine::Vec2) override {}
    void mouseRightUp(engine::Vec2) override {}

    void sendHttpSignIn(int64_t) {}
    void sendHttpShare(int64_t) {}
    void shareButtonClick(int index);
    void sendHttpSignInData() {}
    /// The address of the notice page, for the view.
    void sendHttpPublicNotice();
    /// Redeems a code at the exchange service and tells the player what came of it.
    void sendHttpGiftCode(std::string code);
    /// Tells the player of goods received, and grants those named by goods id; gold comes with the ledger.
    void gotGoods(nlohmann::json goods);

    /// The body of a finished response, up to its first zero byte; false, leaving `out` alone, for a failed transfer or
    /// a body of more than `kLongestResponse` bytes.
    static bool readResponseString(const engine::HttpResponse* response, std::string& out);
    /// Our HTTP client keeps no raw header, so there is none to read: false, leaving `out` alone.
    static bool readResponseHeader(const engine::HttpResponse* response, std::string& out);
    static constexpr size_t kLongestResponse = 99'999;

    ActivityView* getView() const { return view.get(); }
    ActivityModel* getModel() const { return model; }

private:
    void makeView();

    engine::Size visibleSize;
    int signRowCount = 0, shareRowCount = 0;
    engine::Ref<ActivityView> view;
    ActivityModel* model = nullptr;
    bool addedToParent = false;
};

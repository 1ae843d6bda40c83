/*
 * Drives the widgets and the ui packages as a player would, by taps, drags, wheel turns and keys,
 * and compares the outcome with positions, sizes, logs and pixels worked out by hand. Most tests
 * write a small layout or package into a temporary directory, load it through the same loaders
 * that read the game's resources, put it in the scene and step the runtime, so that layout and
 * input have run before anything is checked. Warnings logged on the way gather in one string,
 * which the loading tests read.
 */
#include <gmock/gmock.h>

#include <optional>

#include "Preview.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/text/Label.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/WebView.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/scroll/TableView.h"
#include "support/EngineTest.h"
#include "support/Paths.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using testing::ElementsAre;
using testing::HasSubstr;
using widgets::require;
using widgets::Widget;

// Touch points count y upwards from the bottom of the world, while y in a layout or package counts
// downwards from the top. In a view 100 high, a button with y='50' and size='100 20' therefore
// covers 30 to 50 and is tapped at 40.
class ToolkitTest : public support::EngineTest {
protected:
    ToolkitTest() {
        engine::FileUtils::setResourceRoot(support::contentDir().string());
        desktop::Preview::useBakedContent();
        // The temporary directory joins the search path, so that the files a test writes are found
        // by their bare names beside the game's own resources.
        engine::FileUtils::addSearchPath(dir.path().string(), true);
        engine::log::setListener([this](engine::log::Level level, const std::string& line) {
            if (level >= engine::log::Level::Warning) complaints += line + "\n";
        });
    }
    // The listener captures this fixture, so it has to go before the next test logs anything.
    ~ToolkitTest() override { engine::log::setListener({}); }

    widgets::Layout* show(const std::string& body) {
        dir.write("Test.csb", "<layout size='100 100'>" + body + "</layout>");
        // The file has the same name on every call, so what is cached for it must be dropped
        // before the next load.
        engine::FileUtils::purgeCachedEntries();
        widgets::Layout* layout = widgets::loadLayout("Test.csb");
        if (layout) add(layout);
        runtime.step();
        return layout;
    }

    // Builds the package's component Main from the body and presents it in a new ui::Root.
    // Components that lists make their rows from go in items, beside Main rather than inside it.
    ui::Component* showPackage(const std::string& body, const std::string& items = {}) {
        dir.write("fgui/Test.fui",
                  "<package><component name='Main' size='100 100'>" + body + "</component>" + items + "</package>");
        // A package stays loaded; the tests of one program may share a process.
        ui::removePackage("Test");
        ui::Component* view = ui::createObject("Test", "Main");
        root = ui::Root::create(scene);
        root->present(view);
        runtime.step();
        return view;
    }

    // Moves the finger in ten even steps, a frame for each, the last exactly on the target. It
    // then rests for ten frames before letting go, so that the release comes from a finger
    // standing still and the distance scrolled is the distance drawn.
    void drag(Vec2 from, Vec2 to) {
        constexpr int kSteps = 10;
        touch(TouchPhase::Began, from);
        for (int step = 1; step <= kSteps; ++step) {
            touch(TouchPhase::Moved, from + (to - from) * static_cast<float>(step) / kSteps);
            runtime.step();
        }
        runtime.step(kSteps);
        touch(TouchPhase::Ended, to);
    }

    // The count for one widget; += adds up those of many, so that a whole list can be judged at
    // once.
    struct Pixels {
        int seen = 0, stray = 0;
        Pixels& operator+=(Pixels more) {
            seen += more.seen;
            stray += more.stray;
            return *this;
        }
    };
    /// The pixels of the screen inside the widget's box, and how many of them are of none of those colours. The
    /// box's edges, which blend into what is around it, do not count.
    Pixels countPixels(const engine::Image& shot, const Widget& widget, std::vector<engine::Color4B> colours) {
        // The frame's y may run against the world's, so neither corner can be taken for the upper
        // one; the smaller and larger values are sorted out below.
        const Vec2 low = director.worldToFrame(widget.convertToWorldSpace({0, 0}));
        const Vec2 high = director.worldToFrame(widget.convertToWorldSpace({widget.getWidth(), widget.getHeight()}));
        // One pixel is left out at either edge, and the rest is cut to the shot. A box from 10 to
        // 30 gives columns 11 to 28, as right is exclusive. A box outside the screen gives an
        // empty range and a count of 0, which is why callers also check that seen is above 0.
        const int left = std::max(static_cast<int>(std::min(low.x, high.x)) + 1, 0);
        const int right = std::min(static_cast<int>(std::max(low.x, high.x)) - 1, shot.width);
        const int top = std::max(static_cast<int>(std::min(low.y, high.y)) + 1, 0);
        const int bottom = std::min(static_cast<int>(std::max(low.y, high.y)) - 1, shot.height);
        Pixels pixels;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ++pixels.seen;
                pixels.stray += std::ranges::find(colours, shot.at(x, y)) == colours.end();
            }
        }
        return pixels;
    }

    static constexpr engine::Color4B kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255};

    support::TempDir dir;
    std::string complaints;
    // Set by showPackage and by the tests that create a root of their own; it stays null where
    // only layouts are shown.
    ui::Root* root = nullptr;
};

TEST_F(ToolkitTest, EveryLayoutAndPackageLoads) {
    director.setDesignResolutionSize(900, 400, engine::ResolutionPolicy::ShowAll);
    int loaded = 0;
    const auto resources = support::contentDir() / "GameResources";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
        const auto& path = entry.path();
        // Only layouts are counted. The count guards against a wrong resource directory, where the
        // loop would find nothing and the test would pass without having loaded a file.
        if (path.extension() == ".csb") loaded += widgets::loadLayout(path.string()) != nullptr;
        if (path.extension() != ".fui" || !ui::addPackage(path.string())) continue;
        // Adding a package is not enough: each of its components is created once, so that mistakes
        // inside them reach the log too. The objects are not kept, as the verdict rests on the
        // complaints.
        for (const auto& name : ui::componentNames(path.stem())) ui::createObject<ui::Object>(path.stem(), name);
    }
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(complaints, "");
}

TEST_F(ToolkitTest, MistakesNameTheirFileAndLine) {
    for (const char* body : {"\n<blob/>", "\n<text style='loud'/>", "\n<text colour='red'/>", "\n<image x='far'/>",
                             "\n<text name='{i}'/>", "\n<text <", "\n<loader/>"}) {
        complaints.clear();
        EXPECT_EQ(show(body), nullptr) << body;
        EXPECT_THAT(complaints, HasSubstr("Test.csb:2")) << body;
    }
    // The pictures and captions that the sample's files name are checked in the same way.
    for (const char* body : {"<image src='absent.png'/>", "<text text='@absent_caption'/>"}) {
        complaints.clear();
        show(body);
        EXPECT_THAT(complaints, HasSubstr("absent")) << body;
    }
    auto* layout = show("<text name='here'/>");
    // The two ways to look a widget up differ on failure: find returns null, while require throws,
    // both for a missing name and, as here, for a widget of another type. Its message names the
    // file and the widget.
    EXPECT_EQ(widgets::find(layout, "absent"), nullptr);
    EXPECT_THAT([&] { require<widgets::Button>(layout, "here"); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("Test.csb: \"here\"")));
}

TEST_F(ToolkitTest, ContainersPlaceChildrenWithoutBecomingNodes) {
    // The repeat gives n the values 0 and 1, and the name cell{n+1} makes them cell1 and cell2.
    // That getChild finds them on the layout itself shows that the row adds no node between.
    auto* layout = show(R"(<template name='cell' n=''><image name='cell{n+1}' size='20 10'/></template>
        <row x='10' right='10' bottom='5' gap='4'>
          <repeat i='0..1'><cell n='{i}'/></repeat><panel name='rest' grow='1' h='20'/>
        </row>)");
    // The row runs from 10 to 90. cell1 takes 10 to 30, and after a gap of 4 cell2 begins at 34.
    // Its y is 10 because it is 10 high and stands in the middle of a row 20 high that begins at
    // 5.
    EXPECT_EQ(layout->getChild("cell2")->getBoundingBox(), engine::Rect(34, 10, 20, 10));
    // After cell2 ends at 54 comes the gap, so the growing panel begins at 58 and takes the
    // remaining 32 up to 90.
    EXPECT_EQ(layout->getChild("rest")->getBoundingBox(), engine::Rect(58, 5, 32, 20));
}

TEST_F(ToolkitTest, SizesFollowContentUnlessGiven) {
    auto* layout = show("<image name='fixed' size='30 20'/><text name='free' right='0' text='a'/>");
    auto* image = require<widgets::ImageView>(layout, "fixed");
    // The picture brings a size of its own, which must not displace the 30 by 20 given in the
    // layout.
    image->loadTexture("theme/icons/coin.png");
    EXPECT_EQ(image->getContentSize(), engine::Size(30, 20));
    auto* text = require<widgets::Text>(layout, "free");
    const float before = text->getWidth();
    text->setString("a longer one");
    EXPECT_GT(text->getWidth(), before);
    // The text was placed by its right edge, so a longer string has to grow to the left and still
    // end at 100.
    EXPECT_FLOAT_EQ(text->getBoundingBox().maxX(), 100);
}

TEST_F(ToolkitTest, AnEmblemsPictureStaysAboveItsCaption) {
    // The battle bar's round buttons, and a title that would need more room than a fair share of the face.
    auto* bar = widgets::loadLayout("ty_ZhuJieMian_ZhanDou.csb");
    ASSERT_NE(bar, nullptr);
    add(bar);
    auto* layout = show("<button name='tall' style='emblem' size='40 30' font='20' icon='gear' text='Go'/>");
    for (const auto& [parent, name] : {std::pair<Widget*, const char*>{bar, "Button_bc"},
                                       {bar, "Button_qb"},
                                       {bar, "Button_sz"},
                                       {layout, "tall"}}) {
        const auto* button = require<widgets::Button>(parent, name);
        const auto areas = button->areas();
        // World y grows upwards, so the caption lies below the round face when its top is no
        // higher than the face's bottom.
        EXPECT_LE(areas.words.maxY(), areas.ground.minY()) << name;
        // However much room the words ask for, the face keeps at least six tenths of the height:
        // 18 of the 30 units of the button named tall.
        EXPECT_GE(areas.ground.size.height, button->getContentSize().height * 0.6f) << name;
    }
    // The letters of the bar keep their size.
    const engine::Label* caption = require<widgets::Button>(bar, "Button_bc")->getTitleLabel();
    // Laying the same string out again in the same style gives its natural size; a caption
    // squeezed to fit would be smaller than that.
    EXPECT_EQ(caption->getTextSize(), engine::TextLayout::of(caption->getString(), caption->getStyle()).size);
}

TEST_F(ToolkitTest, ClonedRowsClickButNotWhenDraggedOrClipped) {
    auto* layout = show(R"(<list name='list' size='100 50'/>
        <panel name='row' size='100 25' visible='false'><button name='go' tag='7' color='red' fill='true'/></panel>)");
    auto* list = require<widgets::ListView>(layout, "list");
    std::vector<int> clicked;
    // The handler is set on the hidden model before it is cloned, and the clones must carry it
    // along. It tells the rows apart by the sender's parent, the row's panel, whose index in the
    // list it notes.
    require(layout, "go")->addClickEventListener([&](Widget* sender) {
        clicked.push_back(list->getChildIndex(sender->getParent()));
    });
    for (int i = 0; i < 6; ++i) {
        list->pushBackCustomItem(layout->getChild("row")->clone());
        // A clone takes over the model's visible='false', so each row has to be shown by hand.
        list->getItem(i)->setVisible(true);
    }
    runtime.step();
    EXPECT_EQ(require(list->getItem(3), "go")->getTag(), 7);
    EXPECT_EQ(require<widgets::Button>(list->getItem(3), "go")->getTitleColor(), engine::Color3B::fromHex(0xcf3b2c));

    // The list covers 50 to 100 and its rows are 25 high, so 60 falls on row 1. Row 2 would stand
    // from 25 to 50, where the tap at 40 finds it clipped away and clicks nothing.
    tap({50, 60});
    tap({50, 40});
    // Six rows make 150 in a window of 50, which leaves 100 to scroll; a drag of 25 is 25 percent.
    // Row 2 has now moved up to where row 1 stood, so the same tap at 60 reports 2, and the drag
    // itself reports nothing.
    drag({50, 60}, {50, 85});
    EXPECT_FLOAT_EQ(list->getScrolledPercent(), 25);
    tap({50, 60});
    EXPECT_THAT(clicked, ElementsAre(1, 2));
}

TEST_F(ToolkitTest, TheWheelScrollsWhatADragScrollsAndTapsNothing) {
    auto* layout = show(R"(<list name='list' size='100 50'/>
        <pages name='book' size='100 50' bottom='0'><panel/><panel/></pages>
        <panel name='row' size='100 25' visible='false'><button name='go' fill='true'/></panel>
        <panel name='cover' bg='black' size='50 50' touch='true' visible='false'/>)");
    auto* list = require<widgets::ListView>(layout, "list");
    int clicks = 0;
    require(layout, "go")->addClickEventListener([&](Widget*) { ++clicks; });
    for (int i = 0; i < 6; ++i) {
        list->pushBackCustomItem(layout->getChild("row")->clone());
        list->getItem(i)->setVisible(true);
    }
    runtime.step();
    // The wheel turns at a point of the world, converted to the frame's pixels that the runtime
    // expects. The thirty frames after it give the scrolling time to come to rest before a test
    // reads the offset.
    const auto wheel = [&](Vec2 at, float notches) {
        runtime.mouse(engine::MouseEvent::Kind::Scroll, engine::MouseButton::None, director.worldToFrame(at),
                      {0, notches});
        runtime.step(30);
    };

    // Away from the player goes back towards the start, as a finger drawn down does.
    wheel({50, 60}, -1);
    const float scrolled = list->getScrollOffset().y;
    EXPECT_GT(scrolled, 0);
    wheel({50, 60}, -1);
    EXPECT_GT(list->getScrollOffset().y, scrolled);
    // Ten notches are far more than the two scrolled so far, so the offset must stop at the start
    // and not pass below 0.
    wheel({50, 60}, 10);
    EXPECT_EQ(list->getScrollOffset().y, 0);
    EXPECT_EQ(clicks, 0);

    // A book turns a whole page a notch, whichever way its wheel turns.
    auto* book = require<widgets::PageView>(layout, "book");
    wheel({50, 25}, -1);
    EXPECT_EQ(book->getCurrentPageIndex(), 1);
    wheel({50, 25}, 1);
    EXPECT_EQ(book->getCurrentPageIndex(), 0);

    // What stands in front and takes touches keeps the wheel from the list behind it.
    layout->getChild("cover")->setVisible(true);
    // The cover is 50 by 50 in the upper left corner, so its middle is at 25, 75, over the list.
    // The list stands at 0 from before and would move on if the wheel reached it.
    wheel({25, 75}, -2);
    EXPECT_EQ(list->getScrollOffset().y, 0);
}

TEST_F(ToolkitTest, EnterPressesTheFrontmostDefaultButtonThatShows) {
    auto* behind = show("<button name='ok' default='true' size='40 20'/>");
    int behindClicks = 0, frontClicks = 0;
    require(behind, "ok")->addClickEventListener([&](Widget*) { ++behindClicks; });
    // Only the press is sent, with no release, so the button has to answer as the key goes down.
    runtime.key(engine::KeyCode::Enter, true);
    EXPECT_EQ(behindClicks, 1);

    // The first layout stays in the scene, and this one is added over it. Both now hold a default
    // button, and only the front one may answer.
    auto* front = show("<button name='yes' default='true' size='40 20'/><button name='no' size='40 20' x='50'/>");
    require(front, "yes")->addClickEventListener([&](Widget*) { ++frontClicks; });
    runtime.key(engine::KeyCode::Enter, true);
    // Space is no Enter: the count stays at the one click that Enter made.
    runtime.key(engine::KeyCode::Space, true);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 1);

    // With the front default hidden, Enter falls through to the one behind, though the rest of the
    // front layout still shows.
    require(front, "yes")->setVisible(false);
    runtime.key(engine::KeyCode::Enter, true);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 2);
}

TEST_F(ToolkitTest, AScreenSideTakesTheScreensLengthAtTheScaleOfTheOther) {
    // A world of 4:3.
    director.setDesignResolutionSize(120, 90, engine::ResolutionPolicy::ShowAll);
    // The word screen stands for the height here. The width of 60 fills the world's 120 at a scale
    // of 2, and the world's 90 at that scale are 45 of the layout's own units.
    dir.write("Tall.csb", "<layout size='60 screen'><button name='low' bottom='0' size='10 10'/></layout>");
    dir.write("fgui/Tall.fui", "<package><component name='Main' size='60 screen'/></package>");
    engine::FileUtils::purgeCachedEntries();
    widgets::Layout* layout = widgets::loadLayout("Tall.csb");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getContentSize(), engine::Size(60, 45));
    EXPECT_FLOAT_EQ(require(layout, "low")->getBoundingBox().minY(), 0);

    ui::removePackage("Tall");
    ui::Component* view = ui::createObject("Tall", "Main");
    ASSERT_TRUE(view);
    root = ui::Root::create(scene);
    root->present(view);
    // The package reaches the same end by its view's scale: its own height times that scale fills
    // the world's 90.
    EXPECT_FLOAT_EQ(view->getHeight() * view->getScaleY(), 90);
}

TEST_F(ToolkitTest, AWindowAndAMaskTakeTheTouchesOfTheWholeScreen) {
    // A world of 4:3, where a package made for a wider screen stands in a band across its middle.
    director.setDesignResolutionSize(120, 90, engine::ResolutionPolicy::ShowAll);
    dir.write("Bar.csb", "<layout size='120 90'><button name='low' x='0' bottom='0' size='120 10'/></layout>");
    engine::FileUtils::purgeCachedEntries();
    widgets::Layout* bar = widgets::loadLayout("Bar.csb");
    ASSERT_TRUE(bar);
    add(bar);
    int beneath = 0;
    require(bar, "low")->addClickEventListener([&](Widget*) { ++beneath; });
    // Presents a package of its own over the bar. The caller removes the root again before it
    // opens the next, since otherwise the earlier view would still stand over the bar.
    const auto open = [&](const std::string& package) {
        dir.write("fgui/Band.fui", package);
        ui::removePackage("Band");
        root = ui::Root::create(scene, 1);
        root->present(ui::createObject("Band", "Main"));
        runtime.step();
    };

    // A view that lets touches through is no window: the bar beneath it still answers below the band.
    open("<package><component name='Main' size='100 50' touch='false'/></package>");
    // At the world's width, 100 by 50 becomes 120 by 60 and stands between 15 and 75. The tap at 5
    // is therefore below the view and on the bar's button, which reaches from 0 to 10.
    tap({60, 5});
    EXPECT_EQ(beneath, 1);
    root->removeFromParent();

    // A window takes the touches beside it too, and the wheel.
    open("<package><component name='Main' size='100 50'><button name='in' fill='true'/></component></package>");
    tap({60, 5});
    EXPECT_EQ(beneath, 1);
    // Hiding the window is enough to free the touches beside it; its root is still in the scene.
    root->getChildren().front()->setVisible(false);
    tap({60, 5});
    EXPECT_EQ(beneath, 2);
    root->removeFromParent();

    // A question's mask, standing in a corner of a view that lets touches through, covers the whole screen.
    open(R"(<package><component name='Main' size='100 50' touch='false'>
        <component name='ask' style='dim' x='10' y='10' size='30 20'/></component></package>)");
    // Both taps lie outside the view's band and far from the mask's own 30 by 20, one below and
    // one in the upper corner. The count stays at the 2 of the part before.
    tap({60, 5});
    tap({2, 88});
    EXPECT_EQ(beneath, 2);
    auto* ask = require(root, "ask");
    EXPECT_TRUE(ask->coversScreen());
    ask->setVisible(false);
    tap({60, 5});
    EXPECT_EQ(beneath, 3);
    // The next test's first touch is no second tap of this one.
    runtime.step(engine::Director::kTicksPerSecond);
}

TEST_F(ToolkitTest, AWindowShadesWhatLiesBeneathItOnceAndAScreenOnNothingShadesNothing) {
    // A white ground on a world of 4:3, where a package made for a wider screen stands in a band across its middle.
    director.setDesignResolutionSize(120, 90, engine::ResolutionPolicy::ShowAll);
    ASSERT_TRUE(show("<graph bg='#ffffff' size='120 100'/>"));
    // Shows one component over the white ground and returns the colours at two points. The shot is
    // taken before the root is removed, and the removal leaves the ground white for the next call.
    const auto shown = [&](const std::string& component, bool shadesBeneath = true) {
        dir.write("fgui/Shade.fui", "<package>" + component + "</package>");
        ui::removePackage("Shade");
        root = ui::Root::create(scene, 1);
        root->setShadesBeneath(shadesBeneath);
        root->present(ui::createObject("Shade", "Main"));
        runtime.step();
        const engine::Image shot = runtime.capture().value();
        root->removeFromParent();
        const auto at = [&](Vec2 point) {
            // The shot is indexed by the frame's pixels, so points of the world have to be
            // converted first.
            const Vec2 pixel = director.worldToFrame(point);
            return shot.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        };
        // The band above the view, and a clear corner of the view.
        return std::pair(at({60, 85}), at({3, 50}));
    };
    const engine::Color4B white{255, 255, 255, 255};
    const auto [bandUnderAWindow, clearUnderAWindow] =
        shown("<component name='Main' size='100 50'><button name='in' x='40' y='20' size='20 10'/></component>");
    EXPECT_LT(bandUnderAWindow.r, 128);
    // The view stands from 15 to 75, so one point is beside it and the other inside, clear of the
    // button. Equal colours mean that one shade lies over both; a second one over the view alone
    // would make its corner darker.
    EXPECT_EQ(clearUnderAWindow, bandUnderAWindow);

    struct Case {
        const char* what;
        std::string component;
        bool shadesBeneath;
        std::optional<engine::Color4B> band;  ///< none: darker than under a window alone
    };
    const Case cases[] = {
        {"a view that lets touches through", "<component name='Main' size='100 50' touch='false'/>", true, white},
        {"a screen on nothing", "<component name='Main' size='100 50'/>", false, white},
        {"a window that begins with its own mask",
         "<component name='Main' size='100 50'><graph style='dim'/><button name='in' size='20 10'/></component>", true,
         bandUnderAWindow},
        {"a question's mask over a window",
         "<component name='Main' size='100 50'><button name='in' size='20 10'/><graph style='dim'/></component>", true,
         std::nullopt},
    };
    // A window's own mask at its beginning takes the place of the root's shade, so the band is as
    // dark as under a plain window. A mask that comes after other children lies over the window
    // and darkens the band further, by more than 20 levels of red.
    for (const Case& given : cases) {
        const engine::Color4B band = shown(given.component, given.shadesBeneath).first;
        if (given.band) {
            EXPECT_EQ(band, *given.band) << given.what;
        } else {
            EXPECT_LT(band.r, bandUnderAWindow.r - 20) << given.what;
        }
    }
}

TEST_F(ToolkitTest, AGuideAllowsOnlyStillTaps) {
    engine::Clock::drive(0);
    int clicks = 0;
    require(show("<button name='go' fill='true'/>"), "go")->addClickEventListener([&](Widget*) { ++clicks; });
    scene->setGuideShown(true);
    // Three touches on the same button, which fills the layout: one that moves by 10, one held for
    // a second, and one short and still. Only the last may click while the guide is shown.
    drag({50, 50}, {60, 50});
    touch(TouchPhase::Began, {50, 50});
    runtime.step(engine::Director::kTicksPerSecond);
    touch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(clicks, 0);
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, PagesTurnAndInputsTakeText) {
    auto* layout = show(
        "<pages name='book' size='100 50'><panel/><panel/></pages>"
        "<input name='code' bottom='0' w='100' max='3' numeric='true'/>");
    auto* book = require<widgets::PageView>(layout, "book");
    // The finger goes 40 to the left on a page 100 wide, and after it lets go the book must go on
    // by itself to the next page's start at 100. The frames that follow leave time for that.
    drag({80, 75}, {40, 75});
    runtime.step(30);
    EXPECT_EQ(book->getCurrentPageIndex(), 1);
    EXPECT_EQ(book->getScrollOffset(), Vec2(100, 0));
    tap({50, 10});
    // The field takes digits only and no more than three. The x is refused, and of "2345" the
    // first two characters still fit after the 1, which leaves "123".
    for (const char* typed : {"1", "x", "2345"}) runtime.text(typed);
    EXPECT_EQ(require(layout, "code")->getText(), "123");
}

TEST_F(ToolkitTest, AnEditBoxReportsAndAWebViewOpensOnlyWebAddresses) {
    struct Heard : widgets::EditBoxDelegate {
        void editBoxEditingDidBegin(widgets::EditBox*) override { log += "begin "; }
        void editBoxTextChanged(widgets::EditBox*, const std::string& text) override { log += text + " "; }
        void editBoxEditingDidEnd(widgets::EditBox*) override { log += "end "; }
        void editBoxReturn(widgets::EditBox*) override { log += "return"; }
        std::string log;
    } heard;
    auto* layout = show(
        "<editbox name='name' y='0' w='100' h='30'/><web name='page' bottom='0' size='100 60'/>"
        "<rich name='note' text='a [color=#ff0000]b[/color] [b]c[/b]'/>");
    require<widgets::EditBox>(layout, "name")->setDelegate(&heard);
    // The edit box is 30 high at the top, from 70 to 100, so 85 is its middle and the tap begins
    // the editing.
    tap({50, 85});
    runtime.text("Ann");
    runtime.key(engine::KeyCode::Back, true);
    // Back both ends the editing and counts as a return, in that order, after the whole typed
    // piece has been reported as one change.
    EXPECT_EQ(heard.log, "begin Ann end return");
    const engine::Node* note = require(layout, "note");
    // The rich text draws through a label somewhere among its children, so the first child of that
    // type is looked for. Its string must hold the words without the colour and bold marks.
    const auto shown = std::ranges::find_if(note->getChildren(), [](const engine::Node* child) {
        return dynamic_cast<const engine::Label*>(child) != nullptr;
    });
    ASSERT_NE(shown, note->getChildren().end());
    EXPECT_EQ(static_cast<const engine::Label*>(*shown)->getString(), "a b c");

    auto* page = require<widgets::WebView>(layout, "page");
    for (const auto& [address, offered] : {std::pair{"https://example.org/help", true},
                                           {"file:///etc/passwd", false},
                                           {"http://example.org/a b", false},
                                           {"javascript:alert(1)", false}}) {
        page->loadURL(address);
        // The address is shown whatever it is; only the button that opens it depends on its kind.
        // The local file, the script and the address with a space in it get none.
        EXPECT_EQ(require(page, "web_address")->getText(), address);
        EXPECT_EQ(require(page, "web_open")->isVisible(), offered) << address;
    }
}

TEST_F(ToolkitTest, ATableReusesItsCells) {
    struct Rows : widgets::TableViewDataSource, widgets::TableViewDelegate {
        int made = 0, touched = -1;
        int numberOfCellsInTableView(widgets::TableView*) override { return 500; }
        engine::Size tableCellSizeForIndex(widgets::TableView*, int) override { return {100, 25}; }
        widgets::TableViewCell* tableCellAtIndex(widgets::TableView* table, int) override {
            // dequeueCell returns null when no cell is spare, and only then is a new one made, so
            // made counts the cells that the table really needed.
            if (auto* cell = table->dequeueCell()) return cell;
            ++made;
            return widgets::TableViewCell::create();
        }
        void tableCellTouched(widgets::TableView*, widgets::TableViewCell* cell) override { touched = cell->getIdx(); }
    } rows;
    auto* table = add(widgets::TableView::create(&rows, {100, 100}));
    table->setDelegate(&rows);
    table->jumpToBottom();
    tap({50, 10});
    // At the bottom, the last of the 500 rows covers 0 to 25, where the tap falls. Four rows of 25
    // fill the 100, and the cells made for the top must have served again here, or more than 4
    // would have been made.
    EXPECT_EQ(rows.touched, 499);
    EXPECT_EQ(rows.made, 4);
}

TEST_F(ToolkitTest, AVirtualListBuildsOnlyTheVisibleRows) {
    auto* list = showPackage("<list name='list' item='Row' fill='true'/>", "<button name='Row' size='100% 20'/>")
                     ->getChild<ui::List>("list");
    std::set<ui::Object*> rows;
    int clicked = -1;
    // The renderer may get the same object for many indices, so it sets the text each time. The
    // set of pointers counts the different objects ever used.
    list->setItemRenderer([&](int index, ui::Object* row) {
        rows.insert(row);
        row->setText(std::to_string(index));
    });
    list->addListener(ui::EventType::ClickItem, [&](ui::Event& event) { clicked = event.index; });
    list->setVirtual();
    list->setNumItems(10'000);
    list->scrollToView(9'000, false, true);
    // Rows are 20 high and row 9000 begins at the top. A drag of 120 upwards passes six of them,
    // so the tap in the uppermost row finds 9006.
    drag({50, 10}, {50, 130});
    EXPECT_EQ(clicked, -1);
    tap({50, 90});
    EXPECT_EQ(clicked, 9'006);
    EXPECT_EQ(list->getSelectedIndex(), 9'006);
    EXPECT_EQ(list->getItem(9'006)->getText(), "9006");
    // Five rows fill the list and a sixth shows in part while it moves; the bound of seven holds
    // for the jump and the drag together, out of ten thousand items.
    EXPECT_LE(rows.size(), 7U);

    list->setNumItems(3);
    EXPECT_EQ(list->numChildren(), 3);
    list->setVirtualAndLoop();
    list->setNumItems(7);
    // In a loop the list can be drawn back beyond its first item. A drag of 40 downwards goes back
    // two rows from item 0, and with seven items that leaves item 5 at the top, where the tap
    // falls.
    drag({50, 90}, {50, 50});
    tap({50, 90});
    EXPECT_EQ(clicked, 5);
}

TEST_F(ToolkitTest, AListThatFitsShrinksItsItemsAlikeUntilAllStandInItAndGivesThemBackTheirSize) {
    auto* list = showPackage("<list name='list' item='Cell' direction='horizontal' gap='4' fit='true' size='100 40'/>",
                             "<button name='Cell' size='30 30'/>")
                     ->getChild<ui::List>("list");
    // Set by the first cell measured and kept through all three calls, so shrunken cells are held
    // to the same middle line as those of full size.
    std::optional<float> middle;
    const auto expectInLine = [&](int cells, float scale) {
        SCOPED_TRACE(cells);
        list->setNumItems(cells);
        runtime.step();
        float right = 0;
        for (const Widget* cell : list->getWidgets()) {
            const engine::Rect box = cell->getBoundingBox();
            EXPECT_FLOAT_EQ(cell->getScale(), scale);
            // Cells come from left to right; right holds the end of the one before, which the next
            // may touch but not overlap.
            EXPECT_GE(box.minX(), right);
            const float across = box.minY() + box.size.height / 2;
            if (!middle) middle = across;
            EXPECT_NEAR(across, *middle, 0.01) << "about the middle of its own size";
            right = box.maxX();
        }
        EXPECT_LE(right, 100.01f);
    };
    // Three cells take 3 * 30 + 2 * 4 = 98 and fit as they are.
    expectInLine(3, 1);
    // Six cells would take 200. The gaps keep their 20 and half a unit is left over, so 79.5
    // remain for 180 of cells, a scale of about 0.44.
    expectInLine(6, (100.f - 5 * 4 - 0.5f) / (6 * 30));
    // With two cells there is room again, and the scale must go back to 1 rather than stay where
    // the six left it.
    expectInLine(2, 1);
}

TEST_F(ToolkitTest, RowsMakeWayForTheScrollBarAndTakeBackTheirWidthWithoutIt) {
    // White rows as wide as their list on a black ground: wherever the bar stands, no row shows a pixel of it.
    const auto expectClearOfTheBar = [this](const Widget* list) {
        runtime.step();
        const engine::Image shot = runtime.capture().value();
        Pixels pixels;
        // A row that ran under the bar would show the bar's colour among its white pixels, and
        // each such pixel counts as stray.
        for (const Widget* row : list->getWidgets()) pixels += countPixels(shot, *row, {kWhite});
        EXPECT_GT(pixels.seen, 0);
        EXPECT_EQ(pixels.stray, 0);
    };
    struct Case {
        const char* list;
        const char* item;
        bool virtualList;
    };
    const Case cases[] = {
        {"<list name='list' item='Row' fill='true' gap='2'/>", "<component name='Row' size='100 20' bg='#ffffff'/>",
         false},
        {"<list name='list' item='Row' fill='true' gap='2'/>", "<component name='Row' size='100 20' bg='#ffffff'/>",
         true},
        {"<list name='list' item='Row' columns='2' fill='true' gap='2 2'/>",
         "<component name='Row' size='49 20' bg='#ffffff'/>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + std::string(c.virtualList ? " virtual" : ""));
        auto* list =
            showPackage("<graph fill='true' bg='#000000'/>" + std::string(c.list), c.item)->getChild<ui::List>("list");
        // An item straight from the pool gives the width before any bar has narrowed it. In two
        // columns this is 49, as 49 + 2 + 49 fill the 100.
        const float fullWidth = list->getFromPool()->getWidth();
        if (c.virtualList) list->setVirtual();
        // Forty items need far more than the list's 100, even in two columns, where twenty lines
        // and their gaps make 438, so the bar has to show.
        list->setNumItems(40);
        list->scrollToView(20);
        expectClearOfTheBar(list);
        // Three items need 64 at most, so the bar goes and the rows must take back the width they
        // gave up.
        list->setNumItems(3);
        runtime.step();
        for (Widget* row : list->getWidgets()) EXPECT_EQ(row->getWidth(), fullWidth);
    }

    SCOPED_TRACE("a layout's list");
    auto* list =
        require<widgets::ListView>(show("<panel fill='true' bg='#000000'/><list name='list' fill='true' gap='2'>"
                                        "<repeat i='1..40'><panel size='100 20' bg='#ffffff'/></repeat></list>"),
                                   "list");
    list->scrollToItem(20);
    expectClearOfTheBar(list);
    while (list->numChildren() > 3) list->removeLastItem();
    // The width is restored by layout, so a frame has to pass between the removal and the check.
    runtime.step();
    for (Widget* row : list->getWidgets()) EXPECT_EQ(row->getWidth(), 100);
}

TEST_F(ToolkitTest, WhatTheItemsOfListsTablesAndScrollViewsHoldMakesWayForTheBar) {
    // Items as wide as their view hold a white picture across them and a small red mark at their right edge, as rows
    // of a layout do: while the bar shows, the picture ends before it and the mark stands whole beside it.
    dir.write("Row.csb", R"(<layout size='100 20'><panel name='row' size='100 20'>
        <panel name='picture' fill='true' bg='#ffffff'/><panel name='mark' size='8 8' right='0' y='6' bg='#ff0000'/>
        </panel></layout>)");
    dir.write("Sheet.csb", R"(<layout size='100 400'><panel name='row' size='100 400'>
        <panel name='picture' fill='true' bg='#ffffff'/><panel name='mark' size='8 8' right='0' y='200' bg='#ff0000'/>
        </panel></layout>)");
    engine::FileUtils::purgeCachedEntries();
    // Both rows are models: the cases below clone them and never put the models themselves on the
    // screen.
    const engine::Ref<Widget> row = require(widgets::loadLayout("Row.csb"), "row");
    const engine::Ref<Widget> sheet = require(widgets::loadLayout("Sheet.csb"), "row");
    // Walks everything below the view with a stack and gathers the widgets of that name, however
    // deep a cell or an item holds them. The view itself is not tested, and the search goes on
    // beneath a match.
    const auto named = [](const Widget* view, std::string_view name) {
        std::vector<const Widget*> found;
        std::vector<const Widget*> open{view};
        while (!open.empty()) {
            const Widget* widget = open.back();
            open.pop_back();
            for (const Widget* child : widget->getWidgets()) {
                if (child->getName() == name) found.push_back(child);
                open.push_back(child);
            }
        }
        return found;
    };
    const auto expectClearOfTheBar = [&](const Widget* view) {
        runtime.step();
        const engine::Image shot = runtime.capture().value();
        Pixels pictures, marks;
        // The mark lies over the picture, so red is allowed there as well as white. In the mark's
        // own box only red will do, which shows a mark that is cut off or covered.
        for (const Widget* picture : named(view, "picture")) pictures += countPixels(shot, *picture, {kWhite, kRed});
        for (const Widget* mark : named(view, "mark")) marks += countPixels(shot, *mark, {kRed});
        EXPECT_GT(pictures.seen, 0);
        EXPECT_EQ(pictures.stray, 0);
        EXPECT_GT(marks.seen, 0);
        EXPECT_EQ(marks.stray, 0);
    };
    const auto expectWhole = [&](const Widget* view) {
        runtime.step();
        for (const Widget* picture : named(view, "picture")) EXPECT_EQ(picture->getWidth(), 100);
        for (const Widget* mark : named(view, "mark")) EXPECT_EQ(mark->getBoundingBox().maxX(), 100);
    };

    {
        SCOPED_TRACE("a layout's list");
        widgets::Layout* layout = show("<list name='list' fill='true' gap='2'/>");
        auto* list = require<widgets::ListView>(layout, "list");
        for (int i = 0; i < 40; ++i) list->pushBackCustomItem(row->clone());
        list->scrollToItem(20);
        expectClearOfTheBar(list);
        while (list->numChildren() > 3) list->removeLastItem();
        // Three rows with their gaps take 64 of the 100, so no bar is left and the pictures are to
        // be as wide as before.
        expectWhole(list);
        // Each case takes its view off the screen again, so that it does not stand in the next
        // one's shot.
        layout->removeFromParent();
    }
    {
        SCOPED_TRACE("a list across a row");
        widgets::Layout* layout = show("<list name='list' fill='true' gap='2'/>");
        auto* list = require<widgets::ListView>(layout, "list");
        for (int i = 0; i < 40; ++i) {
            auto* across = widgets::ListView::create();
            across->setDirection(widgets::Direction::Horizontal);
            across->setContentSize({100, 20});
            auto* item = widgets::Panel::create();
            item->setContentSize({100, 20});
            // The list lies inside a panel and not straight in the outer list, so the width has to
            // be handed down through the item to what it holds.
            item->addChild(across);
            list->pushBackCustomItem(item);
        }
        runtime.step();
        // It narrows where it stands, and lines its own items up in what it keeps.
        for (const Widget* item : list->getWidgets()) {
            const Widget* across = item->getWidgets().front();
            EXPECT_EQ(across->getBoundingBox().minX(), 0);
            EXPECT_LT(across->getWidth(), 100);
        }
        layout->removeFromParent();
    }
    {
        SCOPED_TRACE("a table");
        struct Rows : widgets::TableViewDataSource {
            const Widget* model = nullptr;
            int count = 40;
            int numberOfCellsInTableView(widgets::TableView*) override { return count; }
            engine::Size tableCellSizeForIndex(widgets::TableView*, int) override { return model->getContentSize(); }
            widgets::TableViewCell* tableCellAtIndex(widgets::TableView* table, int) override {
                // A cell from the queue already holds its clone of the model; only a new cell is
                // given one.
                if (auto* cell = table->dequeueCell()) return cell;
                auto* cell = widgets::TableViewCell::create();
                cell->addChild(model->clone());
                return cell;
            }
        } rows;
        rows.model = row;
        auto* table = add(widgets::TableView::create(&rows, {100, 100}));
        table->reloadData();
        table->jumpToPercent(50);
        expectClearOfTheBar(table);
        rows.count = 3;
        // The table asks its source for the count again on a reload, so changing count alone would
        // leave the forty cells and the bar.
        table->reloadData();
        expectWhole(table);
        table->removeFromParent();
    }
    {
        SCOPED_TRACE("a scroll view");
        auto* view = add(widgets::ScrollView::create());
        view->setContentSize({100, 100});
        view->setInnerContainerSize({100, 400});
        view->addChild(sheet->clone());
        // Half of the 300 that can be scrolled is 150, so the sheet shows from 150 to 250 below
        // its top. The mark at 200 is then well inside the view.
        view->jumpToPercent(50);
        expectClearOfTheBar(view);
        // With the inner size equal to the view's there is nothing left to scroll. The sheet is
        // still 400 high, but the bar follows the inner size and goes.
        view->setInnerContainerSize({100, 100});
        expectWhole(view);
    }
}

TEST_F(ToolkitTest, ControllersShowPagesAndFollowTabs) {
    auto* view = showPackage(R"(<controller name='tab' pages='a|b'/>
        <list name='tabs' direction='horizontal' size='100 20' controller='tab'>
          <button size='50 20'/><button size='50 20'/></list>
        <group name='second' show='tab:b'><button name='back' y='50' size='100 20' goto='tab:0'/></group>
        <text name='caption' text='first'><on page='tab:1' text='second'/></text>)");
    // The tab begins on page a, and the group shows on b alone, so the button that it names must
    // be hidden without being told so itself.
    EXPECT_FALSE(view->getChild("back")->isVisibleInTree());
    // The right half of the tabs is the second button, which turns the controller to page b. That
    // shows the back button and changes the caption.
    tap({75, 90});
    EXPECT_EQ(view->getChild("caption")->getText(), "second");
    tap({50, 40});
    // The button's goto turns the controller, and the list bound to it has to follow although
    // nobody touched its tabs.
    EXPECT_EQ(view->getChild<ui::List>("tabs")->getSelectedIndex(), 0);
    EXPECT_EQ(view->getChild("caption")->getText(), "first");
}

TEST_F(ToolkitTest, ClicksBubbleAndAPopupMayCloseItself) {
    auto* view = showPackage(R"(<button name='ok' size='100 20'/>
        <transition name='close'><tween prop='alpha' from='1' to='0' time='.2'/><mark label='end' at='.1'/></transition>)");
    std::string heard;
    root->addClickListener([&](ui::Event&) { heard += "root "; });
    ui::Object* ok = view->getChild("ok");
    ok->addClickListener([&](ui::Event&) { heard += "replaced "; }, this);
    // Both listeners carry the same tag, this, so the second takes the place of the first and
    // "replaced" never appears in the log.
    ok->addClickListener([&](ui::Event&) { heard += "ok "; }, this);
    tap({50, 90});

    ui::Transition* close = view->getTransition("close");
    // The hook hangs on the mark at .1, in the middle of a tween that lasts .2, and so is heard
    // before the callback given to play.
    close->setHook("end", [&] { heard += "hook "; });
    close->play([&] { heard += "done "; });
    runtime.step(30);
    EXPECT_EQ(view->getOpacity(), 0);

    ok->addClickListener(
        [&](ui::Event& event) {
            // The handler takes away itself and the root while the click is still being delivered,
            // and then runs on. Whoever calls it must keep both alive until it returns.
            ok->removeClickListener(this);
            root->removeFromParentAndCleanup();
            // The root's own listener is still set; without this the log would end in "closedroot
            // ".
            event.stopPropagation();
            heard += "closed";
        },
        this);
    tap({50, 90});
    runtime.step(2);
    // This tap falls where the button was, and adds nothing now that the popup is gone.
    tap({50, 90});
    EXPECT_EQ(heard, "ok root hook done closed");
}

}  // namespace

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/scene/Layer.h"

namespace engine {
class Label;
}

/// The toast: it unfolds, stays, fades upwards and removes itself. It takes no touches, and several may show at once:
/// a new one takes the toasts' place and pushes those still showing beside it by its height towards the middle of the
/// screen, so that none hides another nor runs onto the buttons at a dialog's foot. A dialog that opens takes the
/// toasts away, so that none stands over its question or its buttons, and so does a screen that opens over the whole
/// view, so that none follows onto it from the screen beneath; a list of goods received holds them instead, and they
/// show out their time once it closes, as a word said while a dialog is up does, so that the word said just before the
/// goods came, such as a refusal's, is still read. A word belongs to the screen on top once the frame in
/// which it was said has ended, and goes when that screen closes or hides: a word said as its screen closes or hides,
/// such as its outcome, belongs to the screen that shows in its place, and stays its time, as it does over the same
/// screen built again in a new node. A toast on the scene keeps clear of the window of a question that shows with it,
/// above it where the screen has room, else below, and else of the tabs of the screen in front, at the nearest height
/// where it covers none. A word said again takes the place of the same word still showing,
/// rather than standing beside it.
class GlobalPrompt : public engine::Layer {
public:
    ~GlobalPrompt() override;

    /// `onClose` runs when the toast has gone. Without a parent it goes on the running scene.
    static void showGlobalPrompt(const std::string& text, std::function<void()> onClose = {}, float seconds = 2,
                                 engine::Node* parent = nullptr);
    /// For the caller to add to a scene. One that is not light is red on the warning ground.
    static GlobalPrompt* create(const std::string& text, bool light, std::function<void()> onClose, float seconds);

    /// The screen fades as it closes: from now on it is no screen of a word, and a word said as it closes, such as its
    /// outcome, stands its time over the screen beneath, as it does over one that closes at once.
    static void screenClosing(engine::Node& screen);

    /// Takes away at once the toasts that show the text, as a newer word on the same matter does; their `onClose` runs.
    static void withdraw(const std::string& text);
    /// Takes away every toast.
    static void withdrawAll();
    /// Hides every toast that shows until no dialog shows, with the rest of its time and its `onClose` still to come.
    static void holdAll();
    /// Takes away the toasts raised before this frame, those of the screen beneath a screen that opens now; a word
    /// said in the same frame, of the opening itself, stays.
    static void withdrawEarlier();

    /// Adds a label that stays within the background's border.
    static engine::Label* addCaption(engine::Node* background, const std::string& text, const std::string& font);

    void onEnter() override;
    void onExit() override;

private:
    /// Takes away the toasts raised before that frame.
    static void withdrawRaisedBefore(uint64_t frame);
    /// Finds the toast's screen, and ends the toast once that screen has gone.
    void followScreen();
    /// Hides the toast, and stops its time, until no dialog shows.
    void waitForTheDialog();
    void end();

    engine::Node* background = nullptr;
    std::string text_;
    std::function<void()> onClose_;
    uint64_t raisedFrame_ = 0;
    engine::Ref<engine::Node> screen_;  ///< The screen on top after the frame of the word; null without one.
    std::string screenShows_;           ///< What that screen showed, by which the same screen built again is known.
    bool screenFound_ = false;
    int framesWithoutScreen_ = 0;
};

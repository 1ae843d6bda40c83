#pragma once

#include "platform/widgets/ImageView.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/LoadingBar.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextField.h"

/// The objects of a package are widgets whose y grows downwards and whose clicks bubble.
namespace ui {

using Object = widgets::Widget;
using Image = widgets::ImageView;
using Graph = widgets::Panel;
using Text = widgets::Text;
using RichText = widgets::RichText;
using TextInput = widgets::TextField;
using ProgressBar = widgets::LoadingBar;
using Slider = widgets::Slider;

using widgets::Event;
using widgets::EventType;
using widgets::find;
using widgets::Handler;
using widgets::require;
using widgets::Tag;

/// Shows, hides and moves its members together. `getChild` of the component around it sees through it.
class Group : public Object {
protected:
    bool isGroup() const override { return true; }
};

}  // namespace ui

/*
 * Turns the command declarations of CommandLayouts.h into a table that other code can search by
 * name. Each command's parameters describe themselves to a visitor, which notes the form of each
 * field and reads no script. The table is built on the first call and shared by reference from
 * then on.
 */
#include "Layouts.h"

#include "script/format/CommandLayouts.h"

namespace bake {
namespace {

using enum FieldLayout::Form;

struct Describer {
    CommandLayout& layout;

    void word(auto&, const params::Field& field) { layout.fields.push_back({field, Word}); }
    void slot(auto&, const params::Field& field) { layout.fields.push_back({field, Slot}); }
    void full(auto&, const params::Field& field) { layout.fields.push_back({field, Full}); }
    void text(auto&, const params::Field& field) { layout.fields.push_back({field, Text}); }
    void list(auto&, const params::Field& field) { layout.fields.push_back({field, List}); }
    void words(auto& values, const params::Field& field) {
        layout.fields.push_back({field, Words, static_cast<int>(values.size())});
    }
    void entries(auto& table) {
        layout.entries = static_cast<int>(table.size());
        // The first entry stands for the rest, so a table needs at least one; its fields go into
        // the same list.
        table[0].fields(*this);
    }
    void recorded(auto&) {}
};

}  // namespace

const std::vector<CommandLayout>& commandLayouts() {
    static const auto layouts = [] {
        std::vector<CommandLayout> all;
        params::forEachCommand(
            [&](ScriptCode code, std::string_view name, params::Role role, params::Pace pace, auto parameters) {
                all.push_back({code, name, role == params::Role::Test, pace != params::Pace::Holds});
                // The describer refers into `all`, and the next push_back may move its elements,
                // so it must not outlive this call.
                Describer describer{all.back()};
                parameters.fields(describer);
            });
        return all;
    }();
    return layouts;
}

}  // namespace bake

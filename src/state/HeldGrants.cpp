/*
 * Keeps the grants of a playthrough as a short list, oldest first, and gathers what the saves of
 * this run hold. New entries go through `add`, which keeps the list free of duplicates and within
 * its limit. `written_grants` adds each save's grants to one shared list and then calls the
 * hearers.
 */
#include "state/HeldGrants.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <utility>

#include "platform/engine/base/Immortal.h"

std::string newPlaythroughId() {
    std::random_device device;
    // Four numbers of eight hex digits make 32 characters, within `HeldGrant::kIdBytes`, so `add`
    // accepts the id.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
}

bool HeldGrants::holds(GrantKind kind, std::string_view id) const {
    return !id.empty() && std::ranges::any_of(grants_, [kind, id](const HeldGrant& grant) {
        return grant.kind == kind && grant.id == id;
    });
}

void HeldGrants::add(GrantKind kind, std::string id) {
    if (id.empty() || std::ssize(id) > HeldGrant::kIdBytes || holds(kind, id)) return;
    grants_.push_back({kind, std::move(id)});
    if (grants_.size() > kMostKept) grants_.erase(grants_.begin(), grants_.end() - kMostKept);
}

void HeldGrants::openBattle() {
    const auto named = [](const HeldGrant& grant) { return grant.kind == GrantKind::Won; };
    // Leaves at most 15 battles, so that the new one makes 16.
    while (std::ranges::count_if(grants_, named) >= static_cast<std::ptrdiff_t>(kBattlesNamed))
        grants_.erase(std::ranges::find_if(grants_, named));
    add(GrantKind::Won, newPlaythroughId());
}

std::string HeldGrants::battle() const {
    const auto last = std::ranges::find_if(grants_.rbegin(), grants_.rend(),
                                           [](const HeldGrant& grant) { return grant.kind == GrantKind::Won; });
    return last == grants_.rend() ? std::string() : last->id;
}

void HeldGrants::assign(std::vector<HeldGrant> grants) {
    clear();
    // Going through `add` drops empty, overlong and repeated ids from the loaded list.
    for (HeldGrant& grant : grants) add(grant.kind, std::move(grant.id));
}

namespace written_grants {
namespace {

struct Written {
    HeldGrants held;
    std::map<GrantKind, void (*)(const HeldGrants&)> hearers;
};

Written& written() {
    return engine::immortal<Written>();
}

}  // namespace

void heldBy(const HeldGrants& grants) {
    for (const HeldGrant& grant : grants.all()) written().held.add(grant.kind, grant.id);
    // The hearers get the grants of this save alone, not the gathered list.
    for (const auto& [kind, heard] : written().hearers) heard(grants);
}

const HeldGrants& held() {
    return written().held;
}

bool hear(GrantKind kind, void (*heard)(const HeldGrants&)) {
    // A second hearer for a kind is refused with false, and the first stays.
    return written().hearers.emplace(kind, heard).second;
}

bool heard(GrantKind kind) {
    return written().hearers.contains(kind);
}

}  // namespace written_grants

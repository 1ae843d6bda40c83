#include "state/HeldGrants.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <utility>

std::string newPlaythroughId() {
    std::random_device device;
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

void HeldGrants::assign(std::vector<HeldGrant> grants) {
    clear();
    for (HeldGrant& grant : grants) add(grant.kind, std::move(grant.id));
}

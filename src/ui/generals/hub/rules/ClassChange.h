#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/Table.h"

class HistoryActor;
struct JobChange;

/// The class changes (zhuan zhi) that the class-change table offers one general, and the change itself. The hub's and
/// the training screen's class-change pages call these; each compares the requirements with the abilities it shows.
class ClassChange {
public:
    /// Power, intelligence, defence, explosion, fortune.
    using Abilities = std::array<int, 5>;

    struct Candidate {
        JobChange* row;
        /// The general's own battle images in that class; the first is the one he takes.
        const NumberList* images;
    };

    explicit ClassChange(HistoryActor& general) : general_(general) {}

    /// The stored base abilities, as the hub compares them with a row's minimums.
    Abilities storedAbilities() const;
    /// The rows for which the general has images of his own, in table order. None without an image row.
    std::vector<Candidate> candidates() const;

    /// Writes the row's three marks: the general's job leads to it, he reaches its level and abilities, he holds
    /// its item.
    void mark(JobChange& row, const Abilities& abilities) const;
    bool leadsFromJob(const JobChange& row) const;
    bool meetsRequirements(const JobChange& row, const Abilities& abilities) const;
    bool holdsItem(const JobChange& row) const;

    /// Changes to the row's class by its marks as they stand; else gives the row's "info" to show.
    std::optional<std::string> change(const JobChange& row, const NumberList& images);

private:
    void spendItem(int item);

    HistoryActor& general_;
};

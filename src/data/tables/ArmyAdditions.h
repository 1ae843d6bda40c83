#pragma once

#include "data/tables/Columns.h"

namespace tables {

/// The whole army's additions (quan dui) that a skin or a codex grade gives, with the skills and special effects that
/// come along: the same columns in both files.
template <class R>
void readArmyAdditions(R& record, const TableRow& row) {
    fill<R>(record, row,
            {{"qdatk", &R::qdatk},
             {"qddef", &R::qddef},
             {"qdints", &R::qdints},
             {"qdburst", &R::qdburst},
             {"qdfortune", &R::qdfortune},
             {"skill", &R::skill, kIdList},
             {"seid", &R::seid, kIdList}});
}

}  // namespace tables

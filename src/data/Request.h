#pragma once

/// What a request is to the player and to the service, said once where its path is declared, so that the tests that
/// hold each kind to its rule walk every request of it: a request whose kind no table of theirs reaches fails by name.
/// No kind is 0, so that a row that leaves its kind out stops the build.
enum class Request {
    /// A read or a report that the game makes of its own accord, or that fills a screen as it opens: what the screen
    /// shows waits for it, and its failure is the screen's to show.
    GamesOwn = 1,
    /// A request of the player's tap that the service may refuse, such as a purchase, a name or a change: its refusal
    /// is told in the service's words, or the network's where none came (`EveryRefusalTold`).
    Players,
    /// A grant that the service books as it answers and owes until a goods receipt fetches it, so that an answer lost
    /// loses nothing (`GrantAnswers`); the route owes it (`oweGoods`, `owePieces`).
    OwedGrant,
    /// A grant that the service pays in its answer alone, on purpose, each with its reason in `kPaidInItsAnswer`.
    PaidInItsAnswer,
};

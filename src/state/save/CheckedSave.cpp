/*
 * Reads a save into a parser of its own and hands it out only if the load succeeded, with the
 * running game's token put back either way. The public factories differ in the parser call they
 * pass to read() and in the flags they set afterwards. restore() then puts the save's token in
 * place and gives the parser's record to the running history.
 */
#include "state/save/CheckedSave.h"

#include <utility>

#include "data/ChessData.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"

std::optional<CheckedSave> CheckedSave::read(const std::function<bool(DHistoryParser&)>& load) {
    CheckedSave save;
    save.parser_ = std::make_shared<DHistoryParser>();
    // The parser notes the file's token at once, but the running game keeps its own until the restore.
    const std::string runningToken = qvData->loadedSaveToken;
    const bool loaded = load(*save.parser_);
    // One step keeps what the parse left as the token and puts the running game's back, after a
    // failed load too.
    save.token_ = std::exchange(qvData->loadedSaveToken, runningToken);
    return loaded ? std::optional(std::move(save)) : std::nullopt;
}

std::optional<CheckedSave> CheckedSave::fromSlot(int slot) {
    auto save = read([slot](DHistoryParser& parser) { return parser.loadSlot(slot); });
    if (save) {
        save->challenge_ = SaveSlot::isChallengeReturn(slot);
        save->fromSlot_ = true;
    }
    return save;
}

std::optional<CheckedSave> CheckedSave::fromFile(std::string_view bytes, std::string_view source) {
    return read([bytes, source](DHistoryParser& parser) { return parser.loadContainer(bytes, source); });
}

std::optional<CheckedSave> CheckedSave::fromData(std::string_view data, bool challenge) {
    auto save = read([data](DHistoryParser& parser) { return parser.LoadHistory(data); });
    if (save) save->challenge_ = challenge;
    return save;
}

std::optional<CheckedSave> CheckedSave::fromSnapshot(std::string_view data, std::string_view source) {
    return read([data, source](DHistoryParser& parser) { return parser.parseWrittenLayout(data, source); });
}

const DSaveHistory& CheckedSave::record() const {
    return *parser_->getHistory();
}

void CheckedSave::restore() {
    // From here on DSaveHistory::saveData() stamps this token, if it is not empty, in preference
    // to the player's own.
    qvData->loadedSaveToken = token_;
    history->restore(parser_.get(), challenge_);
    if (fromSlot_) history->readVarValFromFile();
}

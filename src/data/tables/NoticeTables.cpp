/*
 * Loads the texts that are shown to players: notices, the bulletin board, module descriptions and
 * talk lines, and with them the blocked words and the ids for cloud uploads. Both notice lists
 * share one set of columns, to which the second adds a link. The bulletin board also takes account
 * of a file in the writable folder, which remembers a dismissal.
 */
#include "data/ChessData.h"
#include "data/tables/Columns.h"

using namespace tables;

namespace {

constexpr Conversion kNoticeBody = width(30000);
constexpr size_t kUploadIdLength = 100;

template <class Finish = NothingMore>
void loadNotices(Table<Notice>& notices, const char* path, Finish finish = {}) {
    using R = Notice;
    load(notices, path,
         {{"id", &R::id},
          {"tag_name", &R::tag_name, kLongName},
          {"title", &R::title, kParagraph},
          {"title_back", &R::title_back, kLongName},
          {"info", &R::info, kNoticeBody},
          {"info_back", &R::info_back, kLongName}},
         finish);
}

}  // namespace

void ChessData::getGameNoticeInfo() {
    // All rows write to the same two members, so what a later row reads replaces the text of an
    // earlier one. The same file also feeds getGameNoticeList, which keeps every row.
    for (const TableRow& row : TableFile("json/dic_gonggao.json")) {
        readCell(row, "title", &gonggaoTitle, kParagraph);
        readCell(row, "info", &gonggaoInfo, kNoticeBody);
    }
}

void ChessData::getGameNoticeList() {
    loadNotices(dicGonggao, "json/dic_gonggao.json");
}

void ChessData::getGameNoticeList2() {
    loadNotices(dicGonggao2, "json/dic_gonggao2.json",
                [](Notice& notice, const TableRow& row) { readCell(row, "tap_link", &notice.tap_link, kParagraph); });
}

void ChessData::getBbs() {
    using R = NoticePull;
    if (!load(bbs, "json/bbs.json",
              {{"time", &R::time, width(128)}, {"content", &R::content, width(4096)}, {"isChoose", &R::isChoose}}) ||
        bbs.empty())
        return;
    // Only the first entry can be dismissed, and only until a newer one takes its place.
    R& first = *bbs.find(0);
    for (const TableRow& row : TableFile("bbs.json", TableFile::Place::Writable)) {
        // The time serves as the entry's identity. A saved mark with another time belongs to an
        // older entry and is ignored, so a new entry appears with the value it was shipped with.
        if (row.text("time") == first.time) first.isChoose = row.number("isChoose");
    }
}

void ChessData::getDicModuleInfo() {
    using R = ModuleInfo;
    load(dicModule, "json/dic_module.json",
         {{"moduleid", &R::moduleid}, {"imgid", &R::imgid}, {"info", &R::info, kParagraph}});
}

void ChessData::getKanBanTalk() {
    using R = KanBanTalk;
    // Read into a local table first, so that a failed load leaves the present talk lines in place.
    Table<R> lines;
    if (!load(lines, "json/dic_kanbanTalk.json",
              {{"id", &R::id},
               {"type", &R::type},
               {"content", &R::content},
               {"path", &R::path},
               {"random", &R::random},
               {"tabs", &R::tabs}}))
        return;
    kanbanTalk.clear();
    for (const R& line : lines) {
        // Grouped by type and then by tab, in file order within a group. A line without content is
        // dropped and creates no group.
        if (!line.content.empty()) kanbanTalk[line.type][line.tabs].push_back(line);
    }
}

void ChessData::getBlockWordsData() {
    loadColumn(blockwords, "json/blockwords.json", "words");
}

void ChessData::getCloudUpload() {
    cloudUpload.clear();
    for (const TableRow& row : TableFile("json/cloud_upload.json")) {
        std::string id = row.text("check_id");
        // An id of any other length is dropped without notice.
        if (id.size() == kUploadIdLength) cloudUpload.push_back(std::move(id));
    }
}

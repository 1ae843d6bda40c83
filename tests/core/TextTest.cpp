/*
 * Pins down exact results of the text, number and time helpers, largely with tables of inputs and
 * expected outputs at the edges where a result changes. The time-zone test changes the process's
 * TZ and drives the engine clock, so its checks depend on the order of its lines.
 */
#include <array>

#include <gtest/gtest.h>

#include "app/Localization.h"
#include "core/DString.h"
#include "core/QvUtils.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "support/SampleWorld.h"

using Pieces = std::vector<std::string>;

// A null DString differs from an empty one, yet appending to it works. Text given with a length
// still ends at its first zero byte, so five bytes make a length of 2.
TEST(DString, NullIsNotEmpty) {
    const char* none = nullptr;
    EXPECT_TRUE(DString() == none);
    EXPECT_FALSE(DString() == "");
    EXPECT_TRUE(DString() + "a" == "a");
    EXPECT_TRUE(DString("   ")->trim() == "");
    EXPECT_EQ(DString("ab\0cd", 5)->length(), 2);
}

TEST(DString, SearchesAndCutsBytes) {
    const DString text = "abcab";
    EXPECT_EQ(text->lastIndexOf("ab", 10), 3);
    EXPECT_EQ(text->indexOf('b', 2), 4);
    EXPECT_EQ(text->indexOf(0), 5);
    // The hash multiplies by 31 for each byte: (97 * 31 + 98) * 31 + 99 = 96354.
    EXPECT_EQ(text->substring(0, 3)->hashCode(), 96354);
    // With nothing to cut, trim hands back the same buffer. It cuts spaces but not tabs, as the
    // next case shows.
    EXPECT_EQ(text->trim().c_str(), text.c_str());
    EXPECT_EQ(DString(" \tx ")->trim().view(), "\tx");
    EXPECT_EQ(text->replace('a', 'x')->reverse().view(), "bxcbx");
    // charAt reads the byte as signed, 228 - 256 = -28, while the hash takes it as unsigned.
    EXPECT_EQ(DString("\xE4")->charAt(0), -28);
    EXPECT_EQ(DString("\xE4")->hashCode(), 228);
    EXPECT_EQ(text[6], 0);
    EXPECT_EQ(DString::format("%300d", 7)->length(), 300);
}

TEST(TextUtils, ChessSprintfRotatesThreeBuffers) {
    const char* first = ChessSprintf("a");
    const char* second = ChessSprintf("%250d", 1);
    ChessSprintf("c");
    // The fourth call reuses the buffer that first points into, so the argument must be read
    // before that buffer is overwritten. second lies in another one and survives, cut from 250
    // characters to 199.
    EXPECT_STREQ(ChessSprintf("<%s>", first), "<a>");
    EXPECT_EQ(std::string_view(second).size(), 199u);
}

TEST(TextUtils, Numbers) {
    EXPECT_EQ(StringToInt("  42abc"), 42);
    EXPECT_EQ(StringToInt("4294967297"), 1);
    EXPECT_STREQ(IntToString_Sign(0), "+0");
    EXPECT_EQ(IntToCN(-5), nullptr);

    // A run of skipped places gives a single 0, as in 1001, and zeros at the end give none: 10200
    // stops at 2 bai.
    const std::pair<int, const char*> numerals[] = {
        {0, "0"},
        {10, "1 shi"},
        {105, "1 bai 0 5"},
        {1001, "1 qian 0 1"},
        {10000, "1 wan"},
        {10200, "1 wan 0 2 bai"},
        {11011, "1 wan 1 qian 0 1 shi 1"},
    };
    for (const auto& [value, words] : numerals) {
        std::string expected;
        for (const std::string& word : qv_utils::split(words, ' ')) expected += LL("cn" + word);
        EXPECT_EQ(IntToCN(value), expected);
    }
}

using ShortTexts = support::SampleWorld;

TEST_F(ShortTexts, PricesAndHitPointsAreShortenedInEnglishUnits) {
    // From 10000 on the rest below a thousand is dropped, so 19999 is 19k, but 11000 still reads
    // 10k and 11001 is the first 11k. Negative prices stay whole.
    const std::pair<int, const char*> prices[] = {
        {9999, "9999"},         {10000, "10k"},     {10999, "10k"},           {11000, "10k"},
        {11001, "11k"},         {19999, "19k"},     {123456, "123k"},         {99999999, "99999k"},
        {100000000, "100000k"}, {-20000, "-20000"}, {2147483647, "2147483k"},
    };
    for (const auto& [price, text] : prices) EXPECT_EQ(tenThousandsText(price), text) << price;

    // Both limits are exclusive: exactly 100000000 stays in full and exactly 10^12 stays in M. T
    // keeps two rounded decimals.
    const std::pair<long long, const char*> amounts[] = {
        {100'000'000, "100000000"},   {100'000'001, "100M"},           {250'000'000, "250M"},
        {123'456'789, "123M"},        {1'000'000'000'000, "1000000M"}, {1'000'000'000'001, "1.00T"},
        {1'500'000'000'000, "1.50T"}, {12'345'678'901'234, "12.35T"},  {-300'000'000, "-300000000"},
    };
    for (const auto& [amount, text] : amounts) EXPECT_EQ(largeAmountText(amount), text) << amount;
}

TEST(TextUtils, MeasuresColumnsButCutsCharacters) {
    // Not every wide-looking character takes two columns: 㐀 and the full-width comma take one.
    // Bytes that are not UTF-8 make the whole width 0; that literal is split so that b is not read
    // as part of the hex escape.
    const std::pair<std::string, int> widths[] = {
        {"", 0},
        {"ab", 2},
        {"中", 2},
        {"中a", 3},
        {"ab中文㐀", 7},
        {"\u9FBB\u9FBC", 3},
        {"\U0001F600", 2},
        {"，", 1},
        {"a\xFF"
         "b",
         0},
    };
    for (const auto& [text, width] : widths) EXPECT_EQ(getStringLength(text), width) << text;

    // The second argument counts characters, the third is the index to start from. A count of zero
    // or less gives ---, but an empty input stays empty.
    EXPECT_EQ(cutStringBylength("中文", 3, 0), "中文");
    EXPECT_EQ(cutStringBylength("ab", 2), "ab");
    EXPECT_EQ(cutStringBylength("中文字", 2), "中文");
    EXPECT_EQ(cutStringBylength("a中文b", 2, 1), "中文");
    EXPECT_EQ(cutStringBylength("abc", 0, 0), "---");
    EXPECT_EQ(cutStringBylength("中文字", -1), "---");
    EXPECT_EQ(cutStringBylength("abc", 1, 9), "");
    EXPECT_EQ(cutStringBylength("", 0, 0), "");
}

TEST(TextUtils, AKindTagHoldsTwoIdeographsOrAShortLatinName) {
    // A Latin first word of six letters is kept, while one of eight is cut to four.
    const std::pair<std::string, std::string> kinds[] = {
        {"头盔", "头盔"},      {"回复体力", "回复"},
        {"中", "中"},          {"Axe", "Axe"},
        {"Staff", "Staff"},    {"Assist", "Assist"},
        {"Power up", "Power"}, {"Restores HP", "Rest"},
        {"Promotion", "Prom"}, {"", ""},
    };
    for (const auto& [kind, tag] : kinds) EXPECT_EQ(shortKindText(kind), tag) << kind;
}

TEST(TextUtils, ReadsOnlyGoodReplies) {
    engine::HttpResponse response;
    response.body.assign(99999, 'x');
    std::string out;
    EXPECT_FALSE(readResponseString(&response, out));
    response.code = 200;
    EXPECT_TRUE(readResponseString(&response, out));
    // The 100000th byte makes the body too long, and the refused call leaves out as the last good
    // read set it.
    response.body += 'x';
    EXPECT_FALSE(readResponseString(&response, out));
    EXPECT_EQ(out.size(), 99999u);
}

TEST(QvUtils, SplitsAndReplaces) {
    // Empty pieces at the start and in the middle are kept, but a separator at the end adds none.
    EXPECT_EQ(qv_utils::split(",a,,b,", ','), (Pieces{"", "a", "", "b"}));
    EXPECT_EQ(qv_utils::split("", ','), Pieces{});
    // Inserted text is not searched again, or this replacement would never end.
    EXPECT_EQ(qv_utils::string_replace_all("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(qv_utils::string_replace_first("x x", "x", "y"), "y x");
    // The status line, Date with its extra colons and the bare Last: are dropped. The first of two
    // equal names wins.
    EXPECT_EQ(qv_utils::parseHttpHeadString("HTTP/1.1 200 OK\r\nDate: 1:2:3\r\nOne: 1\r\nOne: 2\r\nBlank: \r\nLast:"),
              (std::map<std::string, std::string>{{"One", "1"}, {"Blank", ""}}));
}

TEST(TimeUtils, KeepsItsZonesApart) {
    // POSIX writes the offset with the opposite sign: TEST-3 is three hours ahead of UTC, TEST+5
    // five behind.
    setenv("TZ", "TEST-3", 1);
    tzset();
    engine::Clock::drive(0);
    EXPECT_EQ(TimeT2UTCChar(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(GetNewTimeString(), "19700101030000");
    EXPECT_EQ(momentText(), "19700101030000+0300");
    // A moment reads the same in any zone; 14 digits alone are the time of day here.
    for (const auto& [text, moment] :
         std::initializer_list<std::pair<const char*, std::int64_t>>{{"19700101030000+0300", 0},
                                                                     {"19691231203000-0330", 0},
                                                                     {"19700101030000", 0},
                                                                     {"19700101", 0},
                                                                     {"19700101080000+0800", 0},
                                                                     {"19700101030007", 7}}) {
        EXPECT_EQ(momentOf(text), moment) << text;
        setenv("TZ", "TEST+5", 1);
        tzset();
        // Texts without an offset are left out, as 19700101030000 would be 28800 in this zone.
        if (std::string_view(text).size() > 14) {
            EXPECT_EQ(momentOf(text), moment) << text << " in another zone";
        }
        setenv("TZ", "TEST-3", 1);
        tzset();
    }
    // These texts use UTC+8 whatever TZ says, so moment 0 reads 08:00 and not 03:00.
    EXPECT_EQ(timetToTimeString2(0, kDateAndTime), "1970-01-01 08:00:00");
    EXPECT_EQ(timetToTimeString2(0, kTimeOfDay), "08:00 : 00");
    for (const int mode : {3, -1}) EXPECT_EQ(timetToTimeString2(0, mode), "");
    // Read as local time: 03:00:09 at UTC+3 is nine seconds into the second UTC day, 86400 + 9.
    EXPECT_EQ(StringToDatetime("1970-01-02T03:00:09.000Z"), 86409);
    EXPECT_EQ(StringToDatetime("soon"), 0);

    // This is 20:00 UTC on 31 January, already 04:00 on 1 February at UTC+8, so a month on is 1
    // March.
    constexpr std::int64_t kEndOfJanuary2024 = 1706731200;
    EXPECT_EQ(TimeT2UTCChar(nextCycleTimet(kEndOfJanuary2024, kMonthlyCycle)), "2024-03-01T04:00:00.000Z");
    EXPECT_EQ(nextCycleTimet(5, kWeeklyCycle), 604805);
    EXPECT_EQ(nextCycleTimet(5, 4), 5);
}

// Hours are not wrapped into days: 2147483647 seconds are 596523 hours and 847 seconds, or 14:07.
// Negative times show as zero.
TEST(TimeUtils, CountsDownInHoursThatMayPassTwoDigits) {
    const std::pair<std::int32_t, std::string> texts[] = {
        {0, "00:00:00"},       {1, "00:00:01"},  {3725, "01:02:05"},          {359999, "99:59:59"},
        {360000, "100:00:00"}, {-5, "00:00:00"}, {INT32_MAX, "596523:14:07"},
    };
    for (const auto& [seconds, text] : texts) EXPECT_EQ(countDownText(seconds), text) << seconds;
}

TEST(TimeUtils, SplitsSecondsIntoDaysHoursAndMinutesWithTheirSign) {
    static_assert(splitSeconds(0).days == 0);
    const auto parts = [](std::int64_t seconds) {
        const TimeSpan span = splitSeconds(seconds);
        return std::array{span.days, span.hours, span.minutes, span.seconds};
    };
    EXPECT_EQ(parts(90'061), (std::array<std::int64_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(parts(86'399), (std::array<std::int64_t, 4>{0, 23, 59, 59}));
    // Each part is cut towards zero and keeps the sign; rounding down would give -2 days.
    EXPECT_EQ(parts(-90'061), (std::array<std::int64_t, 4>{-1, -1, -1, -1})) << "a count-down that has passed";
}

/*
 * Feeds the core helpers hostile or odd values and expects a defined result each time: a fallback,
 * a clamped number, a refusal or the unchanged text. The JSON cases run once per library in the
 * type list, so both must answer alike through `js::`. The binary test writes one buffer and reads
 * it back, so its later offsets rest on the byte layout asserted first.
 */
#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <json/json.h>
#include <nlohmann/json.hpp>

#include "core/Arithmetic.h"
#include "core/CheckedFormat.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "core/JsonAccess.h"
#include "core/Lifetime.h"
#include "core/SafeName.h"
#include "core/Settings.h"

using namespace std::string_literals;

TEST(Arithmetic, NeverTraps) {
    EXPECT_EQ(divideOrZero(-7, 2), -3);
    EXPECT_EQ(divideOrZero(7, 0), 0);
    // The true quotient, 2147483648, does not fit an int, and the plain C++ division is undefined.
    EXPECT_EQ(divideOrZero(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(remainderOrSelf(7, 0), 7);
    EXPECT_EQ(remainderOrSelf(INT_MIN, -1), 0);
    EXPECT_EQ(truncateToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(truncateToInt(NAN), 0);
    EXPECT_EQ(saturatingCast<std::uint8_t>(-1), 0);
}

template <class J>
class JsonAccess : public testing::Test {};
using JsonLibraries = testing::Types<Json::Value, nlohmann::json>;
TYPED_TEST_SUITE(JsonAccess, JsonLibraries);

TYPED_TEST(JsonAccess, WrongTypesGiveTheFallback) {
    TypeParam root;
    ASSERT_TRUE(js::parse(R"({"n":5,"t":"12","f":-2.9,"big":1e30,"u":18446744073709551615,"b":true,"a":[1]})", root));
    EXPECT_EQ(js::getInt(root, "f"), -2);
    EXPECT_EQ(js::getInt(root, "big"), INT_MAX);
    // The value is the largest unsigned 64-bit number, so the signed read clamps rather than
    // wrapping to -1.
    EXPECT_EQ(js::getInt64(root, "u"), INT64_MAX);
    EXPECT_EQ(js::getInt(root, "b"), 1);
    EXPECT_TRUE(js::getBool(root, "n"));
    EXPECT_EQ(js::getInt(root, "t", -1), -1);
    EXPECT_EQ(js::getLooseInt(root, "t"), 12);
    EXPECT_EQ(js::getString(root, "n", "none"), "none");
    EXPECT_EQ(js::getLooseString(root, "n"), "5");
    EXPECT_EQ(js::getInt(js::member(root, "a"), "x", 9), 9);
    EXPECT_EQ(js::asInt(js::at(js::member(root, "a"), 0), 9), 1);
    EXPECT_EQ(js::asInt(js::at(js::member(root, "a"), 1), 9), 9);
    EXPECT_EQ(js::size(js::getArray(root, "t")), 0);
    EXPECT_FALSE(js::has(js::member(root, "n"), "x"));
}

TYPED_TEST(JsonAccess, RefusesMalformedText) {
    TypeParam root;
    // The last text is well-formed JSON, 5000 arrays deep, so it is the depth that gets it
    // refused. A failed parse must also leave the root null.
    for (const std::string& text : {""s, "{\"a\":"s, "<html>"s, std::string(5000, '[') + std::string(5000, ']')}) {
        EXPECT_FALSE(js::parse(text, root));
        EXPECT_EQ(js::dump(root), "null");
    }
}

TEST(SafeName, KeepsPathsInsideTheirFolder) {
    for (const auto* path : {"a", "a/b..c/存档.LM", "a/b/"}) EXPECT_TRUE(isSafeRelativePath(path)) << path;
    // The `s` suffix keeps the embedded zero byte in the last path; a plain C string would end at
    // "a".
    for (const auto& path : {""s, "/"s, "/a"s, ".."s, "a/../b"s, "a//b"s, "a\\b"s, "a\0b"s}) {
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
    }
    EXPECT_FALSE(isPlainName("a/b"));
    EXPECT_EQ(plainNameOr("../secret", "boss"), "boss");
    EXPECT_EQ(plainNameOr("", "boss"), "boss");
    EXPECT_EQ(plainNameOr("gift_3", "boss"), "gift_3");
    EXPECT_EQ(percentEncode("a-1 &/é"), "a-1%20%26%2F%C3%A9");
}

TEST(CheckedFormat, FormatsWhatFitsAndNothingElse) {
    EXPECT_EQ(checkedFormat("%s: %02d %.1f%% %lld %x", "HP"s, 7, 2.5, 1LL << 40, -1),
              "HP: 07 2.5% 1099511627776 ffffffff");
    // printf would read "% d" in "% damage" as a conversion with a space flag; here it stays text,
    // and the spare argument goes unused.
    EXPECT_EQ(checkedFormat("+%d% damage, 5%", 20, "spare"), "+20% damage, 5%");
    for (const auto* format : {"%s", "%d %d", "%n", "%99999999d"}) EXPECT_EQ(checkedFormat(format, 1), format);
    EXPECT_EQ(checkedFormat("%d", "text"), "%d");
}

TEST(Lifetime, DropsLateCallbacks) {
    int total = 0;
    std::function<void(int)> first, second;
    {
        Lifetime lifetime;
        first = lifetime.guard([&](int amount) { total += amount; });
        first(1);
        lifetime.reset();
        first(10);
        // A reset drops only the callbacks guarded before it, so this one still runs: 1 + 100 =
        // 101, while the 10 and the 1000 are lost.
        second = lifetime.guard([&](int amount) { total += amount; });
        second(100);
    }
    second(1000);
    EXPECT_EQ(total, 101);
}

TEST(Settings, TheEnvironmentWinsOverTheLocalService) {
    setenv("QVGAME_SHARE_HOST", "https://share.example", 1);
    settings::setDefaultHost("http://127.0.0.1:5");
    EXPECT_EQ(settings::url(settings::kShareHost, "/a"), "https://share.example/a");
    EXPECT_EQ(settings::url(settings::kApiHost, "/a"), "http://127.0.0.1:5/a");
}

TEST(BinaryRecords, AreLittleEndianAndBounded) {
    const int numbers[] = {1, -1};
    DMemoryWriter writer;
    writer.writeShort(-2);
    writer.writeString("abc");
    writer.writeSizeIntArray(numbers, 2);
    writer.writeChar(9);
    // Offsets: short at 0, text length at 2, text at 6, array count at 9, numbers at 13 and 17,
    // char at 21.
    ASSERT_EQ(writer.bytes(), "\xFE\xFF\3\0\0\0abc\2\0\0\0\1\0\0\0\xFF\xFF\xFF\xFF\x09"s);

    DMemoryReader reader(writer.bytes());
    int number = 0;
    std::string text;
    int read[] = {7, 7, 7};
    ASSERT_TRUE(reader.tryReadShort(number) && reader.tryReadSizeString(text, 3) &&
                reader.tryReadSizeIntArray(read, 3));
    // A limit of 3 leaves two characters, yet the reader passes the whole stored text, or the
    // array after it would not read correctly.
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(std::vector(read, read + 3), (std::vector{1, -1, 0}));
    EXPECT_FALSE(reader.tryReadInt(number));
    // 1 << 30 ints take 2^32 bytes, a size that wraps to 0 in 32 bits. Failed reads leave the
    // number and the position alone.
    EXPECT_FALSE(reader.tryReadIntArray(read, 1 << 30));
    EXPECT_EQ(number, -2);
    EXPECT_EQ(reader.remaining(), 1);

    ASSERT_TRUE(reader.trySeek(9));
    // The stored count of 2 exceeds the room for 1: an array too long is refused, not cut as the
    // text was.
    EXPECT_FALSE(reader.tryReadSizeIntArray(read, 1));
    ASSERT_TRUE(reader.trySeek(17));
    // Offset 17 holds -1, here read as a text length.
    EXPECT_FALSE(reader.tryReadString(text));
    EXPECT_EQ(bytesToInt(writer.bytes(), 2), 3);
    // Only two bytes remain from offset 20, too few for an int, so the answer is 0.
    EXPECT_EQ(bytesToInt(writer.bytes(), 20), 0);
}

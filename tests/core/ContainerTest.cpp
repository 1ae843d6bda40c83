/*
 * Pins the byte formats and failure results of the container, compression, digest and identifier
 * code. The container tests encrypt generated bytes, damage the result and expect decryption to
 * give no value. The packed text test chains the layers: compressed data inside a container inside
 * Base64. Keys and salts go through the shared settings and nothing here puts them back, so a test
 * that expects exact bytes sets its own first.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "core/ChessMD5.h"
#include "core/Compression.h"
#include "core/DMemoryWriter.h"
#include "core/Identifiers.h"
#include "core/QvUtils.h"
#include "core/SecretFile.h"
#include "core/Settings.h"
#include "platform/engine/system/Base64.h"
#include "support/ResourceFolder.h"

namespace {

// Each byte is i * i + 3 cut to eight bits: 3, 4, 7, 12, and 3 again at i = 16. The bytes repeat
// every 128, so long patterns compress well.
std::string pattern(int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(i * i + 3);
    return bytes;
}

std::string hex(std::string_view bytes) {
    return bytesToHexString({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Makes the XOR of the whole container zero by clearing byte 12, folding all bytes and storing the
// result there. Needs at least 13 bytes.
std::string withCheckByteRepaired(std::string container) {
    char sum = container[12] = 0;
    for (const char byte : container) sum ^= byte;
    container[12] = sum;
    return container;
}

// Goes lowest byte first: mask 0x7FFFFFEF touches the four bytes with EF, FF, FF, 7F.
void xorInt(std::string& bytes, std::size_t offset, std::uint32_t mask) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] ^= static_cast<char>(mask >> (8 * i));
}

}  // namespace

// Stored files rely on these bytes. Both keys change twice or more within the payload.
TEST(SecretFile, WritesTheStoredLayout) {
    settings::set(settings::kContainerKey, "0123456789abcdeZ");
    EXPECT_EQ(hex(SecretFile().encryptData(pattern(53))),
              "42475431010000005d000000d6287517136591bba7595d4f40e4667a74c435cb52050177520501776401067b90b592"
              "7f0c09358ae7c4a13224f4226494cd66bff831b1da43bcf59230f0d0177052d087cc31052287ec116a245084e8b0");
}

TEST(SecretFile, RoundTrips) {
    // The lengths straddle the multiples of 17, where the variable part drops back: 33 bytes make
    // 33 + 16 + 16 + 22 = 87, but 34 make only 34 + 16 + 0 + 22 = 72.
    for (const int length : {0, 1, 15, 16, 17, 33, 34, 255, 10000}) {
        const std::string container = SecretFile().encryptData(pattern(length));
        EXPECT_EQ(std::ssize(container), length + 16 + length % 17 + 22);
        EXPECT_EQ(SecretFile().decryptData(container), pattern(length));
    }
}

TEST(SecretFile, RefusesDamage) {
    const std::string good = SecretFile().encryptData(pattern(16));
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] ^= 0x10;
        EXPECT_FALSE(SecretFile().decryptData(flipped)) << i;
        // The repair writes byte 12, so shorter cuts are left out. With the XOR made right again,
        // a cut must be refused for its size.
        if (i > 12) {
            EXPECT_FALSE(SecretFile().decryptData(withCheckByteRepaired(good.substr(0, i)))) << i;
        }
    }

    std::string otherCode = good;
    otherCode[4] = 2;
    EXPECT_FALSE(SecretFile().decryptData(withCheckByteRepaired(otherCode)));

    // A length whose sum with the header overflows 32 signed bits, and a total size to match.
    std::string huge = good;
    // XOR with old ^ new turns the stored 16 into 0x7FFFFFFF without decrypting the field. The
    // total follows the same way, from 70 to 0x7FFFFFFF + 54, since 70 - 16 = 54 bytes surround
    // the payload.
    xorInt(huge, 14 + 32, 16 ^ 0x7FFFFFFFu);
    xorInt(huge, 8, 70 ^ (0x7FFFFFFFu + 54));
    EXPECT_FALSE(SecretFile().decryptData(withCheckByteRepaired(huge)));
}

TEST(Compression, LzmaBlocksAreStandard) {
    const std::string data = pattern(10000);
    const std::string block = z7CompressData(data).value();
    EXPECT_EQ(z7DecompressData(block, 10000), data);
    EXPECT_EQ(z7DecompressData(block, 100), data.substr(0, 100));

    // An .lzma file is five property bytes, the unpacked size in eight bytes, then the data; the
    // block lacks only the size.
    DMemoryWriter file;
    file.writeBytes(block.substr(0, 5));
    file.writeLongLong(10000);
    file.writeBytes(block.substr(5));
    const support::TempDir dir;
    const std::string command =
        "xz --format=lzma -dc '" + dir.write("a.lzma", file.bytes()) + "' | cmp -s - '" + dir.write("a", data) + "'";
    // The shell returns the status of cmp, the last in the pipe, so a failing xz shows as
    // differing output. Both tools must be installed.
    EXPECT_EQ(std::system(command.c_str()), 0);

    const std::string zeros(4 << 20, '\0');
    EXPECT_TRUE(z7DecompressData(z7CompressData(zeros).value(), std::ssize(zeros)) == zeros);
}

TEST(Compression, LzmaFailures) {
    const std::string block = z7CompressData(pattern(10000)).value();
    EXPECT_FALSE(z7CompressData("abc"));
    EXPECT_FALSE(z7DecompressData(block.substr(0, 4), 10));
    EXPECT_FALSE(z7DecompressData(block.substr(0, block.size() / 2), 10000));
    EXPECT_FALSE(z7DecompressData(block, -1));
    // An LZMA property byte must be below 225, so 0xFF is invalid.
    EXPECT_FALSE(z7DecompressData("\xFF" + block.substr(1), 10000));
}

TEST(Compression, ZlibGrowsItsOutput) {
    const std::string data(100000, 'z');
    const std::string stream = zlibCompressData(data, 6).value();
    EXPECT_TRUE(zlibDecompressData(stream) == data);
    // Cuts the four-byte Adler-32 trailer and the last byte of the deflate data.
    EXPECT_FALSE(zlibDecompressData(stream.substr(0, stream.size() - 5)));
    EXPECT_FALSE(zlibDecompressData(""));
}

TEST(PackedText, SurvivesFormDecoding) {
    const support::ResourceFolder folder;
    const std::string text = qv_utils::save_sav_file(pattern(5000)).value();
    // Without a plus sign the replacement below would change nothing and the test would prove
    // nothing.
    ASSERT_NE(text.find('+'), text.npos);
    folder.write("Game1/replay.txt", qv_utils::string_replace_all(text, "+", " "));
    EXPECT_EQ(qv_utils::load_sav_file("replay.txt"), pattern(5000));
    EXPECT_FALSE(qv_utils::load_sav_file("missing.txt"));

    // Both payloads sit in valid containers, so the refusal has to come from unpacking what was
    // decrypted.
    for (const std::string payload : {"ab", "\xFF\xFF\xFF\xFF]1234567890"}) {
        EXPECT_FALSE(qv_utils::unpackSavText(engine::base64Encode(SecretFile().encryptData(payload))));
    }
}

TEST(Digest, MatchesPublishedVectors) {
    const std::string abc = "900150983cd24fb0d6963f7d28e17f72";
    ChessMD5 md5;
    EXPECT_EQ(md5.toString(), "d41d8cd98f00b204e9800998ecf8427e");
    md5.update("ab");
    // Taking a digest midway must not end the stream: "ab" and then "c" still hash as "abc".
    md5.digest();
    md5.update("c");
    EXPECT_EQ(md5.toString(), abc);

    settings::set(settings::kMd5Salt, "a");
    settings::set(settings::kKqMd5Salt, "ab");
    // The salt goes before the text: "a" + "bc" and "ab" + "c" both hash as "abc".
    EXPECT_EQ(ChessMD5::ToMD5("bc"), abc);
    EXPECT_EQ(ChessMD5::ToKqMD5("c"), abc);
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Identifiers, HaveTheirForm) {
    EXPECT_THAT(uuid4_generate(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(uuid4_generate(), uuid4_generate());
    EXPECT_THAT(randomStr("name"), testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(randomStr("name"), randomStr("name"));
}

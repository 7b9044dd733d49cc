/*
 * Checks two strict readers. StrictJson::Parse builds the same ordered document as the plain
 * nlohmann parser, but throws for nesting beyond kMaxDepth, for a key repeated within one object
 * and for malformed text. TextFile::Read returns a regular file's content up to a byte limit and
 * throws for larger, missing or non-regular paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/util/StrictJson.hpp"
#include "engine/util/TextFile.hpp"

namespace bw {
namespace {

using ::testing::HasSubstr;

// Gives exactly that many levels of arrays, the innermost empty: Nested(2) is "[[]]".
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(StrictJsonTest, BuildsTheSameDocumentAsThePlainParserInMemberOrder) {
    // The long number is 2^64 - 1, which neither a signed 64-bit integer nor a double holds
    // exactly.
    const std::string text =
        R"({"b": [1, -2, 3.5, "x", null, true, {"z": {}, "a": []}], "a": {"k": 18446744073709551615}})";
    const nlohmann::ordered_json parsed = StrictJson::Parse(text);
    EXPECT_EQ(parsed, nlohmann::ordered_json::parse(text));
    EXPECT_EQ(parsed.dump(), nlohmann::ordered_json::parse(text).dump());  // "b" stays before "a"
    EXPECT_EQ(StrictJson::Parse("7"), 7);
}

TEST(StrictJsonTest, RefusesDeepNestingRepeatedKeysAndBrokenText) {
    // The limit is inclusive: kMaxDepth levels pass and one more fails.
    EXPECT_NO_THROW(StrictJson::Parse(Nested(StrictJson::kMaxDepth)));
    EXPECT_THROW(StrictJson::Parse(Nested(StrictJson::kMaxDepth + 1)), StrictJson::Error);
    // Deep enough to overflow the stack of a recursive reader, or of the value's destructor.
    try {
        // The brackets are left unclosed, so the text is broken as well. Getting the depth message
        // shows that the limit stops the parser before it reaches the end.
        StrictJson::Parse(R"({"a": )" + std::string(500000, '[') + "}");
        ADD_FAILURE();
    } catch (const StrictJson::Error& e) {
        EXPECT_STREQ(e.what(), "nested more than 64 levels deep");
        EXPECT_FALSE(e.RepeatedKey());
    }
    try {
        StrictJson::Parse(R"({"a": {"k": 1, "j": 2, "k": 3}})");
        ADD_FAILURE();
    } catch (const StrictJson::Error& e) {
        EXPECT_STREQ(e.what(), R"(the key "k" appears twice in one object)");
        EXPECT_TRUE(e.RepeatedKey());
    }
    // The same key in sibling objects is fine.
    EXPECT_NO_THROW(StrictJson::Parse(R"([{"k": 1}, {"k": 2}])"));
    try {
        // The raw control byte follows six characters, hence column 7 in the message, which must
        // not repeat the byte itself.
        StrictJson::Parse("{\"a\": \x01}");
        ADD_FAILURE();
    } catch (const StrictJson::Error& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("parse error at line 1, column 7"));
        EXPECT_THAT(std::string(e.what()), ::testing::Not(HasSubstr("\x01")));
    }
}

TEST(StrictJsonTest, ObjectsOfManyKeysKeepEveryKey) {
    std::string text = "{";
    // Enough keys to make a slow search for repeats felt: comparing each key with all earlier ones
    // would take about 1.25 billion comparisons.
    for (int i = 0; i < 50000; ++i)
        text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": " + std::to_string(i);
    const nlohmann::ordered_json parsed = StrictJson::Parse(text + "}");
    ASSERT_EQ(parsed.size(), 50000u);
    EXPECT_EQ(parsed.begin().key(), "k0");
    EXPECT_EQ(parsed["k49999"], 49999);
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / "bw_text_file_test";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(TextFileTest, ReadsRegularFilesUpToTheLimitAndRefusesEverythingElse) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir / "ten.txt") << "0123456789";
    EXPECT_EQ(TextFile::Read(dir / "ten.txt", 10), "0123456789");
    const std::string fifo = (dir / "fifo").string();
    // Makes a named pipe that only its owner may read and write. Nothing opens it for writing, so
    // a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> refused[] = {
        {dir / "ten.txt", "ten.txt: larger than 9 bytes"},
        {"/dev/zero", "/dev/zero: not a regular file"},  // would be read without end
        {fifo, "fifo: not a regular file"},              // would block until written
        {dir, "bw_text_file_test: not a regular file"},
        {dir / "none.txt", "none.txt: cannot be read"},
    };
    for (const auto& [path, message] : refused) {
        try {
            // The limit of 9 is one below the size of ten.txt, which was accepted at 10. The other
            // paths have to fail for what they are, not for their size.
            TextFile::Read(path, 9);
            ADD_FAILURE() << path;
        } catch (const TextFile::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

}  // namespace
}  // namespace bw

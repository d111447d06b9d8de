/*
 * Checks how SaveReader turns raw text into JSON and which faults it notes on the way. Parse
 * returns false only where the text is not JSON; text that is too deep, repeats a member or
 * carries junk after a NUL byte still yields a value, plus a fault that makes Sound false. The
 * callers can so keep the usable part of a damaged save.
 */
#include <gtest/gtest.h>

#include <string>

#include "save/SaveReader.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;

// Gives balanced arrays, one inside the other: Nested(2) is "[[]]", two levels deep.
std::string Nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

TEST(SaveReaderTest, ParsingSaysWhereTextIsNotJsonAndLeavesOutWhatIsTooDeepOrRepeated) {
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
        std::string fault;  // the start of the one fault, "" for none
    };
    const Case cases[] = {
        {"cut short", "{\n  \"UserInfo\": {\"coin\": {\"val\": 5}\n", false,
         "not JSON text at line 3, column 1: unexpected end of input; expected '}'"},
        {"a bad literal", "{\"coin\":\n  {\"val\": tru}}", false, "not JSON text at line 2, column 14: "},
        {"nothing", "", false, "not JSON text at line 1, column 1: unexpected end of input"},
        // one faulty field, not a faulty text: reading the field says so
        {"a number beyond any double", R"({"coin":{"val":1e999},"block":{"val":-1e999}})", true, ""},
        {"a NUL byte and junk after it", std::string(R"({"coin":{"val":5}})") + '\0' + "junk", true,
         "a NUL byte at byte 18; the 5 bytes from it are left out"},
        {"as deep as allowed", Nested(SaveReader::kMaxDepth), true, ""},
        {"one level deeper", Nested(SaveReader::kMaxDepth + 1), true, "nested deeper than 16 levels"},
        {"a repeated member", R"({"coin":{"val":1},"coin":{"val":5000}})", true,
         "member \"coin\" appears twice in one object"},
        {"the same name in two objects", R"({"a":{"val":1},"b":{"val":2},"c":[{"val":3},{"val":4}]})", true,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveReader reader;
        json j;
        EXPECT_EQ(reader.Parse(c.text, j), c.parsed);
        if (c.fault.empty()) {
            EXPECT_TRUE(reader.Sound()) << reader.Summary();
        } else {
            ASSERT_EQ(reader.Faults().size(), 1u) << reader.Summary();
            // rfind with position 0 can match only at the very start, so this tests for a prefix.
            EXPECT_EQ(reader.Faults()[0].rfind(c.fault, 0), 0u) << reader.Faults()[0];
        }
    }
}

TEST(SaveReaderTest, WhatIsTooDeepIsCutAtTheLimitAndTheRestKept) {
    SaveReader reader;
    json j;
    const std::string deep(100000, '[');
    ASSERT_TRUE(reader.Parse(R"({"coin":{"val":5000},"x":{"y":)" + deep + std::string(100000, ']') +
                                 R"(},"coins":[1,)" + deep + std::string(100000, ']') + "]}",
                             j));
    // Two places are too deep, under "x" and in "coins", yet the fault is noted once.
    EXPECT_EQ(reader.Summary(), "nested deeper than 16 levels");
    EXPECT_EQ(j["coin"]["val"], 5000);
    EXPECT_EQ(j["coins"][0], 1);
    // Follows the last element inward and adds one per nested array. The walk ends at 16, so the
    // allowed depth counts the outermost record too.
    int levels = 2;  // the record and "coins"
    for (const json* v = &j["coins"]; v->is_array() && !v->empty() && v->back().is_array(); v = &v->back())
        ++levels;
    EXPECT_EQ(levels, SaveReader::kMaxDepth);
    // the first member is kept when a name repeats
    SaveReader twice;
    ASSERT_TRUE(twice.Parse(R"({"coin":{"val":5000},"coin":{"val":1}})", j));
    EXPECT_EQ(j["coin"]["val"], 5000);
}

}  // namespace
}  // namespace KQ::Test

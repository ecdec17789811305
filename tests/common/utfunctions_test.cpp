/*
 * Fixes the edge cases of four text helpers that count fields, take one field, pad on the left and
 * replace text. Fields are numbered from 1 and an empty piece counts as a field, so CountFields
 * and GetField agree on how a string is split. ReplaceAll changes the caller's string and returns
 * the result as well.
 */
#include "common/utfunctions.h"

#include <gtest/gtest.h>

namespace {

TEST(Utfunctions, CountFieldsCountsEmptyFieldsToo) {
    struct Case {
        const char* s;
        const char* sep;
        int expected;
    };
    // There is one field more than there are separators: "a--b" has two and gives 3. An empty
    // string has no fields at all, and an empty separator leaves the text as one field. "A-a"
    // split by "a" gives 2 and not 3, because the match is case-exact.
    const Case cases[] = {
        {"", "-", 0},  {"abc", "-", 1}, {"a-b-c", "-", 3}, {"a--b", "-", 3}, {"-a", "-", 2},   {"a-", "-", 2},
        {"-", "-", 2}, {"A-a", "a", 2}, {"", "", 0},       {"abc", "", 1},   {"x||y", "|", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountFields(c.s, c.sep), c.expected) << '"' << c.s << "\" by \"" << c.sep << '"';
}

TEST(Utfunctions, GetFieldTakesTheNthPiece) {
    struct Case {
        const char* s;
        const char* sep;
        int n;
        const char* expected;
    };
    // A number out of range, such as 0, -1 or 4 of three fields, gives the same empty string as a
    // field that is really empty; only CountFields can tell the two apart.
    const Case cases[] = {
        {"a-b-c", "-", 1, "a"},         {"a-b-c", "-", 2, "b"}, {"a-b-c", "-", 3, "c"},
        {"a-b-c", "-", 4, ""},          {"a-b-c", "-", 0, ""},  {"a-b-c", "-", -1, ""},
        {"a--c", "-", 2, ""},           {"a--c", "-", 3, "c"},  {"a-", "-", 2, ""},
        {"abc", "-", 1, "abc"},         {"abc", "-", 2, ""},    {"-a", "-", 1, ""},
        {"30.05.1998", ".", 3, "1998"}, {"abc", "", 1, "abc"},  {"abc", "", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.s, c.sep, std::int16_t(c.n)), QString::fromUtf8(c.expected))
            << '"' << c.s << "\" field " << c.n;
}

TEST(Utfunctions, PadLeftRightAlignsAndNeverShortens) {
    // Four characters in a width of 20 get 20 - 4 = 16 spaces in front. Text that already fills
    // the width comes back whole.
    EXPECT_EQ(PadLeft("1913", 20), QString(16, ' ') + "1913");
    const QString long25 = "abcdefghijklmnopqrstuvwxy";
    EXPECT_EQ(PadLeft(long25, 20), long25);
    EXPECT_EQ(PadLeft("", 3), "   ");
    EXPECT_EQ(PadLeft("abc", 3), "abc");
    EXPECT_EQ(PadLeft("abc", 0), "abc");
}

TEST(Utfunctions, ReplaceAllNeverSearchesInsertedTextAndIsCaseExact) {
    struct Case {
        const char* s;
        const char* find;
        const char* repl;
        const char* expected;
    };
    // The search goes on behind the inserted text, so replacing "a" by "aa" in "aa" ends at four
    // letters. Matches are taken from the left without overlap: "xxx" turns its first two letters
    // into "y" and keeps the third. An empty search text changes nothing.
    const Case cases[] = {
        {"aa", "a", "aa", "aaaa"},
        {"abab", "b", "bb", "abbabb"},
        {"coin.BMP", ".bmp", ".jpg", "coin.BMP"},
        {"coin.bmp", ".bmp", ".jpg", "coin.jpg"},
        {"a;b;", ";", "", "ab"},
        {"xxx", "xx", "y", "yx"},
        {"", "a", "b", ""},
        {"abc", "", "z", "abc"},
    };
    for (const Case& c : cases) {
        QString s = QString::fromUtf8(c.s);
        EXPECT_EQ(ReplaceAll(s, c.find, c.repl), QString::fromUtf8(c.expected)) << c.s;
        EXPECT_EQ(s, QString::fromUtf8(c.expected)) << "the caller's variable for " << c.s;
    }
}

TEST(Utfunctions, ReplaceAllChainsOnTheRewrittenVariable) {
    // How a report row becomes a line of the text output.
    QString line = "a|b|c;";
    ReplaceAll(line, "|", "\t");
    EXPECT_EQ(line, "a\tb\tc;");
    ReplaceAll(line, ";", "");
    EXPECT_EQ(line, "a\tb\tc");
}

} // namespace

#include <gtest/gtest.h>

#include "RecordingReporter.h"
#include "TextUtilities.h"

using namespace tav::core;

namespace {

struct FieldCase {
    const char* text;
    const char* delimiter;
    qsizetype n;
    const char* expected;
};

TEST(TextUtilities, GetDelimitedFieldPicksTheNthField) {
    const FieldCase cases[] = {
        {"a.b.c", ".", 1, "a"},    {"a.b.c", ".", 3, "c"}, {"a.b.c", ".", 4, ""},
        {"a.b.c", ".", 0, ""},     {"a.b.c", ".", -1, ""}, {"a..c", ".", 2, ""},
        {"a..c", ".", 3, "c"},     {"a.", ".", 2, ""},     {"", ".", 1, ""},
        {"a.b", "", 1, ""},        {"aXbxc", "x", 2, "c"}, {"aXbxc", "x", 1, "aXb"},
        {"a, b, c", ", ", 2, "b"}, {"abc", ".", 1, "abc"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(
            GetDelimitedField(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiter), c.n),
            QString::fromLatin1(c.expected))
            << c.text << " / " << c.delimiter << " / " << c.n;
    }
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
};

TEST(TextUtilities, ReplaceTextReplacesLeftToRightWithoutRescanning) {
    const ReplaceCase cases[] = {
        {"a&b&c", "&", "&&", "a&&b&&c"},  // a replacement holding the search text ends
        {"x\r\ny\r\nz", "\r\n", " ", "x y z"},
        {"aaa", "aa", "b", "ba"},
        {"abcabc", "b", "", "acac"},
        {"abc", "b", "XYZ", "aXYZc"},
        {"abc", "d", "e", "abc"},
        {"Abc", "a", "x", "Abc"},  // case-sensitive
        {"abc", "", "x", "abc"},   // an empty search text changes nothing
    };
    for (const ReplaceCase& c : cases) {
        QString text = QString::fromLatin1(c.text);
        ReplaceText(text, QString::fromLatin1(c.find), QString::fromLatin1(c.replacement));
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.text;
    }
}

// A cut keeps what a reader sees as one character whole, within the limit in code units.
TEST(TextUtilities, ACutKeepsCharactersWholeAsAReaderSeesThem) {
    const QString accent = QString::fromUtf8("e\xCC\x81");       // e and a combining acute
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");  // two code units
    const QString family =
        QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");  // 5 units
    const QString flags =
        QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    const struct {
        const char* name;
        QString text;
        qsizetype limit;
        QString kept;
    } cases[] = {
        {"plain text cut at the limit", QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {"a text of the limit", QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {"a shorter text", QStringLiteral("abc"), 9, QStringLiteral("abc")},
        {"no room", QStringLiteral("abc"), 0, QStringLiteral("")},
        {"an accent across the end", QStringLiteral("caf") + accent + QStringLiteral("s"), 4,
         QStringLiteral("caf")},
        {"an accent at the end", QStringLiteral("caf") + accent + QStringLiteral("s"), 5,
         QStringLiteral("caf") + accent},
        {"a surrogate pair across the end", QStringLiteral("x") + pair + QStringLiteral("y"), 2,
         QStringLiteral("x")},
        {"a surrogate pair at the end", QStringLiteral("x") + pair + QStringLiteral("y"), 3,
         QStringLiteral("x") + pair},
        {"a joined emoji across the end", QStringLiteral("x") + family, 5, QStringLiteral("x")},
        {"a joined emoji at the end", QStringLiteral("x") + family + QStringLiteral("y"), 6,
         QStringLiteral("x") + family},
        {"a second flag across the end", flags, 7, flags.left(4)},
        {"CR LF across the end", QStringLiteral("ab\r\ncd"), 3, QStringLiteral("ab")},
        {"CR LF at the end", QStringLiteral("ab\r\ncd"), 4, QStringLiteral("ab\r\n")},
        // A single character longer than the limit keeps what fits of its code points.
        {"one character over the limit", accent + accent, 1, QStringLiteral("e")},
        {"a flag over the limit", flags, 3, flags.left(2)},
    };
    for (const auto& c : cases) {
        const QString kept = leftWholeCharacters(c.text, c.limit);
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_LE(kept.size(), c.limit) << c.name;
    }
}

TEST(TextUtilities, PositionsAndCountsGoBeyond16Bits) {
    const qsizetype fields = 70000;
    QString text;
    for (qsizetype i = 1; i <= fields; ++i) text += QString::number(i) + u',';
    EXPECT_EQ(text.count(u','), fields);
    EXPECT_EQ(GetDelimitedField(text, QStringLiteral(","), fields), QStringLiteral("70000"));
    EXPECT_EQ(GetDelimitedField(text, QStringLiteral(","), fields + 1), QString());
    ReplaceText(text, QStringLiteral(","), QStringLiteral(";;"));
    EXPECT_EQ(text.count(QStringLiteral(";;")), fields);
}

}  // namespace

namespace {

// Control characters (C0, DEL and C1) are shown, each as it would be written in a program;
// printable text, a backslash and other characters beyond ASCII stay as they are.
TEST(TextUtilities, ControlCharactersAreShownVisibly) {
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
        {QString(QChar(u'\0')) + QStringLiteral("x"), QStringLiteral("\\0x")},
        {QStringLiteral("\x1b[31m\x7f"), QStringLiteral("\\x1b[31m\\x7f")},
        {QStringLiteral("/r/été \\n.rpt"), QStringLiteral("/r/été \\n.rpt")},
        // NEL breaks a terminal's line, CSI starts its commands; a line separator is text.
        {QString(QChar(0x85)) + QChar(0x2028), QStringLiteral("\\x85") + QChar(0x2028)},
        {QString(QChar(0x9b)) + QStringLiteral("2J") + QChar(0x80) + QChar(0x9f),
         QStringLiteral("\\x9b2J\\x80\\x9f")},
        {QStringLiteral("\u00a0é漢字😀"), QStringLiteral("\u00a0é漢字😀")},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(withVisibleControls(c.text), c.shown);
}

}  // namespace

namespace {

// A message keeps its own line breaks, a line feed or CR LF; every other control character in it
// is shown, a NUL as before.
TEST(TextUtilities, AMessageKeepsItsLineBreaksAndShowsOtherControls) {
    RecordingReporter reporter;
    reporter.message(QStringLiteral("first\r\nsecond\tx\rend\n") + QChar(u'\0'),
                     QStringLiteral("a\tb"));
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("first\r\nsecond\\tx\\rend\n\\0")});
    EXPECT_EQ(reporter.titles, QStringList{QStringLiteral("a\\tb")});
}

}  // namespace

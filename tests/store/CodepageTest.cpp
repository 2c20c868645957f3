#include "store/Codepage.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

using namespace store::codepage;

namespace {

// The standard tables, as Python's codecs give them (code page 1250 leaves five bytes
// undefined; Windows reads them as the C1 controls of the same number).
QVector<char16_t> standardTable(const char *codec)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "for b in range(256):\n"
                                 "    try: print(ord(bytes([b]).decode('%1')))\n"
                                 "    except UnicodeDecodeError: print(b)\n")
                      .arg(QString::fromLatin1(codec))});
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {};
    QVector<char16_t> table;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            table.append(char16_t(line.toInt()));
    }
    return table;
}

struct CodePage
{
    const char *codec;
    QString (*decode)(QByteArrayView);
    QByteArray (*encode)(QStringView);
};

class CodepageTest : public ::testing::TestWithParam<CodePage>
{
};

TEST_P(CodepageTest, EveryByteConvertsBothWaysAsTheStandardTable)
{
    const CodePage cp = GetParam();
    const QVector<char16_t> standard = standardTable(cp.codec);
    ASSERT_EQ(standard.size(), 256) << "python3 must be installed";
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString decoded = cp.decode(byte);
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.at(0).unicode(), standard.at(b)) << "byte " << b;
        EXPECT_EQ(cp.encode(decoded), byte) << "byte " << b;
    }
}

TEST_P(CodepageTest, CharactersWithoutAPlaceBecomeQuestionMarks)
{
    const CodePage cp = GetParam();
    // A Greek letter, a CJK character and one outside the basic plane.
    EXPECT_EQ(cp.encode(u"a\u03A9b\u4E2D\U0001F600c"), QByteArray("a?b??c"));
    EXPECT_FALSE(cp.encode(u"\u03A9\u20AC\u2603").contains('\x1A'));
}

TEST_P(CodepageTest, TypographicCharactersWithoutAPlaceBecomeTheirNearest)
{
    const CodePage cp = GetParam();
    const bool cp1250 = std::string(cp.codec) == "cp1250";
    // Each character as it was pasted, and what the code page stores: its own place where it
    // has one, else the nearest text.
    const struct
    {
        const char16_t *pasted;
        QByteArray cp852;
        QByteArray cp1250;
    } cases[] = {
        {u"\u201EAno\u201C", "\"Ano\"", "\x84" "Ano\x93"},
        {u"\u2018a\u2019", "'a'", "\x91" "a\x92"},
        {u"1\u20132 \u2014 3", "1-2 - 3", "1\x96" "2 \x97 3"},
        {u"atd\u2026", "atd...", "atd\x85"},
        {u"10\u202F000\u2009m", "10 000 m", "10 000 m"},
        {u"\u2212" "5", "-5", "-5"},
        {u"a\u200Bb", "ab", "ab"},
        {u"1\u00A0kg", "1\xFF" "kg", "1\xA0" "kg"}, // the code pages' own no-break space
    };
    for (const auto &c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted);
        EXPECT_EQ(cp.encode(pasted), cp1250 ? c.cp1250 : c.cp852) << pasted.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodepageTest,
                         ::testing::Values(CodePage{"cp852", fromCp852, toCp852},
                                           CodePage{"cp1250", fromCp1250, toCp1250}),
                         [](const auto &info) { return std::string(info.param.codec); });

TEST(Codepage, CzechLettersHaveTheirPlaces)
{
    // The bytes where other converters differ from the standard, and the Czech letters.
    EXPECT_EQ(toCp852(u"\u001A\u001C\u007F"), QByteArray("\x1A\x1C\x7F"));
    EXPECT_EQ(fromCp852("\xAA"), QStringLiteral("\u00AC"));
    EXPECT_EQ(toCp852(u"Č"), QByteArray("\xAC"));
    EXPECT_EQ(toCp852(u"ěščřžýáíéúůťďň"), QByteArray("\xD8\xE7\x9F\xFD\xA7\xEC\xA0\xA1\x82\xA3\x85\x9C\xD4\xE5"));
    EXPECT_EQ(toCp1250(u"Příliš žluťoučký kůň"), QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"));
}

} // namespace

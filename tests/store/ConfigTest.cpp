#include "store/Config.h"
#include "store/Paths.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

TEST(Config, AFreshInstallationGetsTheZeroNumber)
{
    TestDir dir;
    const config::ReadResult r = config::readCurrentIC();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.currentIC, QStringLiteral("0000000000"));
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), QByteArray("0000000000\r\n"));
}

TEST(Config, OnlyTheFirstTenCharactersOfTheFirstLineCount)
{
    const struct
    {
        QByteArray content;
        const char *expected;
    } cases[] = {
        {"123456789012345\r\nsecond line\r\n", "1234567890"},
        {"0000000123\r\n", "0000000123"},
        {"42", "42"},
        // An editor's byte-order mark before a valid number is no part of it.
        {"\xEF\xBB\xBF" "0000000123\r\n", "0000000123"},
    };
    for (const auto &c : cases) {
        TestDir dir;
        TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), c.content);
        const config::ReadResult r = config::readCurrentIC();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.currentIC, QString::fromLatin1(c.expected)) << c.content.toStdString();
    }
}

// The number names the table files: anything but digits would open files elsewhere, or none.
TEST(Config, AnythingButANumberGivesAMessageAndNoDatabase)
{
    const struct
    {
        QByteArray content;
        const char *shown; // what the message says the file holds
    } cases[] = {
        {"../../x\r\n", "„../../x“"},
        {"..\\..\\x", "„..\\..\\x“"},
        {"12ab", "„12ab“"},
        {QByteArray("12\0" "34", 5), "„12[00]34“"},
        {"  123", "„  123“"},
        {"\xEF\xBB\xBF", "prázdný"},
        {"", "prázdný"},
        {"\r\n9999999999\r\n", "prázdný"},
    };
    for (const auto &c : cases) {
        TestDir dir;
        TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), c.content);
        const config::ReadResult r = config::readCurrentIC();
        EXPECT_FALSE(r.ok) << c.content.toStdString();
        EXPECT_TRUE(r.currentIC.isEmpty());
        EXPECT_TRUE(r.error.contains(QStringLiteral("VELTCfg.txt"))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.shown))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("bez databáze")));
        // The file is left for the user to mend.
        EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), c.content);
    }
}

TEST(Config, RewritingLeavesOneLine)
{
    TestDir dir;
    config::readCurrentIC();
    ASSERT_TRUE(config::writeCurrentIC(QStringLiteral("0000000123")));
    EXPECT_EQ(TestDir::readBytes(dir.file(QStringLiteral("VELTCfg.txt"))), QByteArray("0000000123\r\n"));
    EXPECT_EQ(config::readCurrentIC().currentIC, QStringLiteral("0000000123"));
}

TEST(Config, AFileThatCannotBeCreatedGivesAMessage)
{
    TestDir dir;
    // The program directory is a file: nothing can be created in it.
    TestDir::writeBytes(dir.file(QStringLiteral("blocked")), "x");
    paths::setProgramDir(dir.file(QStringLiteral("blocked")));
    const config::ReadResult r = config::readCurrentIC();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("nelze vytvořit: cesta nevede do adresáře"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("bez databáze")));
}

TEST(Config, AFileThatCannotBeReadGivesAMessage)
{
    TestDir dir;
    // A directory in the place of the file can be neither created nor read as a file.
    QDir().mkpath(dir.file(QStringLiteral("VELTCfg.txt")));
    const config::ReadResult r = config::readCurrentIC();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("nelze přečíst: jde o adresář"))) << r.error.toStdString();
}

} // namespace

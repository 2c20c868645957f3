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
        {"", ""},
        {"\r\n9999999999\r\n", ""},
    };
    for (const auto &c : cases) {
        TestDir dir;
        TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), c.content);
        const config::ReadResult r = config::readCurrentIC();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.currentIC, QString::fromLatin1(c.expected)) << c.content.toStdString();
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
    EXPECT_TRUE(r.error.contains(QStringLiteral("nelze vytvořit"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("bez databáze")));
}

TEST(Config, AFileThatCannotBeReadGivesAMessage)
{
    TestDir dir;
    // A directory in the place of the file can be neither created nor read as a file.
    QDir().mkpath(dir.file(QStringLiteral("VELTCfg.txt")));
    const config::ReadResult r = config::readCurrentIC();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

} // namespace

/*
 * Sets up program directories and starts the main window for tests of the whole program, and sends
 * focus and keys to its widgets. A test lays down a database with one of the database methods
 * before startProgram(), so that the window is built over files already in place.
 */
#include "ProgramFixture.h"

#include "Records.h"
#include "ui/MenuPanel.h"
#include "store/Schemas.h"

#include <QApplication>
#include <QDir>
#include <QFile>

void ProgramFixture::makeDatabase(const QString &ic, std::initializer_list<int> tables)
{
    TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), ic.toLatin1() + "\r\n");
    for (int n : tables)
        writeTable(dir.file(QStringLiteral("Data/%1-%2.dbf").arg(ic).arg(n)), store::schemas::sheetFields(n), {});
}

void ProgramFixture::makeDatabaseWithOneEstablishment()
{
    // Table 2 is left out of the list because it is written next, with its one record.
    makeDatabase(QStringLiteral("0000000123"), {1, 3, 4, 5, 6, 7, 8});
    writeSheet(dir.file(QStringLiteral("Data/0000000123-2.dbf")), 2,
               {{{"IC", "0000000123"}, {"IDF", "123456781"}, {"Nazev", "Teplárna Jih"}}});
}

void ProgramFixture::useSampleDatabase()
{
    const QString ic = QStringLiteral("0012345678");
    TestDir::writeBytes(dir.file(QStringLiteral("VELTCfg.txt")), ic.toLatin1() + "\r\n");
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("%1-%2.dbf").arg(ic).arg(n);
        const QString target = dir.file(QStringLiteral("Data/") + name);
        // QFile::copy() refuses to overwrite, so an earlier table of the same name has to go
        // first.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_PROGRAM_DIR "/examples/") + name, target)) << name.toStdString();
        // The copy takes over the source's permissions, which may be read-only.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

void ProgramFixture::startProgram()
{
    main = std::make_unique<app::TFormMain>();
    main->createWindows();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
}

QStringList ProgramFixture::visiblePanels() const
{
    QStringList names;
    for (ui::MenuPanel *p : main->findChildren<ui::MenuPanel *>()) {
        // Visibility is asked relative to the main window, so a panel counts even while that
        // window itself is hidden.
        if (p->isVisibleTo(main.get()))
            names.append(p->objectName());
    }
    // Sorted, so that comparisons do not depend on the order of the child widgets.
    names.sort();
    return names;
}

void focusTo(QWidget *widget)
{
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Characters beyond ASCII have no key code here, so they go as an unknown key carrying the
        // text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

#include "Program.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void prepareApplication(QApplication &application)
{
    // No display name: on X11 Qt would append it to every window's title, and the titles are
    // the captions alone.
    QApplication::setApplicationName(QStringLiteral("VELT 2006"));
    // The menu entry and the icon of an installed program belong to its windows. The icon is
    // taken from the installed files themselves: a search of the icon themes costs the start
    // more than a window.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELT_APP_ID));
    const QString icons = QApplication::applicationDirPath()
                          + QStringLiteral("/../share/icons/hicolor/%1x%1/apps/" VELT_APP_ID ".png");
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        if (QFileInfo::exists(icons.arg(size)))
            icon.addFile(icons.arg(size), QSize(size, size));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    // Numbers and dates in Qt's own controls and dialogs follow the Czech conventions too.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace app

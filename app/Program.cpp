#include "Program.h"

#include <QApplication>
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
    // The menu entry and the icon of an installed program belong to its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELT_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VELT_APP_ID)));
    // Numbers and dates in Qt's own controls and dialogs follow the Czech conventions too.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace app

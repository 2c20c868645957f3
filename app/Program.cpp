#include "Program.h"

#include "ui/Accessibility.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void prepareApplication(QApplication &application)
{
    // No display name: on X11 Qt would append it to every window's title, and the titles are
    // the captions alone.
    QApplication::setApplicationName(QStringLiteral("VELT 2006"));
    // Numbers and dates in Qt's own controls and dialogs follow the Czech conventions too.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    ui::installAccessibility();
}

} // namespace app

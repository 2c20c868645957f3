/*
 * Asks for a path, completes it and hands the lines to writeTextFile, showing its error text if
 * that fails.
 */
#include "SaveListing.h"

#include "Summary.h"

#include "ui/Dialogs.h"

#include <QFileInfo>

namespace summary {

void SaveListing(QWidget *parent, const QString &proposed, const QStringList &lines)
{
    QString path = ui::Dialogs::saveFile(parent, QStringLiteral("Uložit do TXT"), proposed,
                                         QStringLiteral("Textové soubory (*.txt)"));
    // Without a path nothing is written and no message appears.
    if (path.isEmpty())
        return;
    // Any suffix counts: "sums" becomes "sums.txt", while "sums.2" stays as typed.
    if (QFileInfo(path).suffix().isEmpty()) // the default extension
        path += QStringLiteral(".txt");
    QString error;
    if (!writeTextFile(path, lines, &error))
        ui::Dialogs::error(parent, error);
}

} // namespace summary

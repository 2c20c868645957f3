#pragma once

#include <QStringList>

class QWidget;

namespace summary {

// "Uložit do TXT" of the windows that list results: the save dialog of text files proposing the
// name, ".txt" added to a name given without an extension, and the lines written in Windows-1250
// with CR LF (writeTextFile); a file that cannot be written is said.
void SaveListing(QWidget *parent, const QString &proposed, const QStringList &lines);

} // namespace summary

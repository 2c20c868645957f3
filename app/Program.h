#pragma once

class QApplication;

namespace app {

// What every start of the program does before the main window: the application's title, the
// Czech conventions and Qt's own dialogs in Czech.
void prepareApplication(QApplication &application);

} // namespace app

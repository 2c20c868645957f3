// The main window's database transfers: backup, load and export.

#include "TFormMain.h"

namespace app {

void TFormMain::PanelZalohovatDBClick() {}
void TFormMain::PanelObnovitDBClick() {}
void TFormMain::PanelExportClick() {}

} // namespace app

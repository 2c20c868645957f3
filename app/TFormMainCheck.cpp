// The main window's "Kontrola údajů": the check of the database (summary/DataCheck, no window)
// shown in its window, the sheets it opens on a finding, and the check the export runs first.

#include "TFormMain.h"

#include "sheets/TFormMereni.h"
#include "sheets/TFormOdlucovac.h"
#include "sheets/TFormPaliva.h"
#include "sheets/TFormProvozovatel.h"
#include "sheets/TFormProvozovna.h"
#include "sheets/TFormSurVyrTep.h"
#include "sheets/TFormVyduchEmise.h"
#include "sheets/TFormZarizeni.h"
#include "store/Clock.h"
#include "store/Czech.h"
#include "store/Paths.h"
#include "summary/DataCheck.h"
#include "summary/TFormKontrola.h"
#include "ui/Dialogs.h"
#include "ui/Landing.h"
#include "ui/TFormProgres.h"

namespace app {

summary::CheckResult TFormMain::checkData()
{
    return summary::CheckData(m_db, m_codeLists);
}

void TFormMain::PanelKontrolaClick()
{
    showFindings(checkData());
}

void TFormMain::showFindings(const summary::CheckResult &result)
{
    if (!result.failure.isEmpty()) {
        ui::Dialogs::error(this, QStringLiteral("Kontrolu údajů nelze provést: %1").arg(result.failure));
        return;
    }
    if (!FormKontrola) {
        FormKontrola = new summary::TFormKontrola(FormProgres, this);
        FormKontrola->check = [this] { return checkData(); };
        FormKontrola->openFinding = [this](const summary::Finding &f) { OpenSheetAt(f.table, f.row, f.field); };
    }
    FormKontrola->ic = CurrentIC();
    FormKontrola->listingFolder = store::paths::directoryOf(m_db.table(1).filePath());
    FormKontrola->setFindings(result, store::Clock::now());
    ui::Dialogs::exec(FormKontrola);
}

void TFormMain::OpenSheetAt(int table, int row, const QString &field)
{
    QDialog *const screens[] = {FormProvozovatel, FormProvozovna, FormZarizeni, FormPaliva,
                                FormSurVyrTep,    FormOdlucovac,  FormVyduchEmise, FormMereni};
    if (table < 1 || table > 8 || !screens[table - 1])
        return;
    // The landing ends with the showing: a sheet whose code lists cannot be opened never lands.
    const auto landing = ui::landOnShow(screens[table - 1], &m_db.table(table), row, field);
    openSheet(table, screens[table - 1]);
}

bool TFormMain::exportAfterCheck()
{
    const summary::CheckResult result = checkData();
    if (!result.failure.isEmpty()) {
        // The check is advice: a code list it cannot read does not stop the export.
        ui::Dialogs::error(this, QStringLiteral("Kontrolu údajů nelze provést: %1").arg(result.failure));
        return true;
    }
    if (result.errors == 0)
        return true;
    const QString question =
        QStringLiteral("Kontrola údajů našla %1, %2 by úřad mohl namítnout. Exportovat databázi přesto?\n\n"
                       "Ne: zobrazí se, co kontrola našla.")
            .arg(store::czech::counted(result.errors, QStringLiteral("chybu"), QStringLiteral("chyby"),
                                       QStringLiteral("chyb")),
                 store::czech::plural(result.errors, QStringLiteral("kterou"), QStringLiteral("které"),
                                      QStringLiteral("které")));
    if (ui::Dialogs::message(this, question, ui::MsgIcon::Confirmation, ui::MsgButtons::YesNoDefaultNo)
        == ui::MsgResult::Yes)
        return true;
    showFindings(result);
    return false;
}

} // namespace app

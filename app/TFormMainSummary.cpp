// The main window's summaries: the emission sums and the operator structure. Both are built
// without a window by summary/ into a work table that lives while their window is shown.

#include "TFormMain.h"

#include "summary/EmissionSums.h"
#include "summary/Structure.h"
#include "summary/TFormStruk.h"
#include "summary/TFormSumace.h"
#include "ui/Dialogs.h"
#include "ui/TFormProgres.h"

namespace app {

void TFormMain::Label26Click()
{
    const QString error = summary::ComputeSums(m_db, *m_codeLists.table("TFormVyduchEmise", "DbfCisV1"),
                                               *FormSumace->Dbf1, FormProgres);
    if (!error.isEmpty()) {
        ui::Dialogs::error(this, error);
        return;
    }
    ui::Dialogs::exec(FormSumace);
    summary::RemoveSums(*FormSumace->Dbf1);
}

void TFormMain::Label9Click()
{
    QList<summary::StructureLine> lines;
    const QString error = summary::BuildStructure(m_db, *m_codeLists.table("TFormVyduchEmise", "DbfCisV1"),
                                                  *m_codeLists.table("TFormPaliva", "DbfCisO"), *FormStruk->Dbf1,
                                                  &lines);
    if (!error.isEmpty()) {
        ui::Dialogs::error(this, error);
        return;
    }
    FormStruk->setLines(std::move(lines));
    ui::Dialogs::exec(FormStruk);
    summary::RemoveStructure(*FormStruk->Dbf1);
}

} // namespace app

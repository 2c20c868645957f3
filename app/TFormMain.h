#pragma once

#include "store/CodeLists.h"
#include "store/Database.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QDialog;

namespace store {
class Progress;
}

namespace ui {
class TFormProgres;
class TFormVyberCis;
}

namespace sheets {
class TFormMereni;
class TFormProvozovatel;
class TFormOdlucovac;
class TFormProvozovna;
class TFormPaliva;
class TFormSurVyrTep;
class TFormVyberNad;
class TFormVyduchEmise;
class TFormZarizeni;
}

namespace print {
class TFormTisk;
}

namespace summary {
struct CheckResult;
class TFormKontrola;
class TFormStruk;
class TFormSumace;
}

namespace app {

class MenuPanel;
class TFormParamPrevodu;
class TFormVlozIC;

// The main window: the menu of the sheets and operations, the current operator database and
// the program's windows, which are created once at start (createWindows) and live until the
// program ends.
class TFormMain : public QWidget
{
    Q_OBJECT

public:
    TFormMain();
    ~TFormMain() override;

    // Creates the other windows in the start-up order behind the progress window.
    // The progress window "Připravuji program VELT 2008 ..." is shown only once creating the
    // windows has taken this long (like QProgressDialog's minimum duration).
    void createWindows(int showProgressAfterMs = 300);

    store::Database &database() { return m_db; }
    store::CodeLists &codeLists() { return m_codeLists; }
    QString CurrentIC() const { return m_db.currentIC(); }

    // The operations on the set of sheet tables.
    void OpenDatabase();
    void CloseTables();
    void DeleteDatabase();
    void UpdateMenu();

    // The menu's handlers.
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void Label8Click();
    void LabelTiskClick();
    void Label26Click();
    void Label9Click();
    void PanelZalohovatDBClick();
    void PanelObnovitDBClick();
    void PanelExportClick();
    // "KONTROLA ÚDAJŮ": the check of the database in its window; a finding opens its sheet on its
    // record and field (OpenSheetAt) as the menu opens sheets.
    void PanelKontrolaClick();
    void OpenSheetAt(int table, int row, const QString &field);
    // The transfers' steps: fill the current database from the source set base + "-1.dbf" ...
    // "-8.dbf", and copy the files of the data directory into a backup folder.
    void LoadDatabase(const QString &base);
    void CopyDatabaseFiles(const QString &source, const QString &target);
    // With the menu entry PanelNovaDB as sender it asks and confirms; with any other sender (the
    // load) it replaces the current database by an empty one for the current number.
    void PanelNovaDBClick(QObject *sender);

    MenuPanel *panel(const QString &name) const;

    // The windows created at start; nullptr for those this build does not have.
    ui::TFormProgres *FormProgres = nullptr;
    ui::TFormVyberCis *FormVyberCis = nullptr;
    TFormVlozIC *FormVlozIC = nullptr;
    TFormParamPrevodu *FormParamPrevodu = nullptr;
    sheets::TFormProvozovatel *FormProvozovatel = nullptr;
    sheets::TFormProvozovna *FormProvozovna = nullptr;
    sheets::TFormVyberNad *FormVyberNad = nullptr;
    sheets::TFormPaliva *FormPaliva = nullptr;
    sheets::TFormZarizeni *FormZarizeni = nullptr;
    print::TFormTisk *FormTisk = nullptr;
    sheets::TFormVyduchEmise *FormVyduchEmise = nullptr;
    sheets::TFormMereni *FormMereni = nullptr;
    sheets::TFormSurVyrTep *FormSurVyrTep = nullptr;
    sheets::TFormOdlucovac *FormOdlucovac = nullptr;
    summary::TFormSumace *FormSumace = nullptr;
    summary::TFormStruk *FormStruk = nullptr;
    summary::TFormKontrola *FormKontrola = nullptr; // made when first needed

    MenuPanel *PanelTab[9] = {}; // 1 ... 8
    MenuPanel *PanelTisk, *Panel1, *Panel2, *PanelZalohovatDB, *PanelObnovitDB, *PanelExport, *PanelNovaDB,
        *PanelKontrola;

protected:
    void FormShow();
    void FormClose();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The menu's way of opening a sheet screen: with the code lists the registry gives the
    // screen's class (store::CodeLists), which are closed again after it.
    void openSheet(int sheet, QDialog *screen);
    QString askOperatorNumber();
    // The check before the export: true when it found no error or the user exports anyway.
    bool exportAfterCheck();
    summary::CheckResult checkData();
    void showFindings(const summary::CheckResult &result);

    store::Database m_db;
    store::CodeLists m_codeLists;
    bool m_shown = false;
    bool m_noDatabase = false;
};

} // namespace app

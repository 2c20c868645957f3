// The main window's database transfers: backup, load and export. The work itself is done by
// transfer/ without a window; this side asks for the folder, the file and the options, shows the
// progress window and answers the transfers' questions with message boxes.

#include "TFormMain.h"

#include "MenuPanel.h"
#include "TFormParamPrevodu.h"

#include "store/Paths.h"
#include "transfer/Backup.h"
#include "transfer/Export.h"
#include "transfer/Load.h"
#include "transfer/Questions.h"
#include "ui/Dialogs.h"
#include "ui/TFormProgres.h"

#include <QCheckBox>

namespace app {

namespace {

// The transfers' questions as message boxes over the main window.
class DialogQuestions final : public transfer::Questions
{
public:
    explicit DialogQuestions(QWidget *parent) : m_parent(parent) {}

    void information(const QString &text) override
    {
        ui::Dialogs::message(m_parent, text, ui::MsgIcon::Information, ui::MsgButtons::Ok);
    }
    void error(const QString &text) override
    {
        ui::Dialogs::message(m_parent, text, ui::MsgIcon::Error, ui::MsgButtons::Ok);
    }
    bool warningOkCancel(const QString &text) override
    {
        return ui::Dialogs::message(m_parent, text, ui::MsgIcon::Warning, ui::MsgButtons::OkCancel)
               == ui::MsgResult::Ok;
    }
    bool confirmYesNo(const QString &text) override
    {
        return ui::Dialogs::message(m_parent, text, ui::MsgIcon::Confirmation, ui::MsgButtons::YesNo)
               == ui::MsgResult::Yes;
    }

private:
    QWidget *m_parent;
};

} // namespace

void TFormMain::PanelZalohovatDBClick()
{
    const QString folder = ui::Dialogs::chooseFolder(this, QStringLiteral("Vyber adresář pro zálohu databáze"),
                                                     store::paths::programDir());
    if (folder.isEmpty())
        return;
    CloseTables();
    CopyDatabaseFiles(store::paths::directoryOf(m_db.table(1).fileName()), folder);
    OpenDatabase();
}

void TFormMain::CopyDatabaseFiles(const QString &source, const QString &target)
{
    DialogQuestions questions(this);
    transfer::CopyDatabaseFiles(source, target, *FormProgres, questions);
}

void TFormMain::PanelObnovitDBClick()
{
    const QString chosen = ui::Dialogs::openFile(this, QStringLiteral("Vyberte soubor z databáze k načtení"),
                                                 store::paths::programDir());
    if (chosen.isEmpty())
        return;
    CloseTables();
    LoadDatabase(transfer::SourceSet::baseOf(chosen));
    OpenDatabase();
}

void TFormMain::LoadDatabase(const QString &base)
{
    // The whole set is read before the current database is deleted: a set that cannot be read,
    // or that is the current database itself, leaves the current database as it was.
    transfer::SourceSet set;
    QString error;
    if (!set.read(base, m_db, &error)) {
        ui::Dialogs::error(this, error);
        return;
    }
    // Headers that disagree with their files are said before the load, which reads the files.
    if (!set.warnings().isEmpty())
        ui::Dialogs::message(this, set.warnings().join(QStringLiteral("\n\n")), ui::MsgIcon::Warning);
    if (ui::Dialogs::exec(FormParamPrevodu) != QDialog::Accepted)
        return;
    transfer::LoadOptions options;
    options.from2002 = FormParamPrevodu->CheckBox1->isChecked();
    options.withoutVariable = FormParamPrevodu->itemIndex() == 0;

    FormProgres->setCaption(QStringLiteral("Probíhá načtení databáze..."));
    FormProgres->setPosition(0);
    FormProgres->show();
    // The new database is built beside the current one and replaces it only when complete.
    DialogQuestions questions(this);
    const bool loaded = transfer::transferSourceSet(m_db, set, options, *FormProgres, questions, &error);
    FormProgres->close();
    if (!loaded)
        ui::Dialogs::error(this, error);
}

void TFormMain::PanelExportClick()
{
    if (!exportAfterCheck())
        return;
    const QString folder = ui::Dialogs::chooseFolder(this, QStringLiteral("Vyber adresář pro export"),
                                                     store::paths::programDir());
    if (folder.isEmpty())
        return;
    DialogQuestions questions(this);
    transfer::ExportDatabase(m_db, folder, *FormProgres, questions);
}

} // namespace app

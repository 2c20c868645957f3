// Every legend a printed sheet gives for a coded field against the code list that the screens
// offer for that field: the same codes, each with the legend's text. The legends are read from
// the report declarations and the lists from the drop-downs of the built screens, so that a list
// and the printed sheet cannot part again.

#include "support/ProgramFixture.h"

#include "print/TFormTisk.h"
#include "store/DbfTable.h"
#include "ui/DBComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/SheetFrame.h"
#include "ui/SlotPager.h"

#include <QMap>
#include <QSet>

namespace {

using print::Legend;

const QString kIC = QStringLiteral("0000000123");

// The codes of a code list file with their texts; group headings are no codes.
QMap<QString, QString> listEntries(const QString &file)
{
    store::DbfTable list;
    list.setFileName(file);
    list.setReadOnly(true);
    QMap<QString, QString> entries;
    EXPECT_TRUE(list.open()) << file.toStdString();
    for (list.first(); list.isOpen() && !list.eof(); list.next()) {
        const QString code = list.value(u"KOD");
        EXPECT_FALSE(entries.contains(code)) << file.toStdString() << ": " << code.toStdString() << " twice";
        if (!code.isEmpty())
            entries.insert(code, list.value(u"TEXT"));
    }
    return entries;
}

QString describe(const Legend &legend)
{
    return legend.text(QStringLiteral(" "), QStringLiteral(" | "));
}

bool sameLegend(const Legend &a, const Legend &b)
{
    return describe(a) == describe(b);
}

class Legends : public ProgramFixture
{
};

} // namespace

TEST_F(Legends, EveryPrintedLegendIsTheCodeListOfItsField)
{
    makeDatabase(kIC, {1, 2, 3, 5, 6, 7, 8});
    // The unit of consumption takes its list from the fuel kind: a solid fuel and a gas.
    writeSheet(dir.file(QStringLiteral("Data/%1-4.dbf").arg(kIC)), 4,
               {{{"IC", kIC}, {"TypZar", "1"}, {"DruhPal", "103"}}, {{"IC", kIC}, {"TypZar", "1"}, {"DruhPal", "301"}}});
    startProgram();
    for (ui::SheetFrame *screen : main->findChildren<ui::SheetFrame *>())
        screen->ensureBuilt();

    // What the drop-downs offer for each field: the lists of the lookups as each drops down over
    // every record, and the items of the fixed drop-downs; the slots of a record are shown one
    // after another.
    using Binding = QPair<const store::DbfTable *, QString>;
    QHash<Binding, QSet<QString>> listsOf;
    QHash<Binding, QSet<QString>> itemsOf;
    const auto collect = [&] {
        for (ui::DBLookupComboBox *box : main->findChildren<ui::DBLookupComboBox *>()) {
            store::DbfTable *table = box->table();
            if (!table)
                continue;
            QSet<QString> &files = listsOf[{table, box->field()}];
            files.insert(box->listTable()->fileName());
            for (table->first(); !table->eof(); table->next()) {
                emit box->dropDown();
                files.insert(box->listTable()->fileName());
            }
        }
        for (ui::DBComboBox *box : main->findChildren<ui::DBComboBox *>()) {
            QSet<QString> &items = itemsOf[{box->table(), box->field()}];
            for (int i = 0; i < box->count(); ++i)
                items.insert(box->itemText(i));
        }
    };
    collect();
    for (ui::SlotPager *pager : main->findChildren<ui::SlotPager *>()) {
        for (int n = 2; n <= pager->count(); ++n) {
            pager->select(n);
            collect();
        }
        pager->restart();
    }

    const print::TFormTisk *menu = main->FormTisk;
    const QList<const print::Report *> reports = {menu->ListA.get(), menu->ListB1.get(), menu->ListB2.get(),
                                                  menu->ListC1.get(), menu->ListC2.get(), menu->ListD.get(),
                                                  menu->ListE.get(), menu->ListF.get(), menu->ListG.get()};
    QSet<QString> compared; // the fields whose legends were compared
    for (const print::Report *report : reports) {
        const QList<print::FieldLegend> legends = report->legends();
        for (const print::FieldLegend &printed : legends) {
            SCOPED_TRACE(report->title().toStdString() + ": " + describe(printed.legend).toStdString());
            if (printed.fields.isEmpty()) {
                // A second set of boxes that stays empty repeats a legend of the sheet.
                EXPECT_TRUE(std::any_of(legends.begin(), legends.end(), [&](const print::FieldLegend &other) {
                    return !other.fields.isEmpty() && sameLegend(other.legend, printed.legend);
                }));
                continue;
            }
            QSet<QString> legendCodes;
            for (const Legend::Entry &e : printed.legend.entries)
                legendCodes.insert(e.code);

            QSet<QString> files;
            bool found = false;
            for (const QString &field : printed.fields) {
                const Binding binding {&report->source(), field};
                if (listsOf.contains(binding)) {
                    found = true;
                    files.unite(listsOf.value(binding));
                }
                if (itemsOf.contains(binding)) {
                    // A drop-down of fixed items offers the legend's codes alone.
                    found = true;
                    EXPECT_EQ(itemsOf.value(binding), legendCodes) << field.toStdString();
                    compared.insert(field);
                }
            }
            ASSERT_TRUE(found) << "no drop-down offers " << printed.fields.join(u' ').toStdString();
            if (files.isEmpty())
                continue;

            // The lists together hold exactly the legend's codes, each once, with its text.
            QMap<QString, QString> offered;
            for (const QString &file : std::as_const(files)) {
                const QMap<QString, QString> entries = listEntries(file);
                for (auto it = entries.begin(); it != entries.end(); ++it) {
                    EXPECT_FALSE(offered.contains(it.key())) << it.key().toStdString() << " in two lists";
                    offered.insert(it.key(), it.value());
                }
            }
            EXPECT_EQ(QSet<QString>(offered.keyBegin(), offered.keyEnd()), legendCodes)
                << QStringList(files.begin(), files.end()).join(u' ').toStdString();
            for (const Legend::Entry &e : printed.legend.entries)
                EXPECT_EQ(offered.value(e.code).simplified(), e.meaning.simplified()) << "code " << e.code.toStdString();
            compared.unite(QSet<QString>(printed.fields.begin(), printed.fields.end()));
        }
    }
    // Rows 17, 18, 19 (A), 37a (B1), 54 (C1, C2), 73 (E), 76 and 81 (F) were compared.
    for (const char *field : {"SklPar4", "Skladba1", "Stav", "PSELCP", "MJ", "MJObjPrut", "MJSv", "MJ1", "MJ15"})
        EXPECT_TRUE(compared.contains(QLatin1String(field))) << field;
}

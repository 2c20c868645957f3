#pragma once

#include "support/ProgramFixture.h"

#include "store/CodeLists.h"

#include "sheets/TFormVyberNad.h"
#include "ui/SheetFrame.h"
#include "ui/SortGrid.h"

// The program over one establishment (123456781) with three devices of two sources (001 with
// devices 001 and 002, 101 with device 105) and a device of another establishment, for the
// screens of sheets F and G, whose table -n holds the records given.
class PollutantFixture : public ProgramFixture
{
protected:
    void start(int sheet, const QList<FieldValues> &records)
    {
        QList<int> empty;
        for (const int n : {1, 4, 5, 6, 7, 8}) {
            if (n != sheet)
                empty.append(n);
        }
        makeDatabase(QStringLiteral("0000000123"), {});
        for (const int n : empty)
            writeSheet(dir.file(QStringLiteral("Data/0000000123-%1.dbf").arg(n)), n, {});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-2.dbf")), 2,
                   {{{"IC", "0000000123"}, {"IDF", "123456781"}, {"Nazev", "Teplárna Jih"}}});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-3.dbf")), 3,
                   {{{"IdfProv", "123456781"}, {"TypZar", "1"}, {"CisZar29", "001"}, {"CisZar32", "001"}},
                    {{"IdfProv", "123456781"}, {"TypZar", "1"}, {"CisZar29", "002"}, {"CisZar32", "001"}},
                    {{"IdfProv", "123456781"}, {"TypZar", "2"}, {"CisZar29", "105"}, {"CisZar32", "101"}},
                    {{"IdfProv", "999999991"}, {"TypZar", "2"}, {"CisZar29", "107"}, {"CisZar32", "102"}}});
        writeSheet(dir.file(QStringLiteral("Data/0000000123-%1.dbf").arg(sheet)), sheet, records);
        startProgram();
    }

    QStringList texts() const { return dialogs.messageTexts(); }
    void forget()
    {
        dialogs.messages.clear();
        dialogs.beeps = 0;
    }
    // A new record of the establishment, in editing.
    static void newRecord(ui::SheetFrame *s)
    {
        gui::click(s, ui::DBNavigator::Insert);
        gui::choose(s->establishmentRow().lookup, QStringLiteral("123456781"));
    }

    // The source picker as it was shown: its caption, its place from the screen's top left and its
    // size, and its rows ("29./32."); it chooses the source 101.
    struct SourcePicker
    {
        QString caption;
        QRect placed;
        QStringList listed;
    };
    std::function<int(QDialog *)> choosesSource101(ui::SheetFrame *screen, SourcePicker &seen)
    {
        const std::function<int(QDialog *)> choose = gui::choosesDevice(QStringLiteral("101"), 3);
        return [screen, &seen, choose](QDialog *d) {
            auto *p = static_cast<sheets::TFormVyberNad *>(d);
            seen.caption = p->windowTitle();
            seen.placed = QRect(p->frameGeometry().topLeft() - screen->frameGeometry().topLeft(), p->size());
            for (int r = 1; r < p->SortGrid1->gridRowCount(); ++r)
                seen.listed.append(p->SortGrid1->cell(0, r) + u'/' + p->SortGrid1->cell(3, r));
            return choose(d);
        };
    }

    // Four records sorted by "Seřadit" on the screen of the sheet, whose third key is key3: the
    // table's order afterwards, "IdfProv CisZar32 key3" each.
    template <typename Screen>
    QStringList sortedBy(int sheet, const QString &key3)
    {
        const auto rec = [&](const char *idf, const char *source, const char *n) {
            return FieldValues{{QStringLiteral("IdfProv"), QString::fromLatin1(idf)},
                               {QStringLiteral("CisZar32"), QString::fromLatin1(source)}, {key3, QString::fromLatin1(n)}};
        };
        main.reset();
        start(sheet, {rec("123456781", "002", "10"), rec("123456781", "002", "9"), rec("100000001", "005", "1"),
                      rec("123456781", "001", "5")});
        openScreen<Screen>(sheet, [](Screen *s) { gui::click(s->sortButton()); });
        store::DbfTable &t = main->database().table(sheet);
        QStringList order;
        for (t.first(); !t.eof(); t.next())
            order.append(t.value(u"IdfProv") + u' ' + t.value(u"CisZar32") + u' ' + t.value(key3));
        return order;
    }

    // The code lists of the screen's class open while the menu shows it, by file name; the test
    // fails when one stays open after.
    template <typename Screen>
    QStringList codeListsOpenWhileShown(int sheet, const QString &className)
    {
        QStringList open;
        const QList<store::DbfTable *> lists = main->codeLists().tablesOf(className);
        openScreen<Screen>(sheet, [&](Screen *) {
            for (store::DbfTable *list : lists) {
                if (list->isOpen())
                    open.append(list->fileName().section(u'\\', -1));
            }
        });
        for (store::DbfTable *list : lists)
            EXPECT_FALSE(list->isOpen()) << list->fileName().toStdString();
        return open;
    }
};

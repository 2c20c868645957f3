// What a screen reader finds: every control that takes input is in the accessibility tree and
// named by its caption, drop-downs too (not by the value they show); names repeat only within a
// row; the menus' panels are buttons that a press opens.

#include "support/ProgramFixture.h"

#include "print/TFormTisk.h"
#include "ui/Accessibility.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FormRows.h"
#include "ui/MenuPanel.h"
#include "ui/SheetFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

QAccessibleInterface *accessible(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QString nameOf(QWidget *w)
{
    return accessible(w)->text(QAccessible::Name);
}

std::string described(const QWidget *w)
{
    return (w->metaObject()->className() + QStringLiteral(" ") + w->objectName()).toStdString();
}

// The controls of the window that take input and that the user sees.
QList<QWidget *> inputControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window)
            || (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton *>(w))
            || qobject_cast<QAbstractSpinBox *>(w->parentWidget())) // the spin box's own edit
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w))
            controls.append(w);
    }
    return controls;
}

// What the window's accessibility tree holds, walked down from the window as a reader walks it.
QSet<QObject *> inTree(QWidget *window)
{
    QSet<QObject *> seen;
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *iface, int depth) {
        if (!iface || depth > 40 || seen.contains(iface->object()))
            return;
        seen.insert(iface->object());
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (child && qobject_cast<QComboBox *>(iface->object())) { // our drop-downs' children
                EXPECT_EQ(iface->indexOfChild(child), i) << described(qobject_cast<QWidget *>(iface->object()));
            }
            walk(child, depth + 1);
        }
    };
    walk(accessible(window), 0);
    return seen;
}

// The caption's row a control stands in, by the caption label.
QHash<QWidget *, QLabel *> rowsOf(QWidget *window)
{
    QHash<QWidget *, QLabel *> rows;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        for (QWidget *w : ui::FormRows::rowControls(label))
            rows.insert(w, label);
    }
    return rows;
}

// Named by its caption, or (a second control of the row: "/" and the house number's second part)
// by the part of the caption it stands for.
bool namedBy(const QString &name, const QString &caption)
{
    return name.startsWith(caption) || name.endsWith(u' ' + caption) || caption.contains(name, Qt::CaseInsensitive);
}

// Everything a reader needs of a window in the layout it shows now.
void expectNamedByCaptions(QWidget *window)
{
    SCOPED_TRACE(window->windowTitle().toStdString());
    const QSet<QObject *> tree = inTree(window);
    const QList<QWidget *> controls = inputControls(window);
    ASSERT_FALSE(controls.isEmpty());
    for (QWidget *w : controls) {
        EXPECT_TRUE(tree.contains(w)) << described(w) << " is not in the accessibility tree";
        const QString name = nameOf(w);
        EXPECT_FALSE(name.isEmpty()) << described(w);
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            EXPECT_EQ(name, box->accessibleName()) << described(w);
            EXPECT_EQ(accessible(w)->text(QAccessible::Value), box->currentText()) << described(w);
        }
    }
    // A caption names its row's controls: the one it is the buddy of and those after it.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->buddy() || !label->isVisibleTo(window) || !controls.contains(label->buddy()))
            continue;
        const QString caption = ui::FormRows::controlName(label->text());
        EXPECT_TRUE(namedBy(nameOf(label->buddy()), caption)) << described(label->buddy()) << " named "
                                                               << nameOf(label->buddy()).toStdString() << ", caption "
                                                               << caption.toStdString();
        for (QWidget *w : ui::FormRows::rowControls(label)) {
            if (controls.contains(w)) {
                EXPECT_TRUE(namedBy(nameOf(w), caption)) << described(w) << " named " << nameOf(w).toStdString()
                                                         << ", caption " << caption.toStdString();
            }
        }
    }
    // A name that repeats belongs to one row (a code, its drop-down and its "...").
    const QHash<QWidget *, QLabel *> rows = rowsOf(window);
    QHash<QString, QWidget *> firstNamed;
    for (QWidget *w : controls) {
        const QString name = nameOf(w);
        QWidget *first = firstNamed.value(name);
        if (!first) {
            firstNamed.insert(name, w);
            continue;
        }
        EXPECT_TRUE(rows.value(w) && rows.value(w) == rows.value(first))
            << "\"" << name.toStdString() << "\" names " << described(first) << " and " << described(w);
    }
}

class AccessibleNames : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        useSampleDatabase();
        startProgram();
    }
    // Runs the steps in every layout the sheet's records give it (B1 and B2, C1 and C2).
    static void inEveryLayout(ui::SheetFrame *s, const std::function<void()> &steps)
    {
        QSet<QString> seen;
        for (int row = 0; row < s->listGrid()->model()->rowCount(); ++row) {
            s->listGrid()->selectRow(row);
            QCoreApplication::processEvents();
            if (!seen.contains(s->windowTitle())) {
                seen.insert(s->windowTitle());
                steps();
            }
        }
    }
};

TEST_F(AccessibleNames, EveryInputControlOfEveryScreenIsInTheTreeAndNamedByItsCaption)
{
    openScreen<QDialog>(1, [](QDialog *s) { expectNamedByCaptions(s); });
    for (int tab = 2; tab <= 8; ++tab) {
        SCOPED_TRACE(tab);
        openScreen<ui::SheetFrame>(tab, [](ui::SheetFrame *s) { inEveryLayout(s, [s] { expectNamedByCaptions(s); }); });
    }
    dialogs.screens.prepend([](QDialog *d) {
        expectNamedByCaptions(d);
        return int(QDialog::Rejected);
    });
    main->LabelTiskClick();
    for (void (app::TFormMain::*open)() : {&app::TFormMain::Label26Click, &app::TFormMain::Label9Click}) {
        dialogs.screens.prepend([](QDialog *d) {
            expectNamedByCaptions(d);
            return int(QDialog::Rejected);
        });
        (main.get()->*open)();
    }
    EXPECT_EQ(dialogs.executed, (QStringList{QStringLiteral("FormTisk"), QStringLiteral("FormSumace"), QStringLiteral("FormStruk")}));
}

// Rows of one caption in different frames, or twice in one: each name says which it is.
TEST_F(AccessibleNames, LikeCaptionsAreToldApart)
{
    const struct
    {
        int tab;
        const char *field;
        const char *name;
        const char *typZar; // the layout, where the sheet has two
    } cases[] = {
        {4, "Vyhrev01", "56. Výhřevnost (kJ/kg, kJ/m3), Měsíční údaje", "1"},
        {4, "Vyhrev", "56. Výhřevnost (kJ/kg, kJ/m3), Roční údaje", "1"},
        {4, "ProvHod01", "60. Provozní hodiny v měsíci", "1"},
        {5, "KodSur2", "61. Kód suroviny, odpadu 2", nullptr},
        {5, "SpotrSur3", "63. Množství za rok 3", nullptr},
        {6, "UcPrHLat", "72. Provozní odlučivost v %, Hlavní odlučovaná látka", nullptr},
        {6, "UcProv2Lat", "72. Provozní odlučivost v %, Vedlejší odlučovaná látka 2", nullptr},
        {3, "KodMJ2", "47. Kód m.j. kapacity 2", "2"},
        {3, "KapZar1", "48. Kapacita zařízení 1", "2"},
        {3, "KodMJ2", "47. M.j. příkonu", "1"},
        {8, "KoncJed1", "88. Jednotka, Naměřená koncentrace", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        openScreen<ui::SheetFrame>(c.tab, [&](ui::SheetFrame *s) {
            if (c.typZar) {
                bool shown = false;
                for (int row = 0; row < s->listGrid()->model()->rowCount() && !shown; ++row) {
                    s->listGrid()->selectRow(row);
                    shown = s->Dbf1->value(u"TypZar") == QLatin1String(c.typZar);
                }
                ASSERT_TRUE(shown) << "no record of type " << c.typZar;
            }
            QList<QWidget *> bound;
            for (ui::DBEdit *e : s->findChildren<ui::DBEdit *>())
                if (e->field() == QLatin1String(c.field))
                    bound.append(e);
            for (ui::DBLookupComboBox *l : s->findChildren<ui::DBLookupComboBox *>())
                if (l->field() == QLatin1String(c.field))
                    bound.append(l);
            ASSERT_FALSE(bound.isEmpty());
            for (QWidget *w : bound)
                EXPECT_EQ(nameOf(w), QString::fromUtf8(c.name)) << described(w);
        });
    }
}

// The identifier of row 8 and a tree picker's "..." lie over a drop-down: the reader finds them as
// its children, each named by the row's caption, and the drop-down is named by it too.
TEST_F(AccessibleNames, ControlsLaidOverADropDownAreItsChildren)
{
    openScreen<ui::SheetFrame>(3, [](ui::SheetFrame *s) {
        const struct
        {
            const char *box, *over, *caption;
        } cases[] = {
            {"DBLookupComboBox1", "DBEdit2", "8. Ident. provozovny (ČKÚ_IČP_R)"},
            {"DBLookupComboBoxKatKatal", "BitBtn1", "33. Kategorizace dle katalogu zdrojů"},
        };
        for (const auto &c : cases) {
            auto *box = gui::control<QComboBox>(s, QString::fromLatin1(c.box));
            auto *over = gui::control<QWidget>(s, QString::fromLatin1(c.over));
            ASSERT_TRUE(box && over);
            QAccessibleInterface *iface = accessible(box);
            EXPECT_EQ(iface->role(), QAccessible::ComboBox);
            EXPECT_EQ(nameOf(box), QString::fromUtf8(c.caption));
            EXPECT_NE(nameOf(box), box->currentText());
            QAccessibleInterface *child = accessible(over);
            EXPECT_GE(iface->indexOfChild(child), 0) << c.over;
            EXPECT_EQ(child->parent()->object(), box);
            EXPECT_EQ(nameOf(over), QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(accessible(gui::control<QWidget>(s, QStringLiteral("BitBtn1")))->text(QAccessible::Description),
                  QStringLiteral("Výběr ze stromu číselníku"));
    });
}

// The main menu's panels and the print menu's are buttons named by their text as it is read, and
// a reader's press opens what a click opens.
TEST_F(AccessibleNames, MenuPanelsAreButtonsThatAPressOpens)
{
    const QList<ui::MenuPanel *> panels = main->findChildren<ui::MenuPanel *>(); // the print menu's too
    ASSERT_EQ(panels.size(), 16 + 9);
    EXPECT_EQ(main->FormTisk->findChildren<ui::MenuPanel *>().size(), 9);
    for (ui::MenuPanel *panel : panels) {
        QAccessibleInterface *iface = accessible(panel);
        EXPECT_EQ(iface->role(), QAccessible::Button) << panel->objectName().toStdString();
        EXPECT_EQ(iface->childCount(), 0);
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    EXPECT_EQ(nameOf(main->PanelTisk), QStringLiteral("Tisk"));
    EXPECT_EQ(nameOf(main->PanelTab[5]), QStringLiteral("LIST D Suroviny, výrobky"));
    EXPECT_EQ(nameOf(main->PanelKontrola), QStringLiteral("KONTROLA ÚDAJŮ"));
    EXPECT_EQ(nameOf(main->FormTisk->findChild<QWidget *>(QStringLiteral("BitBtn1"))), QStringLiteral("Zavřít"));

    accessible(main->PanelTisk)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(dialogs.executed.isEmpty()); // after the reader's call has returned
    QTRY_COMPARE(dialogs.executed, QStringList{QStringLiteral("FormTisk")});
}

TEST(SpokenText, LettersSpacedOutAreTheWordTheySpell)
{
    const struct
    {
        const char *caption, *spoken;
    } cases[] = {
        {"T I S K", "Tisk"},
        {"&Z A V Ř Í T", "Zavřít"},
        {"LIST A Provozovatel", "LIST A Provozovatel"},
        {"LIST D  \"Suroviny,výrobky\"", "LIST D \"Suroviny,výrobky\""},
        {"Tisk && náhled", "Tisk & náhled"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::spokenText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.spoken)) << c.caption;
}

} // namespace

#pragma once

#include "sheets/FuelRules.h"
#include "ui/SheetFrame.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace store {
class CodeLists;
class Progress;
}

namespace ui {
class DBEdit;
class DBLookupComboBox;
class RowsFrame;
class SlotPager;
}

namespace sheets {

class DeviceSlots;
class TFormVyberNad;

// Sheets C1 and C2: table -4, one record per fuel burnt in a source of air pollution. A
// combustion source (type "1") has its values entered month by month, one month shown at a
// time, and summed into the annual values; a technological source has its annual values typed.
// The fuel kind gives the limits of the monthly quality values; the ash and sulphur contents of
// the fuel as received are converted to contents in the dry matter. The rules act only while the
// screen is shown.
class TFormPaliva : public ui::SheetFrame
{
    Q_OBJECT

public:
    TFormPaliva(store::DbfTable *table, store::DbfTable *establishments, store::CodeLists &codeLists,
                TFormVyberNad *devicePicker, store::Progress *progress, QWidget *parent = nullptr);

    store::DbfTable *DbfCisO, *DbfCis3a, *DbfCis3b, *DbfCisSPL;

    ui::DBEdit *DBEdit2;                      // IdfProv, read-only
    ui::DBLookupComboBox *DBLookupComboBox1;  // IdfProv from the establishments
    ui::DBEdit *DBEdit43;                     // TypZar's code
    ui::DBLookupComboBox *DBLookupComboBox43; // TypZar from Cis-SPL
    DeviceSlots *GroupBoxZar;                 // row 29, captioned by the type, with "Výběr"
    ui::DBEdit *DBEdit4;                      // CisZar32
    ui::DBEdit *DBEdit27;                     // DruhPal's code
    ui::DBLookupComboBox *DBLookupComboBox2;  // DruhPal from Cis-O
    ui::DBEdit *DBEdit3;                      // MJ's code
    ui::DBLookupComboBox *DBLookupComboBox3;  // MJ from Cis-3a or Cis-3b

    ui::RowsFrame *GroupBoxMesic; // " Měsíční údaje "
    QLabel *LabelMesic;           // the name of the month shown
    // The month shown: consumption, heating value, water, ash, sulphur, dry ash, dry sulphur, hours.
    ui::DBEdit *DBEdit9, *DBEdit10, *DBEdit11, *DBEdit12_1, *DBEdit13_1, *DBEdit12, *DBEdit13, *DBEdit14;
    QPushButton *BitBtnKopie; // "Kopírovat údaje do dalšího měsíce"
    // The months paged through the monthly edits: ">" (SpeedButton1) and "<" (SpeedButton2)
    // first move the focus into the monthly consumption, so that the edit being left stores its
    // text, then show the next or previous month.
    ui::SlotPager *Pager;
    QToolButton *SpeedButton1; // ">"
    QToolButton *SpeedButton2; // "<"

    ui::RowsFrame *GroupBoxRok; // " Roční údaje "
    ui::DBEdit *DBEdit17, *DBEdit18, *DBEdit19, *DBEdit20_1, *DBEdit20, *DBEdit21_1, *DBEdit21, *DBEdit22;
    QPushButton *BitBtn1; // "Výpočet ročních údajů"

    // The month shown, 1 to 12.
    int MonthNo() const;
    // The next change of the month writes nothing back (the texts shown are another record's).
    void SkipMonthCommit();
    // The limits of the fuel kind shown.
    fuel::FuelLimits FuelLimits;

    void SelectMonth(int n);
    // The range message of a monthly quality value, with a note after it (the dry contents that
    // could not be converted); shown when either is there.
    void CheckQualityRange(ui::DBEdit *edit, fuel::Quantity q, const QString &note = {});
    // The layout of a device type: "1" combustion, anything else technological.
    void applyLayout(const QString &typZar);
    QString layoutType() const { return m_layout; }
    // The captions of the device frame.
    static const QString kCombustionDevices, kTechnologicalDevices;

    void Dbf1NewRecord() override;
    bool Dbf1BeforePost() override;
    void Dbf1AfterScroll();
    void DBEdit43Change();
    void DBEdit27Change();
    void DBLookupComboBox3DropDown();
    void DBEdit14Exit();
    void DBEdit22Exit();
    void DBEdit10Exit();
    void DBEdit11Enter();
    void DBEdit11Exit();
    void DBEdit12_1Enter();
    void DBEdit12_1Exit();
    void DBEdit13_1Enter();
    void DBEdit13_1Exit();
    void DBEdit9KeyDown();
    void DBEdit17KeyDown();
    void BitBtn1Click();
    void BitBtnKopieClick();

protected:
    void buildForm() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ui::DBEdit *> qualityEdits() const;
    bool ensureEditing();
    void writeDryContents(const fuel::DryContents &dry);
    fuel::QualityTexts qualityTexts() const;
    bool checkHours(ui::DBEdit *edit, int limit, const QString &message);

    store::DbfTable *m_establishments;
    TFormVyberNad *m_devicePicker;
    QString m_layout;
    // The texts of the water, ash and sulphur edits when they received the focus, and whether
    // each holds the focus or held it when another window took it.
    QString m_textOnEnter[3];
    struct FocusWatch
    {
        bool holding = false;
        bool heldWhenAway = false;
    };
    FocusWatch m_focusWatch[3];
};

} // namespace sheets

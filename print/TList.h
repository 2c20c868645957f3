#pragma once

#include "SheetReport.h"

namespace store {
class Database;
class DbfTable;
}

// The nine printed sheets. Each reads its sheet table through the table object the screens
// share, without moving its current record, and builds its document when it is run.
namespace print {

class Report
{
public:
    virtual ~Report() = default;
    virtual QString title() const = 0;
    virtual Document build() const = 0;
    // The sheet table the report prints, and the legends it prints for coded fields of it.
    virtual const store::DbfTable &source() const = 0;
    virtual QList<FieldLegend> legends() const = 0;
};

// The year of the operator's current record and the program's clock.
PrintContext currentContext(const store::DbfTable &operatorTable);

// A sheet B1 ... G: its declaration, built by the shared engine.
class SheetReport : public Report
{
public:
    SheetReport(const store::DbfTable &table, const store::DbfTable &operatorTable);
    QString title() const override { return layout.title; }
    Document build() const override;
    const store::DbfTable &source() const override { return m_table; }
    QList<FieldLegend> legends() const override { return layout.legends(); }
    const SheetLayout &declaration() const { return layout; }

protected:
    SheetLayout layout;

private:
    const store::DbfTable &m_table;
    const store::DbfTable &m_operator;
};

// Sheet A: one page per establishment, with the operator's data in the text slots that the
// print menu fills.
class TListA : public Report
{
public:
    explicit TListA(const store::Database &db);
    QString title() const override;
    Document build() const override;
    const store::DbfTable &source() const override { return m_table; }
    // Rows 17, 18 and 19.
    QList<FieldLegend> legends() const override;

    // The operator's data, rows 1 to 7, and the version text of the page footer.
    QString IC, Nazev, OKEC, Ulice, CisloDomu, Obec, PSC;
    QString Verze = QStringLiteral("2007");

private:
    const store::DbfTable &m_table;
    const store::DbfTable &m_operator;
};

class TListB1 : public SheetReport
{
public:
    explicit TListB1(const store::Database &db);
};

class TListB2 : public SheetReport
{
public:
    explicit TListB2(const store::Database &db);
};

class TListC1 : public SheetReport
{
public:
    explicit TListC1(const store::Database &db);
};

class TListC2 : public SheetReport
{
public:
    explicit TListC2(const store::Database &db);
};

class TListD : public SheetReport
{
public:
    explicit TListD(const store::Database &db);
};

class TListE : public SheetReport
{
public:
    explicit TListE(const store::Database &db);
};

class TListF : public SheetReport
{
public:
    explicit TListF(const store::Database &db);
};

class TListG : public SheetReport
{
public:
    explicit TListG(const store::Database &db);
};

} // namespace print

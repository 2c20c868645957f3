/*
 * Turns values given by field name into full rows in schema order and writes them as sheet tables.
 */
#include "Records.h"

#include "TestDir.h"

#include "store/Schemas.h"

#include <gtest/gtest.h>

QStringList record(const store::FieldDefs &fields, const FieldValues &values)
{
    // Starts with one empty string per field, so fields not named stay empty.
    QStringList r(fields.size());
    for (const auto &[name, value] : values) {
        int index = -1;
        for (int i = 0; i < fields.size(); ++i) {
            // Case is ignored, so "nazev" finds "Nazev".
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0) {
            // Marks the test failed but goes on, so one run reports every unknown name in the
            // record.
            ADD_FAILURE() << "no field " << name.toStdString();
            continue;
        }
        r[index] = value;
    }
    return r;
}

QStringList sheetRecord(int sheet, const FieldValues &values)
{
    return record(store::schemas::sheetFields(sheet), values);
}

QString writeSheet(const QString &path, int sheet, const QList<FieldValues> &records)
{
    QList<QStringList> rows;
    for (const FieldValues &v : records)
        rows.append(sheetRecord(sheet, v));
    return writeTable(path, store::schemas::sheetFields(sheet), rows);
}

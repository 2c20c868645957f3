#pragma once

#include "store/DbfTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Records of test tables written by field name: the values land at their fields' places in the
// schema, the other fields stay empty. A name the fields do not have fails the test.
using FieldValues = QList<std::pair<QString, QString>>;

QStringList record(const store::FieldDefs &fields, const FieldValues &values);
// A record of sheet table -n.
QStringList sheetRecord(int sheet, const FieldValues &values);
// Writes sheet table -n with these records (see writeTable); returns its path.
QString writeSheet(const QString &path, int sheet, const QList<FieldValues> &records);

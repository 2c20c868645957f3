#pragma once

#include "transfer/Questions.h"

#include "store/DbfTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One record by field name, as the tests compare them.
using Rec = QMap<QString, QString>;

// The transfers' questions answered as the test scripts them, every one recorded.
class ScriptedQuestions : public transfer::Questions
{
public:
    enum Kind { Information, Error, WarningOkCancel, ConfirmYesNo };
    struct Asked
    {
        Kind kind;
        QString text;
    };

    void information(const QString &text) override { asked.append({Information, text}); }
    void error(const QString &text) override { asked.append({Error, text}); }
    bool warningOkCancel(const QString &text) override
    {
        asked.append({WarningOkCancel, text});
        return answers.isEmpty() || answers.takeFirst();
    }
    bool confirmYesNo(const QString &text) override
    {
        asked.append({ConfirmYesNo, text});
        return answers.isEmpty() || answers.takeFirst();
    }

    QStringList texts(Kind kind) const
    {
        QStringList t;
        for (const Asked &a : asked) {
            if (a.kind == kind)
                t.append(a.text);
        }
        return t;
    }

    QList<bool> answers; // OK / Yes when true; none left: OK / Yes
    QList<Asked> asked;
};

// The live records of a table file, read with the store's own table layer.
QList<Rec> readRecords(const QString &path);
// The live records of an open table object, from its first record.
QList<Rec> readRecords(store::DbfTable &table);

// Writes a table with these fields; a record is written as deleted when it holds "*" under the
// key "*". Fields missing from a record are empty.
void writeRecords(const QString &path, const store::FieldDefs &fields, const QList<Rec> &records);

// A table in the dBase 7 layout of the older yearly versions (48-byte field descriptors with
// names of up to 32 characters), all fields character fields.
void writeDbase7(const QString &path, const store::FieldDefs &fields, const QList<Rec> &records);

// The character fields with these names and widths.
store::FieldDefs charFields(const QList<QPair<QString, int>> &fields);

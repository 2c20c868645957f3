#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <array>

// The sample operator database: read from its readable source (examples/sample), completed with
// the values the sheets compute, enlarged for the benchmarks, and written as the eight tables
// <IČ>-1.dbf ... <IČ>-8.dbf.
namespace example {

// One record: the values by field name, spelled as the table's schema spells it.
using Record = QHash<QString, QString>;

struct SampleSet
{
    QString ic; // the operator number, from the IC of table -1
    std::array<QList<Record>, 8> tables;
};

// Reads the files <n>-<name>.txt of the directory (n = 1 ... 8). A file holds records, each
// begun by a line "== title"; a line "Field | value" sets a field, "Field01-12 | v1 | ... | v12"
// the twelve monthly fields Field01 ... Field12. Blank lines and lines starting with '#' are
// skipped. A field that the table lacks, or a value wider than its field, is an error.
bool readSample(const QString &directory, SampleSet *set, QString *error);

// The values that the sheets derive, where the source leaves them out: on the fuels sheet the
// dry-matter ash and sulphur of each month, and the annual values of a combustion device's fuel
// (sums and means weighted by consumption); on the fuels and raw materials sheets the hidden
// copies CisZ29_n of the device numbers. Every record gets the operator number.
void complete(SampleSet &set);

// A set with the given number of records in each table, made by repeating the sample's records:
// the establishments get identifiers of their own and the other tables' records are spread over
// them in the groups the sample has.
SampleSet enlarge(const SampleSet &sample, int records);

// Writes the eight tables into the directory, replacing tables of those names.
bool writeSet(const SampleSet &set, const QString &directory, QString *error);

} // namespace example

#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace store {

class DbfTable;
class Progress;

// The key name that stands for no key.
inline const QString NoKey = QStringLiteral("Prd");

// Rewrites the table's file with its live records in the order of up to three keys read as
// whole numbers (compared as unsigned 32-bit numbers); key 1 is required, keys 2 and 3 may be
// NoKey. A key 1 that is not a whole number stops the sort before anything is written: the
// table is unchanged and the message is returned. Returns an empty text on success.
//
// The order is that of the exchange procedure of SortNumberKeys, also for equal keys. The
// sorted copy is written as BuffHlp.dbf beside the table and renamed over it, so one of the two
// files always holds the data. With at most one live record nothing is written.
QString SortTable(DbfTable &table, const QString &key1, const QString &key2, const QString &key3,
                  Progress *progress);

// As SortTable with up to four text keys, cut to 50 characters and compared byte by byte in
// Windows-1250 (a text that begins a longer one is the smaller).
QString SortTableText(DbfTable &table, const QString &key1, const QString &key2,
                      const QString &key3, const QString &key4, Progress *progress);

// The exchange procedure: for i from the first entry to the next-to-last and j from the last
// down to i + 1, entries i and j are exchanged when entry i is greater. The record numbers come
// out in the order of the entries.
void SortNumberKeys(QVector<quint32> &key1, QVector<quint32> &key2, QVector<quint32> &key3,
                    QVector<int> &recNos);
// The same procedure over four texts (Windows-1250 bytes) and the record-number texts.
void SortTextKeys(QVector<QByteArray> &key1, QVector<QByteArray> &key2, QVector<QByteArray> &key3,
                  QVector<QByteArray> &key4, QVector<QByteArray> &recNos);

} // namespace store

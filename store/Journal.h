#pragma once

#include <QList>
#include <QString>

#include <optional>

// A change of several files that must happen whole or not at all (a new database taking the
// place of the current one, a backup replacing the previous one) is first written down as a
// journal: the steps, each of which can be carried out again without harm. The journal is
// written whole and synced before the first step, and removed only when every step is on the
// disk, so that a run stopped at any point is finished by carrying out the journal again.
namespace store::journal {

struct Step
{
    enum Kind {
        Rename, // first → second, unless first is gone (then it was done)
        Config, // the configuration file names the operator number first
        Remove, // the file first, when it exists; passed over when it cannot be removed
    };
    Kind kind;
    QString first;  // relative to the base of the journal
    QString second;
};

struct Journal
{
    QString kind; // what the change is, for the message after a stopped run
    QString note; // a value the message names (the operator number)
    QList<Step> steps;
};

// Writes the journal whole and on the disk. False with a Czech message naming the file.
bool write(const QString &path, const Journal &journal, QString *error);
// The journal at path; nothing when there is none or it is not whole.
std::optional<Journal> read(const QString &path);

// Carries out the steps with paths relative to base (a directory, with its trailing separator).
// Every step before a configuration step is on the disk before the configuration is written,
// and all of them when this returns true. False with a Czech message for the first step that
// fails; the steps can then be carried out again.
bool carryOut(const QString &base, const QList<Step> &steps, QString *error);

// Removes the journal and makes the removal durable.
void remove(const QString &path);

} // namespace store::journal

#pragma once

#include <QString>

// The configuration file VELTCfg.txt in the program directory: one line, the current operator
// number (IČ).
namespace store::config {

struct ReadResult
{
    bool ok = false;
    QString currentIC; // the first 10 characters of the first line
    QString error;     // a Czech message when the file can be neither created nor read
};

// Reads the current operator number, creating the file with "0000000000" when it is missing.
ReadResult readCurrentIC();

// Replaces the file by one line holding the number.
bool writeCurrentIC(const QString &currentIC, QString *error = nullptr);

QString configPath();

} // namespace store::config

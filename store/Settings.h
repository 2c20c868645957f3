#pragma once

#include <QString>

// The program's built-in settings.
namespace store::settings {

// The e-mail address of the receiving department, to which the records may be sent by e-mail.
// The operator sheet writes it into its record on every new record and every save.
inline QString receivingDepartmentEmail()
{
    return QStringLiteral("provozni.evidence@krajsky-urad.example");
}

// The version mark written into the operator record, and the year a new record is for.
inline QString programVersion() { return QStringLiteral("2006"); }
inline QString defaultRecordYear() { return QStringLiteral("2005"); }

} // namespace store::settings

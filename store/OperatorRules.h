#pragma once

namespace store {
class DbfTable;
}

// The rules of table -1 (the operator), which act on every new record and every save, whether
// or not the operator screen is shown: the record made for a new database and every record the
// load writes get them too.
namespace store::operator_rules {

// A new record: the receiving department's e-mail, the version and the year.
void Dbf1NewRecord(DbfTable &table);
// A save: the e-mail and the version again, whatever was typed. Never abandons the save.
bool Dbf1BeforePost(DbfTable &table);

// Installs both as the table's handlers.
void attach(DbfTable &table);

} // namespace store::operator_rules

#pragma once

#include <QString>

namespace store {

// One program at a time works on a program directory: a second one would delete or replace the
// tables that the first has open. The lock is held on the directory itself, so it needs no file
// of its own and works in a read-only directory too; the system releases it when the program
// ends, however it ends.
class ProgramLock
{
public:
    ProgramLock() = default;
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // Takes the lock on the program directory. False with a Czech message when another program
    // holds it.
    bool acquire(QString *error);

private:
    int m_fd = -1;
};

} // namespace store

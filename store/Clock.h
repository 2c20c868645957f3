#pragma once

#include <QDate>
#include <QDateTime>

namespace store {

// "Now" for the table headers' update date and the date defaults; tests fix it.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // A fixed time for tests; an invalid QDateTime returns to the real clock.
    static void setFixed(const QDateTime &fixed);
};

} // namespace store

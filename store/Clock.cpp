/*
 * Gives the current time, or the fixed one while a valid one is set.
 */
#include "Clock.h"

namespace store {

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &fixed)
{
    g_fixed = fixed;
}

} // namespace store

/*
 * Applies the environment's locale to the C library and, for a Czech run, also checks the decimal
 * separator that results, because a successful setlocale alone does not prove that numbers are
 * written with a comma.
 */
#include "TestLocale.h"

#include <QByteArray>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace testsupport {

bool takeUpTestLocale()
{
    const QByteArray wanted = qgetenv("VELT_TEST_LOCALE");
    if (std::setlocale(LC_ALL, "") == nullptr) {
        std::fprintf(stderr, "The locale \"%s\" is not installed; scripts/test.sh makes it.\n",
                     wanted.isEmpty() ? qgetenv("LANG").constData() : wanted.constData());
        return false;
    }
    if (wanted.startsWith("cs_CZ") && std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::fprintf(stderr, "The locale \"%s\" does not have the decimal comma.\n", wanted.constData());
        return false;
    }
    return true;
}

} // namespace testsupport

/*
 * Trims the variable's value and compares it with "1": " 1 " turns test mode on, while "true",
 * "01" or an unset variable leaves it off.
 */
#include "Foundation/TestMode.h"

#include <QtGlobal>

namespace TestMode {

bool fromValue(const QByteArray &value)
{
    return value.trimmed() == "1";
}

bool isOn()
{
    static const bool on = fromValue(qgetenv("MORIVANE_TEST_MODE"));
    return on;
}

} // namespace TestMode

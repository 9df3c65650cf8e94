#pragma once

#include <QByteArray>

// Whether a test runner started this process: the environment variable
// MORIVANE_TEST_MODE set to "1". Read once, at the first question, which
// the program asks at start.
namespace TestMode {

bool isOn();
// The rule on one value of the variable.
bool fromValue(const QByteArray &value);

} // namespace TestMode

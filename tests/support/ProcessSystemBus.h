#pragma once

#include "PrivateBus.h"

// The system bus of the whole test process: a private bus whose address
// QDBusConnection::systemBus() is given, for code that cannot be handed a
// connection of its own (the location provider). Qt connects that bus once and
// keeps it, so it must exist before anything touches it: a test file that
// needs it calls `ProcessSystemBus::use()` from a static initialiser, and
// GoogleTest starts it before the first test.
namespace ProcessSystemBus {

bool use();
// The bus, once GoogleTest has started it; null before, or when it failed.
PrivateBus *bus();

} // namespace ProcessSystemBus

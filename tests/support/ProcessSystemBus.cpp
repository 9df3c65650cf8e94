/*
 * Ties one PrivateBus to GoogleTest's global set-up and tear-down, exporting its address only when
 * it runs.
 */
#include "ProcessSystemBus.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<PrivateBus> g_bus;

class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_bus = std::make_unique<PrivateBus>();
        if (g_bus->isRunning())
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", g_bus->address().toUtf8());
    }
    void TearDown() override { g_bus.reset(); }
};

} // namespace

namespace ProcessSystemBus {

bool use()
{
    // The static initialiser registers the environment once, however often use() is called;
    // GoogleTest then owns it.
    static const bool registered = (::testing::AddGlobalTestEnvironment(new Environment), true);
    return registered;
}

PrivateBus *bus()
{
    return g_bus && g_bus->isRunning() ? g_bus.get() : nullptr;
}

} // namespace ProcessSystemBus

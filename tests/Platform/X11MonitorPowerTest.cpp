/*
 * Tests how the DPMS state read from an X server becomes a plain on or off, and how display sleep
 * follows it. A small fake X server answers over loopback TCP on its own thread, while the test
 * thread changes the power level through atomics, calls ask() or check(), and runs the event loop
 * until the answer arrives. A new level is noticed only after another request. Where a test uses
 * both, the server is declared before its client and so outlives it.
 */
#include "Linux/LinuxDisplaySleep.h"
#include "Linux/X11MonitorPower.h"

#include "Await.h"

#include <QSignalSpy>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// An X server on a loopback port that knows only what the monitor power
// asks: the connection set-up, QueryExtension and DPMSInfo. The test sets
// the monitors' power level; `withDpms` false answers that DPMS is absent.
class MonitorServer
{
public:
    explicit MonitorServer(bool withDpms)
        : m_withDpms(withDpms)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // X display n listens on 6000 + n: find a free one
        for (m_display = 150; m_display < 400; ++m_display) {
            // Tries ports 6150 to 6399 in turn; display 150, for example, is port 6150.
            address.sin_port = htons(uint16_t(6000 + m_display));
            if (bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                break;
        }
        listen(m_listener, 1);
        // The socket already listens here, so a client may connect before the thread reaches
        // accept().
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the sockets down wakes the thread from a blocking accept() or read(), without which
    // join() would not return. The client socket is closed only after the join, so the thread
    // cannot read from a descriptor number that has been reused.
    ~MonitorServer()
    {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        if (m_client >= 0)
            shutdown(m_client, SHUT_RDWR);
        m_thread.join();
        if (m_client >= 0)
            close(m_client);
    }

    QByteArray display() const { return QByteArrayLiteral("127.0.0.1:") + QByteArray::number(m_display); }

    std::atomic<uint16_t> powerLevel{0}; // 0 on, 1 standby, 2 suspend, 3 off
    std::atomic<bool> enabled{true};
    std::atomic<int> infoRequests{0};

private:
    // Major opcode given out in the QueryExtension answer; the client sends it back as the first
    // byte of DPMSInfo, which is how serve() recognises that request.
    static constexpr uint8_t kMajor = 140;

    // A TCP read may bring only part of a message, so this loops until `size` bytes are in. False
    // means the client closed or the read failed, and ends serve().
    bool readAll(void *data, size_t size)
    {
        auto *p = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t n = ::read(m_client, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }

    void send(const std::vector<uint8_t> &bytes)
    {
        // the client may have gone: no SIGPIPE for the test program
        [[maybe_unused]] auto n = ::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    static void put16(std::vector<uint8_t> &b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
    static void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

    // Takes a single connection and handles its requests in order until a read fails. Numbers are
    // copied in native byte order, which suits a client on the same machine.
    void serve()
    {
        m_client = accept(m_listener, nullptr, nullptr);
        if (m_client < 0)
            return;
        uint8_t setup[12];
        if (!readAll(setup, sizeof setup))
            return;
        uint16_t nameLength, dataLength;
        std::memcpy(&nameLength, setup + 6, 2);
        std::memcpy(&dataLength, setup + 8, 2);
        // Authorisation name and data are each padded to four bytes and must be consumed, or they
        // would be taken for the first request: lengths 18 and 16 give 20 + 16 = 36 bytes.
        std::vector<uint8_t> skipped(size_t((nameLength + 3) / 4 * 4 + (dataLength + 3) / 4 * 4));
        if (!skipped.empty() && !readAll(skipped.data(), skipped.size()))
            return;
        // accepted: no screens, no formats, vendor "test"
        std::vector<uint8_t> accepted(8 + 36, 0);
        accepted[0] = 1;
        put16(accepted, 2, 11);
        // Size of what follows the first 8 bytes, in four-byte units: 9 * 4 = 36, the 32 fixed
        // bytes and the vendor name.
        put16(accepted, 6, 9);
        put32(accepted, 12, 0x00200000); // resource id base
        put32(accepted, 16, 0x001fffff); // resource id mask
        put16(accepted, 24, 4);          // vendor length
        put16(accepted, 26, 0xffff);     // maximum request length
        accepted[34] = 8;                // min keycode
        accepted[35] = 255;              // max keycode
        std::memcpy(&accepted[40], "test", 4);
        send(accepted);

        uint16_t sequence = 0;
        for (;;) {
            uint8_t head[4];
            if (!readAll(head, sizeof head))
                return;
            uint16_t length;
            std::memcpy(&length, head + 2, 2);
            // The length counts four-byte units, head included: 3 leaves 3 * 4 - 4 = 8 bytes of
            // body. max() keeps a length of 0 from giving a negative size.
            std::vector<uint8_t> body(size_t(std::max(1, int(length)) * 4 - 4));
            if (!body.empty() && !readAll(body.data(), body.size()))
                return;
            // Requests that get no reply count too, because the client matches replies to requests
            // by this number.
            ++sequence;
            std::vector<uint8_t> reply(32, 0);
            reply[0] = 1;
            put16(reply, 2, sequence);
            if (head[0] == 98) { // QueryExtension
                const std::string name(reinterpret_cast<const char *>(body.data() + 4), body[0] | (body[1] << 8));
                reply[8] = m_withDpms && name == "DPMS";
                reply[9] = reply[8] ? kMajor : 0;
            } else if (head[0] == kMajor && head[1] == 7) { // DPMSInfo
                ++infoRequests;
                put16(reply, 8, powerLevel);
                reply[10] = enabled;
            } else {
                continue; // asked nothing else
            }
            send(reply);
        }
    }

    bool m_withDpms;
    int m_listener = -1;
    // set by the serving thread, shut down from the test's to end it
    std::atomic<int> m_client{-1};
    int m_display = 0;
    std::thread m_thread;
};

} // namespace

TEST(X11MonitorPower, MonitorsAreOffInStandbySuspendOrOffWhileDpmsIsEnabled)
{
    struct Case
    {
        bool enabled;
        quint16 level;
        bool off;
    };
    // The last case shows that the level is ignored while DPMS is disabled.
    for (const auto &c : {Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, true}, Case{true, 3, true},
                          Case{false, 3, false}})
        EXPECT_EQ(X11MonitorPower::monitorsOff(c.enabled, c.level), c.off) << c.enabled << " " << c.level;
}

TEST(X11MonitorPower, TheServersAnswerComesThroughTheEventLoopAndOnlyAChangeIsTold)
{
    MonitorServer server(true);
    server.powerLevel = 3;
    X11MonitorPower monitors(server.display());
    QSignalSpy changes(&monitors, &X11MonitorPower::offChanged);
    monitors.ask();
    EXPECT_FALSE(monitors.off()) << "nothing is waited for";
    ASSERT_TRUE(waitUntil([&] { return monitors.off(); })) << "monitors off";
    EXPECT_EQ(changes.count(), 1);

    monitors.ask();
    ASSERT_TRUE(waitUntil([&] { return server.infoRequests == 2; }));
    // The server counts a request before it replies, so the answer still needs time to arrive.
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(changes.count(), 1) << "the same answer tells nothing";

    server.powerLevel = 0;
    monitors.ask();
    ASSERT_TRUE(waitUntil([&] { return !monitors.off(); })) << "monitors back on";
    EXPECT_EQ(changes.count(), 2);
}

TEST(X11MonitorPower, TheDisplaysSleepWithTheMonitors)
{
    MonitorServer server(true);
    // Nothing here opens a bus connection called "none", so the sleep state can only come from the
    // monitors.
    LinuxDisplaySleep sleep(QDBusConnection(QStringLiteral("none")), std::make_unique<X11MonitorPower>(server.display()));
    QSignalSpy changes(&sleep, &DisplaySleep::asleepChanged);
    server.powerLevel = 2;
    sleep.check();
    ASSERT_TRUE(waitUntil([&] { return sleep.asleep(); }));
    server.powerLevel = 0;
    sleep.check();
    ASSERT_TRUE(waitUntil([&] { return !sleep.asleep(); }));
    EXPECT_EQ(changes.count(), 2);
}

TEST(X11MonitorPower, WithoutDpmsOrWithoutAServerTheMonitorsStayOn)
{
    MonitorServer server(false);
    X11MonitorPower withoutDpms(server.display());
    withoutDpms.ask();
    spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(withoutDpms.off());
    EXPECT_EQ(server.infoRequests, 0) << "DPMS is not asked where it is absent";

    X11MonitorPower nowhere(QByteArrayLiteral("127.0.0.1:1"));
    nowhere.ask();
    EXPECT_FALSE(nowhere.off());
}

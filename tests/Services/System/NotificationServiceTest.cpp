/*
 * Checks NotificationService at two levels. One group sends through real D-Bus to a recording
 * server on a private bus and inspects what arrives; the other uses an in-memory center that
 * counts reads, requests and deliveries. A post passes first the switch of its kind, then the
 * current authorization, and only then is handed to the center. Calls are asynchronous, so each
 * test awaits them before looking at results. The switches live in the shared Defaults, which
 * outlive any single service.
 */
#include "Services/System/NotificationService.h"

#include "Foundation/Defaults.h"
#include "Platform/Linux/DBusNotifications.h"
#include "Platform/Testing/TestNotifications.h"

#include "Await.h"
#include "PrivateBus.h"
#include "RecordingNotificationServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Authorization = NotificationService::Authorization;
using Kind = NotificationService::Kind;

namespace {

// The service over the real D-Bus notifications, on a private session bus
// where the test's recording server answers.
class NotificationServiceOverDBus : public ::testing::Test
{
protected:
    // The client connection and the service already exist when this runs, because members are
    // initialised before SetUp. The server therefore joins the bus after its client.
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isRunning());
        m_server = std::make_unique<RecordingNotificationServer>(m_bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(m_server->start());
    }

    // Returns the server's live list, not a snapshot. Tests that want the effect of one post save
    // the size first and compare afterwards. It must not be called once m_server is reset.
    const QList<RecordingNotificationServer::Notification> &sent() const { return m_server->notifications(); }

    // Declaration order matters: m_center connects through m_bus in its initialiser, and m_service
    // is built on m_center. Destruction runs the other way, so the bus goes last.
    PrivateBus m_bus;
    std::unique_ptr<RecordingNotificationServer> m_server;
    Platform::DBusNotifications m_center{m_bus.connect(QStringLiteral("client"))};
    NotificationService m_service{m_center, Defaults::standard()};
};

// Writes a small valid PNG below the test folder and returns its full path. The parent folders are
// created first because QImage::save does not make them.
QString makeImage(const QString &relative)
{
    const auto path = TestEnvironment::path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 9, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path, "PNG");
    return path;
}

} // namespace

TEST_F(NotificationServiceOverDBus, EachKindHasItsSwitchOnUnlessAFalseBooleanIsStored)
{
    // An empty key means that nothing is stored for the row. Only a real boolean false under the
    // kind's own key switches it off; the text "false" and the number 0 leave it on.
    struct Case
    {
        const char *name;
        QString key;
        QVariant stored; // invalid: absent
        bool sent;
    };
    const Case cases[] = {
        {"absent", {}, {}, true},
        {"on", QStringLiteral("notify.rotation"), true, true},
        {"off", QStringLiteral("notify.rotation"), false, false},
        {"a text", QStringLiteral("notify.rotation"), QStringLiteral("false"), true},
        {"a number", QStringLiteral("notify.rotation"), 0, true},
        {"another kind off", QStringLiteral("notify.downloadDone"), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &defaults = Defaults::standard();
        // Rows share one settings store, so it is emptied each time; otherwise the false from
        // "off" would still be there in a later row.
        for (const auto &key : defaults.keys())
            defaults.remove(key);
        if (!c.key.isEmpty())
            defaults.set(c.key, c.stored);
        const auto before = sent().size();
        await(m_service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Forêt")));
        EXPECT_EQ(sent().size() - before, c.sent ? 1 : 0);
    }

    // The setter writes a real boolean under the kind's key, so it takes the same path as the
    // "off" row above.
    m_service.setEnabled(Kind::UpdateInstalled, false);
    EXPECT_EQ(Defaults::standard().boolean(QStringLiteral("notify.updateInstalled")), false);
    EXPECT_FALSE(m_service.isEnabled(Kind::UpdateInstalled));
    const auto before = sent().size();
    await(m_service.post(Kind::UpdateInstalled, QStringLiteral("Morivane à jour"), QStringLiteral("1.1")));
    EXPECT_EQ(sent().size(), before);
}

TEST_F(NotificationServiceOverDBus, SendsASilentNotificationWithItsImage)
{
    // The space and the accent in the path make sure that it survives the trip into a URL and
    // back.
    const auto image = makeImage(QStringLiteral("mes vignettes/forêt.png"));
    await(m_service.post(Kind::DownloadDone, QStringLiteral("Scène prête"), QStringLiteral("Forêt & brume"),
                         QUrl::fromLocalFile(image)));
    await(m_service.post(Kind::DownloadDone, QStringLiteral("Scène prête"), QStringLiteral("Dunes")));

    ASSERT_EQ(sent().size(), 2);
    const auto &first = sent().at(0);
    EXPECT_EQ(first.appName, QStringLiteral("Morivane"));
    EXPECT_EQ(first.replacesId, 0u); // nothing replaced: both stay
    EXPECT_EQ(first.summary, QStringLiteral("Scène prête"));
    // The ampersand has to arrive as it was typed, not as an escaped entity.
    EXPECT_EQ(first.body, QStringLiteral("Forêt & brume"));
    EXPECT_TRUE(first.actions.isEmpty());
    EXPECT_EQ(first.expireTimeout, -1);
    EXPECT_EQ(first.hints.value(QStringLiteral("suppress-sound")), QVariant(true));
    // The hint carries a URL as text, not a bare path, so it is parsed again before the local path
    // is compared.
    const QUrl imageUrl(first.hints.value(QStringLiteral("image-path")).toString());
    EXPECT_TRUE(imageUrl.isLocalFile());
    EXPECT_EQ(imageUrl.toLocalFile(), image);

    const auto &second = sent().at(1);
    EXPECT_EQ(second.replacesId, 0u);
    EXPECT_EQ(second.body, QStringLiteral("Dunes"));
    // Without an image the hint is absent altogether, not present and empty.
    EXPECT_FALSE(second.hints.contains(QStringLiteral("image-path")));
    EXPECT_EQ(second.hints.value(QStringLiteral("suppress-sound")), QVariant(true));
}

TEST_F(NotificationServiceOverDBus, AnUnusableImageIsLeftOut)
{
    // The name ends in .jpg but the content is plain text, so judging by the extension alone would
    // wrongly accept it.
    const auto notAnImage = TestEnvironment::path(QStringLiteral("vignette.jpg"));
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ceci n'est pas une image");
    file.close();

    const std::pair<const char *, QUrl> cases[] = {
        {"missing", QUrl::fromLocalFile(TestEnvironment::path(QStringLiteral("absente.png")))},
        {"not an image", QUrl::fromLocalFile(notAnImage)},
        {"a folder", QUrl::fromLocalFile(TestEnvironment::folder())},
        {"not a file", QUrl(QStringLiteral("https://example.com/vignette.png"))},
    };
    for (const auto &[name, url] : cases) {
        SCOPED_TRACE(name);
        const auto before = sent().size();
        await(m_service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Forêt"), url));
        // A bad image must not cost the notification itself. This assertion also ensures that the
        // last entry read below belongs to this row and not to the previous one.
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_FALSE(sent().constLast().hints.contains(QStringLiteral("image-path")));
    }
}

TEST_F(NotificationServiceOverDBus, AuthorizedWhileAServerAnswers)
{
    QSignalSpy changes(&m_service, &NotificationService::authorizationChanged);
    EXPECT_EQ(m_service.authorization(), Authorization::NotDetermined);
    // The test has neither posted nor asked for permission, so the state must settle by itself.
    // The server's answer comes over the bus, hence the first value of NotDetermined and the wait.
    // One change signal is expected for the whole step.
    ASSERT_TRUE(waitUntil([&] { return m_service.authorization() == Authorization::Authorized; }));
    EXPECT_EQ(changes.size(), 1);

    // the server goes away
    m_server.reset();
    // By the time this post finishes, the service must have noticed that nobody answers: the state
    // falls from Authorized to Denied, which is the second change.
    await(m_service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Forêt")));
    EXPECT_EQ(m_service.authorization(), Authorization::Denied);
    EXPECT_EQ(changes.size(), 2);
}

TEST(NotificationService, WithoutAServerNothingIsSentAndNothingBreaks)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Platform::DBusNotifications onEmptyBus(bus.connect(QStringLiteral("client")));
    // No connection was ever opened under this name, so QDBusConnection is invalid here. The first
    // center has a working bus with no server on it, the second has no bus at all.
    Platform::DBusNotifications withoutBus(QDBusConnection(QStringLiteral("no bus")));
    const auto image = makeImage(QStringLiteral("vignette.png"));
    for (auto *center : {&onEmptyBus, &withoutBus}) {
        NotificationService service(*center, Defaults::standard());
        await(service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Forêt"), QUrl::fromLocalFile(image)));
        await(service.requestIfNeeded());
        EXPECT_EQ(service.authorization(), Authorization::Denied);
        // Called on the center directly, past the service's authorization check, to show that
        // delivery itself reports failure with false.
        EXPECT_FALSE(await(center->deliver({QStringLiteral("rotation-1"), QStringLiteral("t"), QStringLiteral("b")})));
    }
    // a server that arrives later is found
    RecordingNotificationServer server(bus.connect(QStringLiteral("server")));
    ASSERT_TRUE(server.start());
    // The center that just failed is used again on purpose: it must not remember that the server
    // was missing. A count of 1 also shows that the earlier post was not kept and sent late.
    NotificationService service(onEmptyBus, Defaults::standard());
    await(service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Forêt")));
    EXPECT_EQ(server.notifications().size(), 1);
}

TEST(NotificationService, RequestIdentifierIsTheKindAndAFreshUuid)
{
    Platform::Testing::TestNotifications center;
    NotificationService service(center, Defaults::standard());
    await(service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Forêt")));
    await(service.post(Kind::Rotation, QStringLiteral("Nouvelle scène"), QStringLiteral("Dunes")));
    await(service.post(Kind::UpdateInstalled, QStringLiteral("Morivane à jour"), QStringLiteral("1.1")));

    const auto &delivered = center.delivered();
    ASSERT_EQ(delivered.size(), 3);
    // The identifier is the kind's name, a hyphen and a UUID in upper case without braces. The
    // pattern is anchored at both ends, so nothing may come before or after.
    const QRegularExpression form(QStringLiteral(
        "^(rotation|updateInstalled)-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const auto &request : delivered) {
        EXPECT_TRUE(form.match(request.identifier).hasMatch()) << request.identifier.toStdString();
        EXPECT_TRUE(request.silent);
        EXPECT_FALSE(request.imagePath.has_value());
    }
    EXPECT_TRUE(delivered[0].identifier.startsWith(QStringLiteral("rotation-")));
    // Two posts of the same kind must differ, so the second cannot pass for an update of the
    // first.
    EXPECT_NE(delivered[0].identifier, delivered[1].identifier);
    EXPECT_TRUE(delivered[2].identifier.startsWith(QStringLiteral("updateInstalled-")));
    EXPECT_EQ(delivered[1].title, QStringLiteral("Nouvelle scène"));
    EXPECT_EQ(delivered[1].body, QStringLiteral("Dunes"));
}

TEST(NotificationService, PostsOnlyWhenAuthorizedOrProvisionalAndNeverAsks)
{
    // Ephemeral is refused like Denied. NotDetermined drops the post as well and does not trigger
    // a permission request, which the zero request count below confirms for every row.
    const std::pair<Authorization, bool> cases[] = {
        {Authorization::Authorized, true},    {Authorization::Provisional, true}, {Authorization::Ephemeral, false},
        {Authorization::Denied, false},       {Authorization::NotDetermined, false},
    };
    for (const auto &[authorization, posted] : cases) {
        SCOPED_TRACE(int(authorization));
        Platform::Testing::TestNotifications center;
        center.setAuthorization(authorization);
        NotificationService service(center, Defaults::standard());
        await(service.post(Kind::DownloadDone, QStringLiteral("Scène prête"), QStringLiteral("Forêt")));
        EXPECT_EQ(center.delivered().size(), posted ? 1 : 0);
        EXPECT_EQ(center.requests(), 0);
        // After the post the service shows the center's state, even when the post was dropped.
        EXPECT_EQ(service.authorization(), authorization);
    }

    // a kind switched off does not even read the authorization
    Platform::Testing::TestNotifications center;
    NotificationService service(center, Defaults::standard());
    // This stores false in the shared settings for the very kind that the loop posts, so it has to
    // come after the loop.
    service.setEnabled(Kind::DownloadDone, false);
    await(service.post(Kind::DownloadDone, QStringLiteral("Scène prête"), QStringLiteral("Forêt")));
    // The count covers construction, the setter and the post, so none of them may read the
    // authorization here.
    EXPECT_EQ(center.authorizationReads(), 0);
    EXPECT_TRUE(center.delivered().isEmpty());
}

TEST(NotificationService, AsksOnlyWhileNothingWasDecided)
{
    Platform::Testing::TestNotifications center;
    center.setAuthorization(Authorization::NotDetermined);
    // The answer is Provisional rather than Authorized, so the check below proves that the service
    // takes over the actual reply instead of assuming a full grant.
    center.setAnswerToRequest(Authorization::Provisional);
    NotificationService service(center, Defaults::standard());
    await(service.requestIfNeeded());
    EXPECT_EQ(center.requests(), 1);
    EXPECT_EQ(service.authorization(), Authorization::Provisional);

    await(service.requestIfNeeded());
    EXPECT_EQ(center.requests(), 1); // already answered: only a refresh
    EXPECT_EQ(center.authorizationReads(), 3);

    center.setOpensSettings(false);
    // The center is told to fail, and its failure has to come back as the return value. The count
    // of 1 shows that the attempt was still made.
    EXPECT_FALSE(service.openSystemSettings());
    EXPECT_EQ(center.settingsOpened(), 1);
}

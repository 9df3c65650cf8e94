#include "Platform/Linux/PortalFileChooser.h"

#include "Await.h"
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Platform;

namespace {

// The desktop portal's file chooser as a test plays it: it keeps what it
// was asked and answers on the request's object with the code and files
// the test sets, before or after its reply to the call, on the path the
// client expects or on one of its own.
class ChooserStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    // The object goes on the bus before the service name, so whoever sees the name can already
    // call it.
    explicit ChooserStandIn(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Set by the test before each request. The code and the files are read when the signal is
    // sent, not when the call arrives, so they must stay unchanged until the answer is in.
    uint code = 0;
    QStringList uris;
    bool answerFirst = false;
    bool pathOfItsOwn = false;

    // What the last call asked; each new call overwrites it.
    QString parentWindow, title;
    QVariantMap options;
    QList<std::pair<QString, QList<std::pair<uint, QString>>>> filters;

public Q_SLOTS:
    // Qt exports the slot under its own name, so the name and the parameter types must match the
    // portal's method or the client's call finds nothing.
    QDBusObjectPath OpenFile(const QString &parent, const QString &caption, const QVariantMap &given)
    {
        parentWindow = parent;
        title = caption;
        options = given;
        filters = readFilters(given.value(QStringLiteral("filters")));
        // The request path contains the caller's unique bus name without its colon and with dots
        // as underscores: ":1.5" becomes "1_5", and the path ends in "request/1_5/" and the token.
        // The client can therefore work it out before it calls. With pathOfItsOwn the last part is
        // "t42", and only the returned path tells the client where to listen.
        QString sender = message().service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
            + (pathOfItsOwn ? QStringLiteral("t42") : given.value(QStringLiteral("handle_token")).toString());
        // The path is captured by value because the timer runs this after the slot has returned.
        const auto respond = [this, path] {
            auto signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << code << QVariantMap{{QStringLiteral("uris"), uris}};
            m_bus.send(signal);
        };
        // Sent from inside the slot, the signal leaves before the reply does, and only a client
        // that subscribed before calling can catch it. Otherwise the 50 ms delay puts the reply
        // first.
        if (answerFirst)
            respond();
        else
            QTimer::singleShot(50, this, respond);
        return QDBusObjectPath(path);
    }

private:
    // Qt leaves a nested type it has no registered conversion for as a raw QDBusArgument, which
    // has to be walked by hand: an array of structures, each with a name and an array of (type,
    // pattern) structures. Each begin needs its matching end, in this order, or the following
    // reads go astray.
    static QList<std::pair<QString, QList<std::pair<uint, QString>>>> readFilters(const QVariant &value)
    {
        QList<std::pair<QString, QList<std::pair<uint, QString>>>> list;
        // A missing option or one of another type gives an empty list, which the test's check for
        // exactly one filter then reports.
        if (value.userType() != qMetaTypeId<QDBusArgument>())
            return list;
        // Must be const: that selects the reading overloads of beginStructure and its kin, where a
        // non-const argument would pick the writing ones.
        const auto argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            std::pair<QString, QList<std::pair<uint, QString>>> filter;
            argument.beginStructure();
            argument >> filter.first;
            argument.beginArray();
            while (!argument.atEnd()) {
                std::pair<uint, QString> rule;
                argument.beginStructure();
                argument >> rule.first >> rule.second;
                argument.endStructure();
                filter.second.append(rule);
            }
            argument.endArray();
            argument.endStructure();
            list.append(filter);
        }
        argument.endArray();
        return list;
    }

    QDBusConnection m_bus;
};

// The values here are repeated in the expectations on what the portal was asked, so change both
// together.
FileChooser::Request request()
{
    FileChooser::Request r;
    r.title = QStringLiteral("Choisis des images");
    r.acceptLabel = QStringLiteral("Importer");
    r.filters = {{QStringLiteral("Images et vidéos"), {QStringLiteral("*.jpg"), QStringLiteral("*.mov")}}};
    r.folder = QStringLiteral("/home/léa/Images");
    r.parentWindow = QStringLiteral("x11:1a00003");
    return r;
}

// The shared pointer is taken by value and so lives in the coroutine's frame: an answer that comes
// after answerOf has stopped waiting still has somewhere to go. The chooser is only a reference
// and must outlive the coroutine.
QCoro::Task<> ask(PortalFileChooser &chooser, std::shared_ptr<std::optional<FileChooser::Answer>> answer)
{
    *answer = co_await chooser.openFiles(request());
}

// The chooser's answer, if it gives one within a while.
std::optional<FileChooser::Answer> answerOf(PortalFileChooser &chooser)
{
    auto answer = std::make_shared<std::optional<FileChooser::Answer>>();
    auto asking = ask(chooser, answer);
    // If the wait runs out the optional is still empty, and the callers check for that before they
    // look at the outcome.
    waitUntil([&] { return answer->has_value(); });
    return *answer;
}

} // namespace

TEST(PortalFileChooser, AsksThePortalAndTakesItsAnswerWhenEverItComes)
{
    struct Case
    {
        const char *name;
        uint code;
        bool answerFirst;
        bool pathOfItsOwn;
        FileChooser::Outcome outcome;
    };
    const Case cases[] = {
        {"chosen", 0, false, false, FileChooser::Outcome::chosen},
        {"chosen, the answer before the reply", 0, true, false, FileChooser::Outcome::chosen},
        {"chosen, on the portal's own path", 0, false, true, FileChooser::Outcome::chosen},
        {"cancelled", 1, false, false, FileChooser::Outcome::cancelled},
        {"the dialog could not show", 2, false, false, FileChooser::Outcome::unavailable},
    };
    // One portal and one chooser serve all the cases, so each request must also work after the
    // ones before it, including after a request answered on another path.
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ChooserStandIn portal(bus.connect(QStringLiteral("portal")));
    PortalFileChooser chooser(bus.connect(QStringLiteral("client")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        portal.code = c.code;
        portal.answerFirst = c.answerFirst;
        portal.pathOfItsOwn = c.pathOfItsOwn;
        // The files are sent in every case, even a cancelled one, and "%C3%A9" is the UTF-8 form
        // of "é" that the client has to decode.
        portal.uris = {QStringLiteral("file:///home/l%C3%A9a/Images/a.jpg"), QStringLiteral("file:///home/l%C3%A9a/b.mov")};
        const auto answer = answerOf(chooser);
        ASSERT_TRUE(answer.has_value()) << "no answer";
        EXPECT_EQ(answer->outcome, c.outcome);
        if (c.outcome == FileChooser::Outcome::chosen) {
            EXPECT_EQ(answer->files, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/léa/Images/a.jpg")),
                                                  QUrl::fromLocalFile(QStringLiteral("/home/léa/b.mov"))}));
        } else {
            // The signal did carry two files, so the client has to drop them when the code is not
            // 0.
            EXPECT_TRUE(answer->files.isEmpty());
        }

        // what the portal was asked
        EXPECT_EQ(portal.parentWindow, QStringLiteral("x11:1a00003"));
        EXPECT_EQ(portal.title, QStringLiteral("Choisis des images"));
        EXPECT_EQ(portal.options.value(QStringLiteral("accept_label")).toString(), QStringLiteral("Importer"));
        EXPECT_TRUE(portal.options.value(QStringLiteral("multiple")).toBool());
        EXPECT_TRUE(portal.options.value(QStringLiteral("modal")).toBool());
        // The client chooses the token, so only its presence can be checked.
        EXPECT_FALSE(portal.options.value(QStringLiteral("handle_token")).toString().isEmpty());
        // The portal takes the folder as bytes ending in a zero, not as a string, and the added
        // '\0' makes the comparison cover that ending.
        EXPECT_EQ(portal.options.value(QStringLiteral("current_folder")).toByteArray(),
                  QStringLiteral("/home/léa/Images").toUtf8() + '\0');
        ASSERT_EQ(portal.filters.size(), 1);
        EXPECT_EQ(portal.filters[0].first, QStringLiteral("Images et vidéos"));
        // The 0 marks a file name pattern, as opposed to a MIME type.
        EXPECT_EQ(portal.filters[0].second, (QList<std::pair<uint, QString>>{{0, QStringLiteral("*.jpg")}, {0, QStringLiteral("*.mov")}}));
    }
}

// No portal on the bus, or a portal without a file chooser: unavailable at
// once, so that the program shows a dialog of its own.
TEST(PortalFileChooser, UnavailableWithoutAPortalOrItsChooser)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    PortalFileChooser chooser(bus.connect(QStringLiteral("client")));
    QElapsedTimer clock;
    clock.start();
    auto none = answerOf(chooser);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->outcome, FileChooser::Outcome::unavailable);
    // Far below D-Bus's usual call time-out of 25 seconds, so the missing service must be noticed
    // and not waited for.
    EXPECT_LT(clock.elapsed(), 2000);

    // the portal runs, with its settings only
    QDBusConnection other = bus.connect(QStringLiteral("settings-only"));
    // A bare QObject answers at the portal's path but has no FileChooser interface, so the call
    // fails although the service exists.
    QObject settings;
    other.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings);
    ASSERT_TRUE(other.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    auto without = answerOf(chooser);
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(without->outcome, FileChooser::Outcome::unavailable);
}

#include "PortalFileChooserTest.moc"

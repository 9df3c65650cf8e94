/*
 * Asks Open-Meteo for the current weather and turns the answer into the application's own weather
 * kinds. current calls fetch, which builds the address with requestUrl, waits for the reply and
 * hands the body to decode; map then reduces the code to a kind. Failures travel as a text in
 * Fetched, then in WeatherAnswer. The network manager owns the replies, so destroying the provider
 * deletes a pending one and ends the wait.
 */
#include "Services/Sky/OpenMeteoProvider.h"

#include "Services/Catalog/NetworkReplyWait.h"

#include "Foundation/Defaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <cmath>
#include <limits>

namespace {

QString fixed3(double value)
{
    // Uses a decimal point whatever the locale: 48.85661 gives 48.857.
    return QString::number(value, 'f', 3);
}

bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Below 200 the exchange itself failed; above, the server answered and its
    // status is not looked at.
    return error != QNetworkReply::NoError && int(error) < 200;
}

// The text comes from the error code alone; the reply's own error string may quote the address,
// and with it the coordinate.
QString describe(QNetworkReply::NetworkError error)
{
    switch (error) {
    // Qt reports an elapsed transfer timeout as a cancelled operation, so both codes mean silence
    // here.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("pas de réponse du service météo");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connexion refusée par le service météo");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connexion interrompue par le service météo");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("service météo introuvable");
    default:
        return QStringLiteral("erreur réseau %1").arg(int(error));
    }
}

} // namespace

QString OpenMeteoProvider::defaultBase()
{
    return QStringLiteral("https://api.open-meteo.com");
}

OpenMeteoProvider::OpenMeteoProvider(Defaults &defaults, std::chrono::milliseconds timeout)
    : m_defaults(defaults)
    , m_timeout(timeout)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
}

OpenMeteoProvider::~OpenMeteoProvider() = default;

QUrl OpenMeteoProvider::requestUrl(const QString &base, double latitude, double longitude)
{
    const QUrl parsed(base, QUrl::StrictMode);
    const auto scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || parsed.host().isEmpty() || !std::isfinite(latitude) || !std::isfinite(longitude))
        return {};
    // Only scheme, host and port are taken over: a base with port 8080 and a path of its own keeps
    // the port and loses the path. An absent port is -1, which setPort leaves unset.
    QUrl url;
    url.setScheme(scheme);
    url.setHost(parsed.host());
    url.setPort(parsed.port());
    url.setPath(QStringLiteral("/v1/forecast"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), fixed3(latitude));
    query.addQueryItem(QStringLiteral("longitude"), fixed3(longitude));
    query.addQueryItem(QStringLiteral("current"), QStringLiteral("weather_code,temperature_2m"));
    url.setQuery(query);
    return url;
}

std::optional<OpenMeteoProvider::Current> OpenMeteoProvider::decode(const QByteArray &body, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<Current> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parse;
    const auto document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("réponse météo illisible"));
    const auto current = document.object().value(QLatin1String("current"));
    if (!current.isObject())
        return fail(QStringLiteral("réponse météo sans « current »"));
    const auto object = current.toObject();

    const auto code = object.value(QLatin1String("weather_code"));
    // 61 and 61.0 pass; 61.5, "61" in quotes and a missing code do not. The range is checked
    // before the cast below, since casting a double outside int's range is undefined.
    const double number = code.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!code.isDouble() || !std::isfinite(number) || std::trunc(number) != number
        || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return fail(QStringLiteral("réponse météo sans code entier « weather_code »"));

    Current result{int(number), std::nullopt};
    // A missing or null temperature still makes a reading, without degrees; one of another type,
    // such as a text, fails the whole answer.
    const auto temperature = object.value(QLatin1String("temperature_2m"));
    if (temperature.isDouble())
        result.celsius = temperature.toDouble();
    else if (!temperature.isNull() && !temperature.isUndefined())
        return fail(QStringLiteral("réponse météo avec une température non numérique"));
    return result;
}

// Codes outside the listed ranges fall through to clair: 61 gives pluie and 77 neige, while 3, 68
// and 90 give clair.
Weather OpenMeteoProvider::map(int code)
{
    if (code == 45 || code == 48)
        return Weather::brume;
    if ((code >= 51 && code <= 67) || (code >= 80 && code <= 82))
        return Weather::pluie;
    if ((code >= 71 && code <= 77) || code == 85 || code == 86)
        return Weather::neige;
    if (code >= 95 && code <= 99)
        return Weather::orage;
    return Weather::clair;
}

QCoro::Task<WeatherAnswer> OpenMeteoProvider::current(double latitude, double longitude)
{
    const auto fetched = co_await fetch(latitude, longitude);
    if (!fetched.current)
        co_return WeatherAnswer::failure(fetched.error);
    co_return WeatherAnswer{WeatherReading{map(fetched.current->code), fetched.current->celsius,
                                           QStringLiteral("WMO %1").arg(fetched.current->code)},
                            {}};
}

QCoro::Task<OpenMeteoProvider::Fetched> OpenMeteoProvider::fetch(double latitude, double longitude)
{
    // Read at each call, so a changed setting counts from the next request.
    const auto base = m_defaults.string(kBaseKey).value_or(defaultBase());
    const auto url = requestUrl(base, latitude, longitude);
    if (!url.isValid())
        co_return Fetched{std::nullopt, QStringLiteral("adresse du service météo invalide")};

    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_timeout.count()));
    QPointer<QNetworkReply> reply = m_network->get(request);
    co_await NetworkReplyWait::untilEnded(reply.get());
    // A null reply can mean that the provider is gone too, so no member may be touched from here
    // on; decode is static and needs none.
    if (!reply)
        co_return Fetched{std::nullopt, QStringLiteral("requête météo abandonnée")};
    // The deletion waits for the event loop, so the error and the body can still be read below.
    reply->deleteLater();
    if (isTransportFailure(reply->error()))
        co_return Fetched{std::nullopt, describe(reply->error())};
    QString error;
    auto current = decode(reply->readAll(), &error);
    co_return Fetched{current, current ? QString() : error};
}

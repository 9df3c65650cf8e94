#pragma once

#include "Services/Sky/WeatherProvider.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class Defaults;
class QNetworkAccessManager;

// The Open-Meteo forecast service: the current weather code and temperature
// at a coordinate. Its base address (scheme and host) is the setting
// "weatherBaseURL" of the store it is given; the path and query are fixed.
class OpenMeteoProvider : public WeatherProvider
{
public:
    // The answer's "current" member.
    struct Current
    {
        int code = 0;
        std::optional<double> celsius;

        friend bool operator==(const Current &, const Current &) = default;
    };

    static inline const QString kBaseKey = QStringLiteral("weatherBaseURL");
    static QString defaultBase();

    // `timeout` bounds a request that gets no answer; `defaults` must outlive
    // the provider.
    explicit OpenMeteoProvider(Defaults &defaults, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    ~OpenMeteoProvider() override;
    OpenMeteoProvider(const OpenMeteoProvider &) = delete;
    OpenMeteoProvider &operator=(const OpenMeteoProvider &) = delete;

    // The weather kind of a WMO weather code.
    static Weather map(int code);

    // A reading with the mapped code; fails when the service cannot be
    // reached or its answer has not the expected shape.
    QCoro::Task<WeatherAnswer> current(double latitude, double longitude) override;

    // The request address for `base`; invalid when `base` is not an http or
    // https address with a host.
    static QUrl requestUrl(const QString &base, double latitude, double longitude);
    // Reads an answer's body whatever its status; none, with the reason in
    // `error`, when it does not have the expected shape.
    static std::optional<Current> decode(const QByteArray &body, QString *error = nullptr);

    // Asks the service; on failure the answer is none and `error` tells why
    // (never the address, which holds the coordinate).
    struct Fetched
    {
        std::optional<Current> current;
        QString error;
    };
    QCoro::Task<Fetched> fetch(double latitude, double longitude);

private:
    Defaults &m_defaults;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

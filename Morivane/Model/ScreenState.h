#pragma once

#include <QHash>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// What one display shows: the piece posed there, the picture file set as its
// desktop picture and the loop played over it, when there is one.
struct ScreenState
{
    QString pieceID;
    QUrl url;
    std::optional<QUrl> loopURL;

    friend bool operator==(const ScreenState &, const ScreenState &) = default;

    // {"pieceID", "url", "loopURL"}, addresses as absolute file-URL strings;
    // "loopURL" left out without a loop.
    QJsonObject toJson() const;
    // Needs "pieceID" and "url" as strings; "loopURL" may be missing.
    static std::optional<ScreenState> fromJson(const QJsonObject &object);

    // A map display identifier → state as one compact JSON object, and back;
    // nothing when the data is not such a map.
    static QByteArray encode(const QHash<QString, ScreenState> &states);
    static std::optional<QHash<QString, ScreenState>> decode(const QByteArray &data);
};

inline size_t qHash(const ScreenState &state, size_t seed = 0) noexcept
{
    return qHashMulti(seed, state.pieceID, state.url, state.loopURL.value_or(QUrl()));
}

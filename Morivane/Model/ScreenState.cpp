/*
 * Writes the state of displays as JSON and reads it back. Encoding passes each entry through
 * `toJson` into one object keyed by display; decoding passes each through `fromJson` and is all or
 * nothing, so one bad entry rejects the whole map. Both directions share the three keys below, so
 * text already written stays readable only while their spelling is kept.
 */
#include "Model/ScreenState.h"

#include <QJsonDocument>

namespace {
const QString kPieceID = QStringLiteral("pieceID");
const QString kUrl = QStringLiteral("url");
const QString kLoopURL = QStringLiteral("loopURL");
} // namespace

QJsonObject ScreenState::toJson() const
{
    // Full encoding leaves no raw space for the strict parsing in `fromJson`: "a b" is written
    // "a%20b".
    QJsonObject object{{kPieceID, pieceID}, {kUrl, url.toString(QUrl::FullyEncoded)}};
    if (loopURL)
        object.insert(kLoopURL, loopURL->toString(QUrl::FullyEncoded));
    return object;
}

std::optional<ScreenState> ScreenState::fromJson(const QJsonObject &object)
{
    const auto pieceID = object.value(kPieceID);
    const auto url = object.value(kUrl);
    const auto loop = object.value(kLoopURL);
    if (!pieceID.isString() || !url.isString())
        return std::nullopt;
    // Missing and null both mean no loop; any other type rejects the state rather than dropping
    // the loop.
    if (!loop.isUndefined() && !loop.isNull() && !loop.isString())
        return std::nullopt;
    ScreenState state{pieceID.toString(), QUrl(url.toString(), QUrl::StrictMode), std::nullopt};
    // An empty address is not valid either, so it gives nothing.
    if (!state.url.isValid())
        return std::nullopt;
    if (loop.isString()) {
        const QUrl loopURL(loop.toString(), QUrl::StrictMode);
        if (!loopURL.isValid())
            return std::nullopt;
        state.loopURL = loopURL;
    }
    return state;
}

QByteArray ScreenState::encode(const QHash<QString, ScreenState> &states)
{
    QJsonObject object;
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        object.insert(it.key(), it->toJson());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QHash<QString, ScreenState>> ScreenState::decode(const QByteArray &data)
{
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(data, &error);
    // Empty data is a parse error and gives nothing, while "{}" gives an empty map.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, ScreenState> states;
    const auto object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it->isObject())
            return std::nullopt;
        const auto state = fromJson(it->toObject());
        if (!state)
            return std::nullopt;
        states.insert(it.key(), *state);
    }
    return states;
}

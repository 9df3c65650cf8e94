/*
 * Collects fields in one JSON object, which `bytes` then serialises. The optional writes skip an
 * empty value, so the reader finds no key and returns none again.
 */
#include "Shared/JsonFieldWriter.h"

#include <QJsonDocument>

#include <cmath>

void JsonFieldWriter::optionalText(QStringView key, const std::optional<QString> &value)
{
    if (value)
        m_object.insert(key, *value);
}

void JsonFieldWriter::number(QStringView key, double value)
{
    // Infinity or NaN becomes 0 here so that the required key is still there for the reader.
    m_object.insert(key, std::isfinite(value) ? value : 0.0);
}

void JsonFieldWriter::optionalNumber(QStringView key, std::optional<double> value)
{
    if (value && std::isfinite(*value))
        m_object.insert(key, *value);
}

void JsonFieldWriter::optionalBoolean(QStringView key, std::optional<bool> value)
{
    if (value)
        m_object.insert(key, *value);
}

void JsonFieldWriter::optionalDate(QStringView key, std::optional<SharedDate> value)
{
    // Going through `optionalNumber` means a date whose seconds are not finite leaves no key
    // either.
    if (value)
        optionalNumber(key, value->seconds);
}

void JsonFieldWriter::optionalInteger(QStringView key, std::optional<qint64> value)
{
    if (value)
        m_object.insert(key, *value);
}

QByteArray JsonFieldWriter::bytes() const
{
    return QJsonDocument(m_object).toJson(QJsonDocument::Compact);
}

#pragma once

#include "Shared/SharedDate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Writes the fields of one JSON object by the rules of the shared files: an
// absent optional field leaves no key (never null). A number that is not
// finite cannot be written in JSON: a required one is written as 0 and an
// optional one is left out, so that one bad value never stops every later
// write of a file.
class JsonFieldWriter
{
public:
    void text(QStringView key, const QString &value) { m_object.insert(key, value); }
    void optionalText(QStringView key, const std::optional<QString> &value);
    void number(QStringView key, double value);
    void optionalNumber(QStringView key, std::optional<double> value);
    void boolean(QStringView key, bool value) { m_object.insert(key, value); }
    void optionalBoolean(QStringView key, std::optional<bool> value);
    void date(QStringView key, SharedDate value) { number(key, value.seconds); }
    void optionalDate(QStringView key, std::optional<SharedDate> value);
    void integer(QStringView key, qint64 value) { m_object.insert(key, value); }
    void optionalInteger(QStringView key, std::optional<qint64> value);
    void array(QStringView key, const QJsonArray &value) { m_object.insert(key, value); }

    const QJsonObject &object() const { return m_object; }
    // The compact JSON text of the object.
    QByteArray bytes() const;

private:
    QJsonObject m_object;
};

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

    // The same writes by the type of what is written, so that a file's
    // fields can be listed once for JsonFieldReader and this writer alike.
    void field(QStringView key, const QString &value) { text(key, value); }
    void field(QStringView key, const std::optional<QString> &value) { optionalText(key, value); }
    void field(QStringView key, const double &value) { number(key, value); }
    void field(QStringView key, const std::optional<double> &value) { optionalNumber(key, value); }
    void field(QStringView key, const bool &value) { boolean(key, value); }
    void field(QStringView key, const std::optional<bool> &value) { optionalBoolean(key, value); }
    void field(QStringView key, const SharedDate &value) { date(key, value); }
    void field(QStringView key, const std::optional<SharedDate> &value) { optionalDate(key, value); }
    void field(QStringView key, const qint64 &value) { integer(key, value); }
    void field(QStringView key, const std::optional<qint64> &value) { optionalInteger(key, value); }
    // A list whose elements' fields `elementFields(writer, element)` lists.
    template <typename T, typename ElementFields>
    void field(QStringView key, const QList<T> &value, ElementFields elementFields)
    {
        QJsonArray elements;
        for (const T &element : value) {
            JsonFieldWriter writer;
            elementFields(writer, element);
            elements.append(writer.object());
        }
        array(key, elements);
    }

    const QJsonObject &object() const { return m_object; }
    // The compact JSON text of the object.
    QByteArray bytes() const;

private:
    QJsonObject m_object;
};

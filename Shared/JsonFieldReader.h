#pragma once

#include "Shared/SharedDate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reads the fields of one JSON object by the rules of the shared files:
// unknown keys are ignored, an optional key that is missing or null is
// absent, and a required key that is missing or any key of the wrong JSON
// type fails the whole object. After a failure the values read are
// meaningless; the caller looks at `failed()` once at the end.
class JsonFieldReader
{
public:
    explicit JsonFieldReader(QJsonObject object) : m_object(std::move(object)) {}

    // The object of a document, or a failed reader when the bytes are not one.
    static JsonFieldReader fromDocument(const QByteArray &bytes);

    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }

    QString text(QStringView key);
    std::optional<QString> optionalText(QStringView key);
    double number(QStringView key);
    std::optional<double> optionalNumber(QStringView key);
    bool boolean(QStringView key);
    std::optional<bool> optionalBoolean(QStringView key);
    SharedDate date(QStringView key) { return SharedDate{number(key)}; }
    std::optional<SharedDate> optionalDate(QStringView key);
    // A number with no fractional part that fits 64 bits.
    qint64 integer(QStringView key);
    std::optional<qint64> optionalInteger(QStringView key);
    // A list whose elements are each read by `readElement(JsonFieldReader &)`;
    // an element that is not an object, or whose reading fails, fails this reader.
    template <typename T, typename ReadElement>
    QList<T> list(QStringView key, ReadElement readElement);

    // The same reads by the type of what receives them, so that a file's
    // fields can be listed once for JsonFieldWriter and this reader alike.
    void field(QStringView key, QString &value) { value = text(key); }
    void field(QStringView key, std::optional<QString> &value) { value = optionalText(key); }
    void field(QStringView key, double &value) { value = number(key); }
    void field(QStringView key, std::optional<double> &value) { value = optionalNumber(key); }
    void field(QStringView key, bool &value) { value = boolean(key); }
    void field(QStringView key, std::optional<bool> &value) { value = optionalBoolean(key); }
    void field(QStringView key, SharedDate &value) { value = date(key); }
    void field(QStringView key, std::optional<SharedDate> &value) { value = optionalDate(key); }
    void field(QStringView key, qint64 &value) { value = integer(key); }
    void field(QStringView key, std::optional<qint64> &value) { value = optionalInteger(key); }
    // A list whose elements' fields `elementFields(reader, element)` lists.
    template <typename T, typename ElementFields>
    void field(QStringView key, QList<T> &value, ElementFields elementFields)
    {
        value = list<T>(key, [&](JsonFieldReader &reader) {
            T element;
            elementFields(reader, element);
            return element;
        });
    }

private:
    // The value of a present key; none for an absent one, failing when it is required.
    std::optional<QJsonValue> present(QStringView key, bool required);

    QJsonObject m_object;
    bool m_failed = false;
};

template <typename T, typename ReadElement>
QList<T> JsonFieldReader::list(QStringView key, ReadElement readElement)
{
    QList<T> elements;
    const auto value = present(key, true);
    if (!value)
        return elements;
    if (!value->isArray()) {
        fail();
        return elements;
    }
    const auto array = value->toArray();
    elements.reserve(array.size());
    for (const auto &element : array) {
        if (!element.isObject()) {
            fail();
            return {};
        }
        JsonFieldReader reader(element.toObject());
        T decoded = readElement(reader);
        if (reader.failed()) {
            fail();
            return {};
        }
        elements.append(std::move(decoded));
    }
    return elements;
}

/*
 * Reads typed fields out of one JSON object and gathers every failure in a single flag. The
 * optional reads look a key up through `present` and check its JSON type; the required ones first
 * ask `present` to insist on the key, then hand over to their optional twin. Dates and integers
 * are built on the number reads. A failed read still returns a plain default, so a caller can read
 * all its fields in a row and test `failed()` afterwards.
 */
#include "Shared/JsonFieldReader.h"

#include <QJsonDocument>

#include <cmath>

JsonFieldReader JsonFieldReader::fromDocument(const QByteArray &bytes)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(bytes, &error);
    // `object()` is empty when the document holds no object, so a reader can be built before the
    // failure is known.
    JsonFieldReader reader(document.object());
    if (error.error != QJsonParseError::NoError || !document.isObject())
        reader.fail();
    return reader;
}

std::optional<QJsonValue> JsonFieldReader::present(QStringView key, bool required)
{
    const auto value = m_object.value(key);
    // A missing key comes back as undefined, so it and an explicit null are treated alike.
    if (value.isUndefined() || value.isNull()) {
        if (required)
            fail();
        return std::nullopt;
    }
    return value;
}

QString JsonFieldReader::text(QStringView key)
{
    // This check makes an absent key a failure; `optionalText` alone would return none without
    // failing.
    if (!present(key, true))
        return {};
    return optionalText(key).value_or(QString());
}

std::optional<QString> JsonFieldReader::optionalText(QStringView key)
{
    const auto value = present(key, false);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        fail();
        return std::nullopt;
    }
    return value->toString();
}

double JsonFieldReader::number(QStringView key)
{
    if (!present(key, true))
        return 0;
    return optionalNumber(key).value_or(0);
}

std::optional<double> JsonFieldReader::optionalNumber(QStringView key)
{
    const auto value = present(key, false);
    if (!value)
        return std::nullopt;
    if (!value->isDouble()) {
        fail();
        return std::nullopt;
    }
    return value->toDouble();
}

bool JsonFieldReader::boolean(QStringView key)
{
    if (!present(key, true))
        return false;
    return optionalBoolean(key).value_or(false);
}

std::optional<bool> JsonFieldReader::optionalBoolean(QStringView key)
{
    const auto value = present(key, false);
    if (!value)
        return std::nullopt;
    if (!value->isBool()) {
        fail();
        return std::nullopt;
    }
    return value->toBool();
}

std::optional<SharedDate> JsonFieldReader::optionalDate(QStringView key)
{
    // A value of the wrong type has already failed the reader in `optionalNumber`, so none is
    // simply passed on.
    const auto seconds = optionalNumber(key);
    if (!seconds)
        return std::nullopt;
    return SharedDate{*seconds};
}

qint64 JsonFieldReader::integer(QStringView key)
{
    if (!present(key, true))
        return 0;
    return optionalInteger(key).value_or(0);
}

std::optional<qint64> JsonFieldReader::optionalInteger(QStringView key)
{
    const auto number = optionalNumber(key);
    if (!number)
        return std::nullopt;
    // 2^63 is exactly representable; every double below it converts
    if (std::trunc(*number) != *number || *number < -9223372036854775808.0 || *number >= 9223372036854775808.0) {
        // 1.5 ends here for its fraction and 1e19 for its size, while 3.0 is accepted as 3.
        fail();
        return std::nullopt;
    }
    return qint64(*number);
}

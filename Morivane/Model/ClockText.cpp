/*
 * Formats a time with the locale's short format after cutting its seconds field: "HH:mm:ss"
 * becomes "HH:mm", separator included.
 */
#include "Model/ClockText.h"

#include <QRegularExpression>

QString hourMinute(QTime time, const QLocale &locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    const QString format = locale.timeFormat(QLocale::ShortFormat).remove(seconds).trimmed();
    return locale.toString(time, format);
}

#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// A clock time as the locale writes hours and minutes ("21:05", "9:05 PM"),
// never with seconds: some locales' short form still carries them.
QString hourMinute(QTime time, const QLocale &locale = QLocale());

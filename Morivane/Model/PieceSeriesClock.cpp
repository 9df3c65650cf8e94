/*
 * Picks which frame of a day series shows at a given instant and which follows, from times held as
 * fractions of a day, and writes those times as clock text.
 */
#include "Model/Piece.h"

#include "Model/ClockText.h"

#include <QLocale>
#include <QTime>

#include <cmath>

double Piece::dayFraction(QTime time)
{
    return (time.hour() * 60 + time.minute()) / 1440.0;
}

std::optional<Piece::Frames> Piece::current(const QList<Moment> &frames, const QDateTime &at, const QTimeZone &zone)
{
    if (frames.isEmpty())
        return std::nullopt;
    const double fraction = dayFraction(at.toTimeZone(zone).time());
    // Before the first frame's time, the previous evening's last frame still shows.
    qsizetype now = frames.size() - 1;
    for (qsizetype i = frames.size() - 1; i >= 0; --i) {
        if (frames.at(i).dayFraction <= fraction) {
            now = i;
            break;
        }
    }
    return Frames{frames.at(now), frames.at((now + 1) % frames.size())};
}

QString Piece::switchTime(const Moment &moment)
{
    const double minutes = std::round(moment.dayFraction * 24 * 60);
    if (!std::isfinite(minutes))
        return QStringLiteral("00:00");
    // A fraction of 1.0 gives 1440, brought back to 00:00.
    int m = int(std::fmod(minutes, 1440.0));
    if (m < 0)
        m += 1440;
    return hourMinute(QTime(m / 60, m % 60));
}

/*
 * Queues pose work, shows notices that clear themselves after a delay, and chooses the video loop
 * with the displays that play it. Jobs go through m_queue, and the caller's coroutine resumes when
 * its own job is done. Notices share m_noticeToken, which tells a scheduled clearing whether its
 * notice is still the latest one.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Services/Sky/WeatherService.h"

#include "Foundation/Log.h"
#include "Platform/ClockSleep.h"

#include <algorithm>

QCoro::Task<> WallpaperService::enqueue(SerialQueue::Job job)
{
    auto queued = m_queue.enqueue(std::move(job));
    co_await std::move(queued);
}

void WallpaperService::post(Notice::Kind kind, const QString &text)
{
    // what the user was told, for a report of a problem
    qCInfo(lcFond, "%s : %s", kind == Notice::Kind::error ? "avis d'erreur" : "avis", qUtf8Printable(text));
    setNotice(Notice{kind, text});
    const int token = ++m_noticeToken;
    // The coroutine below takes its values as parameters, not captures: its frame keeps the
    // parameters, while the temporary lambda is gone after the first suspension.
    const auto delay = kind == Notice::Kind::error ? kErrorNoticeTime : kInfoNoticeTime;
    // Not kept and never cancelled: a newer notice only changes the token.
    [](QPointer<WallpaperService> self, Platform::Clock &clock, std::chrono::milliseconds delay,
       int token) -> QCoro::Task<> {
        auto sleeping = Platform::sleepFor(clock, delay);
        co_await std::move(sleeping);
        // If notice 1 took token 1 and notice 2 came before its delay ended, the first clearing
        // finds token 2 and leaves the newer text in place.
        if (self && self->m_noticeToken == token)
            self->setNotice(std::nullopt);
    }(this, m_clock, delay, token);
}

void WallpaperService::clearNotice()
{
    // a newer token: the clearing already scheduled no longer matches
    ++m_noticeToken;
    setNotice(std::nullopt);
}

std::optional<QUrl> WallpaperService::effectiveLoop(const Piece &piece) const
{
    const auto sky = m_weather->effective();
    return piece.loopState(sky.weather, sky.moment, m_weather->season(), m_weather->positionName());
}

std::optional<std::pair<QUrl, QSet<QString>>> WallpaperService::loopChoice(const QHash<QString, ScreenState> &states,
                                                                           const std::optional<QUrl> &preferred)
{
    std::optional<QUrl> loop = preferred;
    if (!loop) {
        QList<QUrl> loops;
        for (const auto &state : states) {
            if (state.loopURL)
                loops.append(*state.loopURL);
        }
        // A QHash iterates in no fixed order; sorting by path makes the same states give the same
        // loop.
        std::stable_sort(loops.begin(), loops.end(),
                         [](const QUrl &a, const QUrl &b) { return a.path() < b.path(); });
        if (loops.isEmpty())
            return std::nullopt;
        loop = loops.first();
    }
    QSet<QString> screens;
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (it->loopURL == loop)
            screens.insert(it.key());
    }
    // A preferred loop that no display carries gives nothing; it is not replaced by another one.
    if (screens.isEmpty())
        return std::nullopt;
    return std::pair{*loop, screens};
}

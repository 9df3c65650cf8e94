/*
 * Turns each widget button into a command sent to the application, a face word written to disk, or
 * both. The audio functions only pick an action and its optional text value, then hand over to one
 * coroutine that sends the command and waits. The task they return ends with that wait. The timer
 * is the one button that also writes the face, before its command goes out.
 */
#include "Shared/WidgetIntents.h"

#include "Shared/WidgetFace.h"

#include <QCoreApplication>

namespace WidgetIntents {

namespace {

// Takes its arguments by value: the callers are plain functions that return the task at once, so a
// reference to their parameters would dangle while the coroutine is suspended.
QCoro::Task<> sendAndWait(WidgetCommand::Action action, std::optional<QString> value, SharedDate now,
                          WidgetCommand::Wait wait)
{
    // A local of the coroutine, so the command stays alive in its frame for the whole wait.
    const WidgetCommand command{action, std::move(value), now};
    auto answer = command.sendAndWait(std::move(wait));
    // The result of the wait is discarded: the caller learns that it is over, not how it went.
    co_await std::move(answer);
}

} // namespace

QString title(Intent intent)
{
    switch (intent) {
    case Intent::PlayPause:
        return QCoreApplication::translate("WidgetIntents", "Écouter ou mettre en pause");
    case Intent::PreviousTrack:
        return QCoreApplication::translate("WidgetIntents", "Morceau précédent");
    case Intent::NextTrack:
        return QCoreApplication::translate("WidgetIntents", "Morceau suivant");
    case Intent::ToggleSound:
        return QCoreApplication::translate("WidgetIntents", "Ajouter ou retirer un son");
    case Intent::Timer:
        return QCoreApplication::translate("WidgetIntents", "Minuteur de veille");
    case Intent::ToggleMusic:
        return QCoreApplication::translate("WidgetIntents", "Couper ou rallumer la musique");
    case Intent::Face:
        return QCoreApplication::translate("WidgetIntents", "Changer de face");
    }
    // Reached only by a value outside the enumeration, which gets an empty title.
    return {};
}

QCoro::Task<> playPause(SharedDate now, WidgetCommand::Wait wait)
{
    return sendAndWait(WidgetCommand::Action::Toggle, std::nullopt, now, std::move(wait));
}

QCoro::Task<> previousTrack(SharedDate now, WidgetCommand::Wait wait)
{
    return sendAndWait(WidgetCommand::Action::Previous, std::nullopt, now, std::move(wait));
}

QCoro::Task<> nextTrack(SharedDate now, WidgetCommand::Wait wait)
{
    return sendAndWait(WidgetCommand::Action::Next, std::nullopt, now, std::move(wait));
}

QCoro::Task<> toggleSound(QString soundID, SharedDate now, WidgetCommand::Wait wait)
{
    return sendAndWait(WidgetCommand::Action::ToggleSound, std::move(soundID), now, std::move(wait));
}

QCoro::Task<> timer(qint64 minutes, SharedDate now, WidgetCommand::Wait wait)
{
    // Written before the task is created, so the face has changed even if the caller never waits
    // for the answer.
    WidgetFace::save(QStringLiteral("play"));
    // number() ignores the locale: 1500 goes out as "1500", without a group separator.
    return sendAndWait(WidgetCommand::Action::Timer, QString::number(minutes), now, std::move(wait));
}

QCoro::Task<> toggleMusic(SharedDate now, WidgetCommand::Wait wait)
{
    return sendAndWait(WidgetCommand::Action::ToggleMusic, std::nullopt, now, std::move(wait));
}

void face(const QString &word)
{
    WidgetFace::save(word);
}

} // namespace WidgetIntents

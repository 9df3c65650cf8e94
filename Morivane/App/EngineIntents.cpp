/*
 * Carries the intents' requests to the wallpaper engine. The loop and bare desktop calls pass
 * straight through, while a random pose is awaited and its outcome turned into a title with an
 * optional failure text.
 */
#include "App/EngineIntents.h"

#include "Services/Wallpaper/WallpaperService.h"

#include <QPointer>

EngineIntents::EngineIntents(WallpaperService &wallpaper)
    : m_wallpaper(wallpaper)
{
}

QCoro::Task<std::optional<IntentBridge::RandomPose>> EngineIntents::applyRandom()
{
    // The engine may be destroyed while the pose is awaited, so after the wait it is reached only
    // through this guarded pointer, not the reference.
    const QPointer<WallpaperService> wallpaper(&m_wallpaper);
    auto posing = m_wallpaper.applyRandom();
    const auto pose = co_await std::move(posing);
    if (!pose)
        co_return std::nullopt;
    IntentBridge::RandomPose answer{pose->piece.title, std::nullopt};
    if (!pose->posed) {
        // The pose's own problem is the notice it left.
        const auto notice = wallpaper ? wallpaper->notice() : std::nullopt;
        // A notice of another kind does not explain the failure, so the general sentence stands
        // in.
        answer.failure = notice && notice->kind == Notice::Kind::error
                             ? notice->text
                             : QCoreApplication::translate("EngineIntents", "La scène n'a pas pu être posée.");
    }
    co_return answer;
}

bool EngineIntents::animateLoops() const
{
    return m_wallpaper.animateLoops();
}

void EngineIntents::setAnimateLoops(bool on)
{
    m_wallpaper.setAnimateLoops(on);
}

bool EngineIntents::bareDesktop() const
{
    return m_wallpaper.bareDesktop();
}

void EngineIntents::toggleBareDesktop()
{
    m_wallpaper.toggleBareDesktop();
}

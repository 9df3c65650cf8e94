/*
 * Declares the adapter through which the intents' bridge drives the wallpaper engine.
 */
#pragma once

#include "App/IntentBridge.h"

class WallpaperService;

// What the intents may do with the wallpaper engine.
class EngineIntents : public IntentBridge::Engine
{
public:
    explicit EngineIntents(WallpaperService &wallpaper);

    QCoro::Task<std::optional<IntentBridge::RandomPose>> applyRandom() override;
    bool animateLoops() const override;
    void setAnimateLoops(bool on) override;
    bool bareDesktop() const override;
    void toggleBareDesktop() override;

private:
    // Held by reference, not owned: the engine must outlive the calls made here.
    WallpaperService &m_wallpaper;
};

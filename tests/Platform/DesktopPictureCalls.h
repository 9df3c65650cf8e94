#pragma once

#include "Platform/DesktopPictures.h"

#include "Await.h"

// A desktop-picture call run to its end while the main thread turns.
inline std::optional<QUrl> current(Platform::DesktopPictures &pictures, const Platform::DisplayInfo &display)
{
    return await(pictures.currentPicture(display));
}

// A set run to its end; its reason, when refused, in `error`.
inline bool set(Platform::DesktopPictures &pictures, const QUrl &file, const Platform::DisplayInfo &display,
                QString *error = nullptr)
{
    const auto result = await(pictures.setPicture(file, display));
    if (error)
        *error = result.error;
    return result.shown;
}

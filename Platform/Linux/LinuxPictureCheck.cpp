/*
 * Turns the picture decoder's verdict into an optional problem text, with a fixed message when the
 * decoder fails without one.
 */
#include "Platform/Linux/LinuxPictureCheck.h"

#include "PictureFile.h"

namespace Platform {

std::optional<QString> LinuxPictureCheck::problem(const QString &path) const
{
    QString error;
    if (PictureFile::check(path, &error))
        return std::nullopt;
    return error.isEmpty() ? QStringLiteral("image illisible") : error;
}

} // namespace Platform

#pragma once

#include "Platform/PictureCheck.h"

namespace Platform {

// Checks pictures with the decoder the desktop pictures go through.
class LinuxPictureCheck : public PictureCheck
{
public:
    std::optional<QString> problem(const QString &path) const override;
};

} // namespace Platform

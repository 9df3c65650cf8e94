/*
 * Derives the language code and the percentage format from InterfaceLanguage's answer, asked for
 * again at each call and not kept here.
 */
#include "Foundation/AppLanguage.h"

#include "Shared/InterfaceLanguage.h"

namespace AppLanguage {

bool isFrench()
{
    return InterfaceLanguage::isFrench();
}

QString code()
{
    return isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

QString percent(int value)
{
    return QString::number(value) + (isFrench() ? QStringLiteral(" %") : QStringLiteral("%"));
}

void updateTranslations()
{
    InterfaceLanguage::install();
}

} // namespace AppLanguage

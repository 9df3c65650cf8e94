#include "App/AppLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace AppLanguage {

namespace {
// The application's own localisations, the development language first.
const QStringList kLocalizations = {QStringLiteral("fr"), QStringLiteral("en")};

// Like the platform's choice of a bundle localisation: the first of the user's
// languages that the application ships, else "en".
QString preferredLocalization()
{
    for (const auto &language : QLocale().uiLanguages()) {
        const auto lower = language.toLower();
        for (const auto &ours : kLocalizations) {
            if (lower == ours || lower.startsWith(ours + QLatin1Char('-')) || lower.startsWith(ours + QLatin1Char('_')))
                return lower;
        }
    }
    return QStringLiteral("en");
}
} // namespace

bool isFrench()
{
    return preferredLocalization().startsWith(QLatin1String("fr"));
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
    static QTranslator *english = nullptr;
    const bool wanted = !isFrench();
    if (wanted == (english != nullptr))
        return;
    if (wanted) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/morivane_en.qm")) && QCoreApplication::installTranslator(translator.get()))
            english = translator.release();
    } else {
        QCoreApplication::removeTranslator(english);
        delete english;
        english = nullptr;
    }
}

} // namespace AppLanguage

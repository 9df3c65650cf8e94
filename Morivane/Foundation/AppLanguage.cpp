#include "Foundation/AppLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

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
    // one English file per subsystem, compiled in under ":/i18n"
    static std::vector<std::unique_ptr<QTranslator>> english;
    // installed in an application object that is gone (the command line is
    // read before the application's own exists): installed again
    static QCoreApplication *installedIn = nullptr;
    if (installedIn != QCoreApplication::instance()) {
        english.clear();
        installedIn = QCoreApplication::instance();
    }
    const bool wanted = !isFrench();
    if (wanted == !english.empty())
        return;
    if (wanted) {
        const auto files = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_en.qm")}, QDir::Files, QDir::Name);
        for (const auto &file : files) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(QStringLiteral(":/i18n/") + file) && QCoreApplication::installTranslator(translator.get()))
                english.push_back(std::move(translator));
        }
    } else {
        for (auto &translator : english)
            QCoreApplication::removeTranslator(translator.get());
        english.clear();
    }
}

} // namespace AppLanguage

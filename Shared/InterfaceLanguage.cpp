#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace InterfaceLanguage {

namespace {
// Our own localisations, the development language first.
const QStringList kLocalizations = {QStringLiteral("fr"), QStringLiteral("en")};

// Like the platform's choice of a bundle localisation: the first of the user's
// languages that we ship, else "en".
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

enum class Installed { none, english, french };
} // namespace

bool isFrench()
{
    return preferredLocalization().startsWith(QLatin1String("fr"));
}

void install()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    static Installed installed = Installed::none;
    // installed in an application object that is gone (the command line is
    // read before the application's own exists): installed again
    static QCoreApplication *installedIn = nullptr;
    if (installedIn != QCoreApplication::instance()) {
        translators.clear();
        installed = Installed::none;
        installedIn = QCoreApplication::instance();
    }
    const Installed wanted = isFrench() ? Installed::french : Installed::english;
    if (wanted == installed)
        return;
    for (auto &translator : translators)
        QCoreApplication::removeTranslator(translator.get());
    translators.clear();
    installed = wanted;

    const auto add = [](std::unique_ptr<QTranslator> translator) {
        if (QCoreApplication::installTranslator(translator.get()))
            translators.push_back(std::move(translator));
    };
    // English: one file per subsystem, Qt's own texts being English already.
    // French: our texts are the keys themselves; Qt's come from "qt_fr",
    // which gathers its modules (base, declarative, multimedia…), and the
    // few it lacks from ours.
    const bool english = wanted == Installed::english;
    const auto files = QDir(QStringLiteral(":/i18n"))
                           .entryList({english ? QStringLiteral("*_en.qm") : QStringLiteral("*_fr.qm")}, QDir::Files, QDir::Name);
    for (const auto &file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/") + file))
            add(std::move(translator));
    }
    if (!english) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLocale(QLocale::French), QStringLiteral("qt"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            add(std::move(translator));
    }
}

} // namespace InterfaceLanguage

#pragma once

#include <QString>

// The interface language: French unless the user's preferred language is
// one we ship in another language (English).
namespace AppLanguage {

// True when the first preferred localisation, lower-cased, begins with "fr".
bool isFrench();
// "fr" when French, otherwise "en".
QString code();
// "7 %" in French, "7%" otherwise.
QString percent(int value);
// Loads the English texts when the interface is not French and unloads them
// when it is; called at start-up and whenever the preferred language changes.
void updateTranslations();

} // namespace AppLanguage

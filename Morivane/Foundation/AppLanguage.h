#pragma once

#include <QString>

// The interface language (InterfaceLanguage) as the application's floors ask it.
namespace AppLanguage {

// True when the first preferred localisation, lower-cased, begins with "fr".
bool isFrench();
// "fr" when French, otherwise "en".
QString code();
// "7 %" in French, "7%" otherwise.
QString percent(int value);
// Our English texts when the interface is not French, Qt's own French texts
// when it is (InterfaceLanguage::install); called at start-up and whenever
// the preferred language changes.
void updateTranslations();

} // namespace AppLanguage

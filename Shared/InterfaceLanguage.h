#pragma once

#include <QString>

// The interface language of every program of ours (the application, the
// widget, the screen saver): French unless the user's preferred language is
// one we ship in another language (English). One language per session: our
// string tables and Qt's own texts follow the same choice.
namespace InterfaceLanguage {

// True when the first of the user's languages that we ship, lower-cased,
// begins with "fr".
bool isFrench();
// Installs, in the running application object, the English tables compiled
// in under ":/i18n" when the interface is not French, and Qt's own texts
// (dialogs, text fields' menus) in French when it is; takes out what no
// longer applies. Called at start and whenever the preferred language changes.
void install();

} // namespace InterfaceLanguage

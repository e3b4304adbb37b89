#pragma once
// The windows' language: Spanish, the language they are written in, or English from the program's
// catalogue. The choice is remembered in the user's settings and takes effect at start-up.

#include <QString>

#include <string_view>

#include "model/language.hpp"

namespace tav {

// The language to start in: TAVIRELO_LANG ("es" or "en") when set, else the remembered choice,
// else Spanish.
Language ChosenLanguage();
// Remembers the choice for the next start.
void RememberLanguage(Language language);
// Replaces the translators installed in the application by those of `language`: Qt's own dialogs
// and buttons and the program's catalogue. Spanish needs no catalogue of the program's: its texts
// are the source.
void InstallLanguage(Language language);
// The language installed last (Spanish before any).
Language InstalledLanguage();

// A message of the core (written in Spanish) in the installed language.
QString Said(std::string_view coreMessage);

// "es" or "en", as in the settings and the environment.
QString LanguageCode(Language language);

}  // namespace tav

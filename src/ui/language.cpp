#include "ui/language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include "run/voice.hpp"

namespace tav {

namespace {

constexpr const char* kLanguageKey = "ventanas/idioma";
constexpr const char* kOrganisation = "tavirelo";
constexpr const char* kProgram = "tavirelo";
// The translators this module installed are the application's children of this name, so that a
// later choice finds and replaces them; the language they stand for is the application's property.
constexpr const char* kTranslatorName = "tavirelo-language";
constexpr const char* kLanguageProperty = "tavireloLanguage";

}  // namespace

QString LanguageCode(Language language) {
  return language == Language::English ? QStringLiteral("en") : QStringLiteral("es");
}

Language ChosenLanguage() {
  const QString fromEnvironment = qEnvironmentVariable("TAVIRELO_LANG").trimmed().toLower();
  if (fromEnvironment == "en") return Language::English;
  if (fromEnvironment == "es") return Language::Spanish;
  const QSettings settings(kOrganisation, kProgram);
  return settings.value(kLanguageKey).toString() == "en" ? Language::English : Language::Spanish;
}

void RememberLanguage(Language language) {
  QSettings settings(kOrganisation, kProgram);
  settings.setValue(kLanguageKey, LanguageCode(language));
}

void InstallLanguage(Language language) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  for (QTranslator* old :
       application->findChildren<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(old);
    delete old;
  }
  application->setProperty(kLanguageProperty, LanguageCode(language));
  // Qt's own texts are English already; the program's are Spanish already.
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const auto install = [application](const QString& file, const QString& folder) {
    auto* translator = new QTranslator(application);
    translator->setObjectName(kTranslatorName);
    // Without the file installed the texts stay in the source's language; nothing else changes.
    if (translator->load(file, folder)) {
      QCoreApplication::installTranslator(translator);
    } else {
      delete translator;
    }
  };
  if (language == Language::Spanish) {
    install("qtbase_es", qtFolder);
  } else {
    install("tavirelo_en", ":/i18n");
  }
}

QString Said(std::string_view coreMessage) {
  return QString::fromStdString(Say(coreMessage, InstalledLanguage()));
}

Language InstalledLanguage() {
  const QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return Language::Spanish;
  return application->property(kLanguageProperty).toString() == "en" ? Language::English
                                                                     : Language::Spanish;
}

}  // namespace tav

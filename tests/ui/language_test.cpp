// The windows' language: Spanish as written, English from the program's catalogue, the choice
// remembered, and every window text of the catalogue translated.

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <optional>

#include "gui_test_support.hpp"
#include "ui/chart_window.hpp"
#include "ui/furnace_dialog.hpp"
#include "ui/language.hpp"
#include "ui/train_dialog.hpp"

namespace tav::test {

namespace {

// Every text a window shows of its own: captions, labels, buttons, menus and their items, table
// headers, placeholders and chart titles, each with the object it belongs to.
QStringList WindowTexts(const QWidget& window) {
  QStringList texts;
  const auto add = [&texts](const QObject* owner, const QString& text) {
    if (!text.isEmpty()) texts << owner->objectName() + ": " + text;
  };
  add(&window, window.windowTitle());
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isWindow()) continue;  // another window, collected on its own
    if (const auto* label = qobject_cast<const QLabel*>(widget)) add(label, label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      add(button, button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) add(box, box->title());
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
      add(field, field->placeholderText());
    if (const auto* pane = qobject_cast<const QPlainTextEdit*>(widget))
      add(pane, pane->placeholderText());
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) add(menu, menu->title());
    if (const auto* table = qobject_cast<const QTableWidget*>(widget)) {
      for (int column = 0; column < table->columnCount(); ++column)
        if (const QTableWidgetItem* item = table->horizontalHeaderItem(column))
          add(table, item->text());
    }
    if (const auto* view = qobject_cast<const QChartView*>(widget)) {
      add(view, view->chart()->title());
      for (const QAbstractAxis* axis : view->chart()->axes()) add(view, axis->titleText());
    }
  }
  for (const QAction* action : window.findChildren<QAction*>())
    if (!action->isSeparator()) add(action, action->text());
  return texts;
}

// The texts of every window the program opens from its main window, built afresh in the
// language installed now.
QStringList ProgramTexts() {
  WindowsFixture fixture;
  if (!fixture.Ready()) return {"the main window did not become active"};
  fixture.Main().GraficoConversion1Click();
  fixture.Main().Ayuda1Click();
  fixture.Main().Horno1Click();
  fixture.Main().Tren1Click();
  QStringList texts = WindowTexts(fixture.Main());
  texts += WindowTexts(fixture.Editor());
  if (fixture.Main().ChartWindow() != nullptr) texts += WindowTexts(*fixture.Main().ChartWindow());
  if (fixture.Main().HelpWindow() != nullptr) texts += WindowTexts(*fixture.Main().HelpWindow());
  if (fixture.Main().FurnaceDialog() == nullptr || fixture.Main().TrainDialog() == nullptr)
    return texts << "the furnace and train windows did not open";
  texts += WindowTexts(*fixture.Main().FurnaceDialog());
  texts += WindowTexts(*fixture.Main().TrainDialog());
  return texts;
}

// A text that reads as Spanish: its letters, its punctuation or one of its commonest words.
bool LooksSpanish(const QString& text) {
  static const QRegularExpression spanish(
      "[áéíóúñÁÉÍÓÚÑ¿¡«»]|\\b(de|del|la|las|el|los|en|por|con|sin|para|una?|y)\\b");
  return spanish.match(text).hasMatch();
}

// The catalogue's messages: source and finished translation, by context.
struct Message {
  QString Context;
  QString Source;
  QString Translation;
  bool Finished = false;
};

std::vector<Message> CatalogueMessages(const QString& path) {
  std::vector<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("message")) message = Message{context, {}, {}, false};
    if (xml.name() == QLatin1String("source")) message.Source = xml.readElementText();
    if (xml.name() == QLatin1String("translation")) {
      const QString type = xml.attributes().value("type").toString();
      message.Translation = xml.readElementText();
      message.Finished = type.isEmpty() && !message.Translation.isEmpty();
      messages.push_back(message);
    }
  }
  return messages;
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    InstallLanguage(Language::Spanish);
    qunsetenv("TAVIRELO_LANG");
  }

  // English and back, twice: each language's windows show the same texts each time, the
  // Spanish ones those of a program never switched.
  void switchingTwiceGivesTheFirstTextsBack() {
    QCOMPARE(InstalledLanguage(), Language::Spanish);
    const QStringList spanish = ProgramTexts();
    QVERIFY(spanish.contains("Form1: Cálculo del equilibrio químico modificado"));
    QVERIFY(spanish.contains("BitBtn4: &Calcular"));
    QVERIFY(spanish.contains("FurnaceDialog: Horno adiabático"));
    QVERIFY(spanish.contains("TrainDialog: Tren Claus"));
    InstallLanguage(Language::English);
    const QStringList english = ProgramTexts();
    QVERIFY(english.contains("Form1: Modified chemical equilibrium calculation"));
    QVERIFY(english.contains("BitBtn4: &Calculate"));
    QVERIFY(english.contains("FurnaceDialog: Adiabatic furnace"));
    QVERIFY(english.contains("TrainDialog: Claus train"));
    QCOMPARE(english.size(), spanish.size());
    InstallLanguage(Language::Spanish);
    QCOMPARE(ProgramTexts(), spanish);
    InstallLanguage(Language::English);
    QCOMPARE(ProgramTexts(), english);
  }

  // What the English windows show is English throughout (the few texts alike in both languages,
  // such as "P =" and "atm", aside).
  void englishWindowsShowNoSpanish() {
    InstallLanguage(Language::English);
    QStringList spanish;
    for (const QString& text : ProgramTexts())
      if (LooksSpanish(text.section(": ", 1))) spanish << text;
    QVERIFY2(spanish.isEmpty(), qPrintable("\n" + spanish.join("\n")));
  }

  // Every text of the catalogue has a finished English translation, and the catalogue built into
  // the program gives it.
  void everyCatalogueTextIsTranslated() {
    const std::vector<Message> messages = CatalogueMessages(TAV_TRANSLATIONS_FILE);
    QVERIFY(messages.size() > 100);
    QTranslator built;
    QVERIFY(built.load("tavirelo_en", ":/i18n"));
    QStringList untranslated;
    for (const Message& message : messages) {
      const QString given =
          built.translate(message.Context.toUtf8(), message.Source.toUtf8().constData());
      if (!message.Finished || given != message.Translation)
        untranslated << message.Context + ": " + message.Source;
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable("\n" + untranslated.join("\n")));
  }

  // The choice is remembered for the next start; the environment variable wins over it.
  void choiceIsRememberedAndTheEnvironmentWins() {
    qunsetenv("TAVIRELO_LANG");
    QCOMPARE(ChosenLanguage(), Language::Spanish);
    RememberLanguage(Language::English);
    QCOMPARE(ChosenLanguage(), Language::English);
    qputenv("TAVIRELO_LANG", "es");
    QCOMPARE(ChosenLanguage(), Language::Spanish);
    qunsetenv("TAVIRELO_LANG");
    RememberLanguage(Language::Spanish);
    QCOMPARE(ChosenLanguage(), Language::Spanish);
  }

  // "Idioma / Language…" remembers the language picked and says, in both languages, that it
  // applies at the next start; the open windows keep theirs.
  void menuItemRemembersTheChoice() {
    WindowsFixture fixture;
    QVERIFY(fixture.Ready());
    QStringList said;
    // The question is answered "English"; the box after it with OK.
    BoxAnswerer answerer([&said](const BoxAnswerer::Box& box) {
      said << box.Text;
      if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        if (auto* english = open->findChild<QAbstractButton*>("IdiomaEnglish")) english->click();
    });
    fixture.Main().Idioma1->trigger();
    QCOMPARE(ChosenLanguage(), Language::English);
    QCOMPARE(InstalledLanguage(), Language::Spanish);
    QCOMPARE(fixture.Main().BitBtn4->text(), QString("&Calcular"));
    QVERIFY2(said.join("\n").contains("next time it is started"), qPrintable(said.join("\n")));
    RememberLanguage(Language::Spanish);
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeLanguageTest() {
  return std::make_unique<tav::test::LanguageTest>();
}

#include "language_test.moc"

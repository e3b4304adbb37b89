// "Horno adiabático": opened by Ctrl+H from the main window, it shows the core's furnace result
// and hands the temperature to the main window; its settings are the case's furnace settings.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "claus/claus_train.hpp"
#include "equilibrium/UEquil.hpp"
#include "gui_test_support.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "run/case_file.hpp"
#include "ui/flow_fields.hpp"
#include "ui/furnace_dialog.hpp"
#include "ui/look.hpp"
#include "ui/plant_view.hpp"
#include "ui/train_dialog.hpp"

namespace tav::test {

namespace {

FurnaceResult CoreResult(bool addOxidant, double ratio = 2.0) {
  DataBank bank;
  LoadDataBank(bank, "banco.ban");
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  const FurnaceConditions conditions;
  return addOxidant ? AirForRatio(solver, DefaultFeed(), ratio, 0.21, conditions)
                    : AdiabaticTemperature(solver, DefaultFeed(), conditions);
}

// Types `text` over a field's text, as the user would (textEdited, not only textChanged).
void Type(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClicks(field, text);
}

// A figure's value by its label, as the window shows it.
QString FigureOf(const TFurnaceDialog& dialog, const QString& label) {
  const QTableWidget& table = *dialog.FiguresTable;
  for (int r = 0; r < table.rowCount(); ++r)
    if (table.item(r, 0)->text() == label) return table.item(r, 1)->text();
  return "(no figure " + label + ")";
}

bool operator==(const FurnaceSettings& a, const FurnaceSettings& b) {
  return a.InletTemperatureC == b.InletTemperatureC && a.HeatLossPercent == b.HeatLossPercent &&
         a.OxidantO2Fraction == b.OxidantO2Fraction && a.TargetRatio == b.TargetRatio;
}

}  // namespace

class FurnaceDialogTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  QTemporaryDir folder_;
  TForm1& Main() { return fixture_->Main(); }
  QString Path(const char* name) const { return folder_.filePath(name); }

  TFurnaceDialog& Open() { return fixture_->OpenFurnace(); }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    QVERIFY(folder_.isValid());
  }
  void cleanup() {
    fixture_.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void calculatesTheAirForTheRatioAndGivesTheTemperatureToTheMainWindow() {
    const QSize mainSize = Main().size();
    TFurnaceDialog& dialog = Open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Horno adiabático"));
    // A case without furnace settings: the defaults, and nothing edited.
    QCOMPARE(dialog.InletEdit->text(), Utf8(FormatReal(25.0)));
    QCOMPARE(dialog.HeatLossEdit->text(), Utf8(FormatReal(0.0)));
    QCOMPARE(dialog.OxygenEdit->text(), Utf8(FormatReal(0.21)));
    QCOMPARE(dialog.RatioEdit->text(), Utf8(FormatReal(2.0)));
    QVERIFY(!dialog.SettingsEdited());
    QVERIFY(!Main().CaseModified());
    QVERIFY(dialog.AddOxidantCheck->isChecked());
    QVERIFY(!dialog.UseTemperatureButton->isEnabled());

    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    const FurnaceResult expected = CoreResult(true);
    QCOMPARE(dialog.LastResult().Status, SolveStatus::Solved);
    QCOMPARE(dialog.LastResult().AdiabaticTemperatureK, expected.AdiabaticTemperatureK);
    QCOMPARE(dialog.LastResult().OxidantO2Mol, expected.OxidantO2Mol);
    // A case without a flow unit: the feed read as kmol/h, and said.
    QCOMPARE(FigureOf(dialog, "Temperatura adiabática"),
             PlantNumber(expected.AdiabaticTemperatureK - 273.15, 1) + " °C");
    QCOMPARE(FigureOf(dialog, "Aire al horno"),
             PlantFlow(expected.OxidantO2Mol + expected.OxidantN2Mol) + " kmol/h");
    QCOMPARE(FigureOf(dialog, "Relación H2S/SO2"), QString("2.0000"));
    QVERIFY(dialog.FlowFields->NoteLabel->text().contains("kmol/h"));
    // Nothing hidden needs scrolling at the window's size.
    for (const QTableWidget* table : {dialog.FiguresTable, dialog.StreamsTable})
      QVERIFY2(table->horizontalScrollBar()->maximum() == 0 &&
                   table->verticalScrollBar()->maximum() == 0,
               qPrintable(table->objectName()));
    QVERIFY(dialog.MessageLabel->text().isEmpty());

    QVERIFY(dialog.UseTemperatureButton->isEnabled());
    dialog.UseTemperatureButton->click();
    QCOMPARE(Main().Edit1->text(), Utf8(FormatReal(expected.AdiabaticTemperatureK - 273.15)));
    QCOMPARE(Main().size(), mainSize);
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());  // no run was made
  }

  void takesTheFeedAsItIsWithoutTheOxidant() {
    TFurnaceDialog& dialog = Open();
    dialog.AddOxidantCheck->setChecked(false);
    dialog.CalculateButton->click();
    QCOMPARE(dialog.LastResult().AdiabaticTemperatureK, CoreResult(false).AdiabaticTemperatureK);
    QVERIFY(FigureOf(dialog, "Aire al horno").startsWith("(no figure"));
    QCOMPARE(dialog.StreamsTable->columnCount(), 2);  // acid gas and furnace gas
  }

  void aTargetOutOfReachIsShownWithItsReason() {
    TFurnaceDialog& dialog = Open();
    dialog.RatioEdit->setText(Utf8(FormatReal(3.0)));
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY(answerer.Boxes().isEmpty());
    QCOMPARE(dialog.LastResult().Status, SolveStatus::Failed);
    QVERIFY2(dialog.MessageLabel->text().contains(Utf8(CoreResult(true, 3.0).Message)),
             qPrintable(dialog.MessageLabel->text()));
    QVERIFY(FigureOf(dialog, "Temperatura adiabática").startsWith("(no figure"));
    QVERIFY(!dialog.UseTemperatureButton->isEnabled());
  }

  // A bank from before the enthalpy data is named as the cause, not the working folder.
  void aBankWithoutEnthalpiesIsNamedAsTheCause() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile shipped("banco.ban");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    QCOMPARE(bytes.size(), 5392);
    bytes.replace(288 * 8, (432 - 288) * 8, QByteArray((432 - 288) * 8, '\0'));  // blocks 2, 3
    QFile old(QDir(folder.path()).filePath("banco.ban"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write(bytes) == bytes.size());
    old.close();
    DataBankPlaces places;
    places.WorkDir = folder.path().toStdString();
    Main().SetBankPlaces(places);

    TFurnaceDialog& dialog = Open();
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QVERIFY2(text.startsWith("El banco de datos no contiene datos de entalpía"), qPrintable(text));
    QVERIFY(!dialog.UseTemperatureButton->isEnabled());
  }

  void badFieldsGiveAnErrorBox() {
    TFurnaceDialog& dialog = Open();
    const struct {
      QLineEdit* field;
      const char* text;
      const char* mentions;
    } cases[] = {
        {dialog.InletEdit, "abc", "Temperatura de entrada: se esperaba un número real."},
        {dialog.HeatLossEdit, "100", "pérdida de calor"},
        {dialog.OxygenEdit, "0.1", "fracción de O2"},
    };
    for (const auto& c : cases) {
      const QString before = c.field->text();
      c.field->setText(c.text);
      BoxAnswerer answerer;
      dialog.CalculateButton->click();
      QCOMPARE(answerer.Boxes().size(), 1);
      QVERIFY2(answerer.Boxes()[0].Text.contains(c.mentions, Qt::CaseInsensitive),
               qPrintable(answerer.Boxes()[0].Text));
      QVERIFY(!dialog.UseTemperatureButton->isEnabled());
      c.field->setText(before);
    }
  }

  // The feed the editor left with an empty cell or a negative amount, or a main window's pressure
  // not above 0, never reaches the calculation: the box names the species or the field.
  void emptyOrImpossibleFeedIsRefusedNamingIt() {
    TFurnaceDialog& dialog = Open();
    const struct {
      int species;
      double amount;
      const char* pressure;
      const char* named;
    } cases[] = {
        {sp::H2S, EmptyValue, "     1.0000", "Los moles de H2S están vacíos"},
        {sp::O2, -5.0, "     1.0000", "Los moles de O2 no pueden ser negativos (-5.0000)."},
        {0, 0.0, "    -1.0000", "El campo P (presión, atm) debe ser mayor que 0"},
    };
    for (const auto& c : cases) {
      const ProblemState kept = Main().Problem();
      if (c.species != 0) Main().Problem().Feed[c.species] = c.amount;
      Main().Edit2->setText(c.pressure);
      BoxAnswerer answerer;
      dialog.CalculateButton->click();
      QCOMPARE(answerer.Boxes().size(), 1);
      QVERIFY2(answerer.Boxes()[0].Text.contains(c.named), qPrintable(answerer.Boxes()[0].Text));
      QVERIFY(!dialog.UseTemperatureButton->isEnabled());
      QCOMPARE(dialog.FiguresTable->rowCount(), 0);
      QVERIFY(dialog.MessageLabel->text().isEmpty());
      Main().Problem() = kept;
      Main().Edit2->setText("     1.0000");
    }
  }

  // A case's furnace settings come to the fields exactly; edited, they mark the case changed and
  // are saved with it; untouched, the case keeps its keys as they were written.
  void settingsAreOpenedFromTheCaseAndSavedWithIt() {
    const QString design = TForm1::kCaption;
    TFurnaceDialog& dialog = Open();
    WriteBytes(Path("horno.json"),
               R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}, "inlet_temperature_C": 150.123456,)"
               R"( "heat_loss_percent": 5, "oxidant_o2_fraction": 0.3, "target_ratio": 1.9})");
    QVERIFY(Main().OpenCase(Path("horno.json")));
    QCOMPARE(dialog.InletEdit->text(), QString("   150.1235"));
    QCOMPARE(dialog.HeatLossEdit->text(), QString("     5.0000"));
    QCOMPARE(dialog.OxygenEdit->text(), QString("     0.3000"));
    QCOMPARE(dialog.RatioEdit->text(), QString("     1.9000"));
    QVERIFY(!Main().CaseModified());
    QCOMPARE(Main().windowTitle(), design + " — horno.json");

    // A run takes the case's exact numbers, not the four decimals shown.
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    {
      DataBank bank;
      LoadDataBank(bank, "banco.ban");
      NullSink viewer, messages;
      EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
      FurnaceConditions conditions;
      conditions.InletTemperatureK = 150.123456 + 273.15;
      conditions.HeatLossPercent = 5;
      const FurnaceResult expected =
          AirForRatio(solver, Main().Problem().Feed, 1.9, 0.3, conditions);
      QCOMPARE(dialog.LastResult().Status, expected.Status);
      QCOMPARE(dialog.LastResult().AdiabaticTemperatureK, expected.AdiabaticTemperatureK);
    }

    dialog.HeatLossEdit->setText("7.5");
    QCOMPARE(Main().windowTitle(), design + " — horno.json*");
    dialog.HeatLossEdit->setText("     5.0000");
    QCOMPARE(Main().windowTitle(), design + " — horno.json");
    dialog.HeatLossEdit->setText("7.5");
    dialog.OxygenEdit->setText("0.35");
    QVERIFY(Main().SaveCase(Path("editado.json")));
    QVERIFY(!Main().CaseModified());
    QVERIFY(!dialog.SettingsEdited());
    QCOMPARE(dialog.HeatLossEdit->text(), QString("     7.5000"));
    const Case written = ReadCaseFile(Path("editado.json").toStdString());
    QVERIFY(FurnaceSettingsOf(written, "editado.json") ==
            (FurnaceSettings{150.123456, 7.5, 0.35, 1.9}));

    // Untouched: only the keys the file had, with their values as written.
    WriteBytes(Path("parcial.json"),
               R"({"feed": {"H2S": 10}, "target_ratio": 1.75, "inlet_temperature_C": 180.5})");
    QVERIFY(Main().OpenCase(Path("parcial.json")));
    QVERIFY((FurnaceSettingsOf(ReadCaseFile(Path("parcial.json").toStdString()), "p") ==
             FurnaceSettings{180.5, 0.0, 0.21, 1.75}));
    QCOMPARE(dialog.RatioEdit->text(), QString("     1.7500"));
    Main().Edit1->setText("  1100.0000");
    QVERIFY(Main().SaveCase(Path("parcial.json")));
    const Case kept = ReadCaseFile(Path("parcial.json").toStdString());
    const std::vector<std::pair<std::string, std::string>> keys{{"target_ratio", "1.75"},
                                                                {"inlet_temperature_C", "180.5"}};
    QVERIFY(kept.Settings == keys);
  }

  // An edited field out of the range a case accepts is not saved: an error box names it.
  void settingsOutOfRangeAreNotSaved() {
    TFurnaceDialog& dialog = Open();
    dialog.RatioEdit->setText("0");
    BoxAnswerer answerer;
    QVERIFY(!Main().SaveCase(Path("malo.json")));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.contains("relación H2S/SO2 buscada debe ser mayor que 0"),
             qPrintable(answerer.Boxes()[0].Text));
    QVERIFY(!QFile::exists(Path("malo.json")));
    QVERIFY(Main().CaseModified());
  }

  // Damaged furnace settings in a case: one box says so, the window shows the defaults.
  void damagedSettingsInACaseAreToldOnce() {
    TFurnaceDialog& dialog = Open();
    QTest::keyClick(&Main(), Qt::Key_T, Qt::ControlModifier);  // the train window too: one box
    QVERIFY(Main().TrainDialog() != nullptr);
    dialog.HeatLossEdit->setText("3");
    WriteBytes(Path("roto.json"), R"({"feed": {"H2S": 10}, "oxidant_o2_fraction": 0.1})");
    BoxAnswerer answerer;
    QVERIFY(Main().OpenCase(Path("roto.json")));
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.contains("\"oxidant_o2_fraction\" must be from 0.21"),
             qPrintable(answerer.Boxes()[0].Text));
    QCOMPARE(dialog.OxygenEdit->text(), Utf8(FormatReal(0.21)));
    QCOMPARE(dialog.HeatLossEdit->text(), Utf8(FormatReal(0.0)));
    QVERIFY(!Main().CaseModified());
  }

  // The furnace and train windows edit the case's one inlet temperature: what is typed in either
  // shows in the other, so the saved case holds the inlet typed last, with the furnace window's
  // other settings.
  void theInletTemperatureIsOneWithTheTrainWindow() {
    TFurnaceDialog& furnace = Open();
    Type(furnace.InletEdit, "120");
    QTest::keyClick(&Main(), Qt::Key_T, Qt::ControlModifier);
    TTrainDialog* train = Main().TrainDialog();
    QVERIFY(train != nullptr);
    QCOMPARE(train->InletEdit->text(), QString("120"));  // a window opened later takes the edit

    furnace.HeatLossEdit->setText("4");
    Type(train->InletEdit, "140");
    QCOMPARE(furnace.InletEdit->text(), QString("140"));
    QVERIFY(Main().SaveCase(Path("ambos.json")));
    QVERIFY((FurnaceSettingsOf(ReadCaseFile(Path("ambos.json").toStdString()), "a") ==
             FurnaceSettings{140.0, 4.0, 0.21, 2.0}));

    Type(furnace.InletEdit, "160");
    QCOMPARE(train->InletEdit->text(), QString("160"));
    QVERIFY(Main().SaveCase(Path("ambos.json")));
    QVERIFY((FurnaceSettingsOf(ReadCaseFile(Path("ambos.json").toStdString()), "a") ==
             FurnaceSettings{160.0, 4.0, 0.21, 2.0}));
    QVERIFY(!Main().CaseModified());
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeFurnaceDialogTest() {
  return std::make_unique<tav::test::FurnaceDialogTest>();
}

#include "furnace_dialog_test.moc"

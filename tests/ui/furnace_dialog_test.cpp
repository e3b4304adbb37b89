// "Horno adiabático": opened by Ctrl+H from the main window, it shows the core's furnace result
// and hands the temperature to the main window.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "equilibrium/UEquil.hpp"
#include "gui_test_support.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "ui/furnace_dialog.hpp"
#include "ui/look.hpp"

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

}  // namespace

class FurnaceDialogTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

  TFurnaceDialog& Open() {
    QTest::keyClick(&Main(), Qt::Key_H, Qt::ControlModifier);
    TFurnaceDialog* dialog = Main().FurnaceDialog();
    if (dialog == nullptr) qFatal("Ctrl+H opened no dialog");
    return *dialog;
  }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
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
    QVERIFY(dialog.AddOxidantCheck->isChecked());
    QVERIFY(!dialog.UseTemperatureButton->isEnabled());

    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    const FurnaceResult expected = CoreResult(true);
    QCOMPARE(dialog.LastResult().Status, 1);
    QCOMPARE(dialog.LastResult().AdiabaticTemperatureK, expected.AdiabaticTemperatureK);
    QCOMPARE(dialog.LastResult().OxidantO2Mol, expected.OxidantO2Mol);
    const QString pane = dialog.ResultsPane->toPlainText();
    const QString celsius =
        Utf8(FormatFixed(expected.AdiabaticTemperatureK - 273.15, 10, 2)) + " C";
    QVERIFY2(pane.contains("Temperatura adiabática  " + celsius), qPrintable(pane));
    QVERIFY2(pane.contains(Utf8(FormatFixed(expected.OxidantO2Mol, 10, 4)) + " mol O2"),
             qPrintable(pane));
    QVERIFY2(pane.contains("Relación H2S/SO2            2.0000"), qPrintable(pane));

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
    QVERIFY(!dialog.ResultsPane->toPlainText().contains("Oxidante añadido"));
  }

  void aTargetOutOfReachIsShownWithItsReason() {
    TFurnaceDialog& dialog = Open();
    dialog.RatioEdit->setText(Utf8(FormatReal(3.0)));
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY(answerer.Boxes().isEmpty());
    QCOMPARE(dialog.LastResult().Status, -1);
    QVERIFY2(dialog.ResultsPane->toPlainText().contains(Utf8(CoreResult(true, 3.0).Message)),
             qPrintable(dialog.ResultsPane->toPlainText()));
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
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeFurnaceDialogTest() {
  return std::make_unique<tav::test::FurnaceDialogTest>();
}

#include "furnace_dialog_test.moc"

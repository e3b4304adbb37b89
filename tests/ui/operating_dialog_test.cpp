// "Operación": the train's operating settings edited beside the train window, saved with the case,
// shown again when a case is opened, run by the core as set, and a bad value refused naming it.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "claus/claus_train.hpp"
#include "gui_test_support.hpp"
#include "run/case_file.hpp"
#include "run/train_settings.hpp"
#include "ui/operating_dialog.hpp"
#include "ui/train_dialog.hpp"

namespace tav::test {

// Qt test object whose private slots run as separate tests. Each one gets a fresh fixture from
// init, which cleanup destroys again. The temporary folder lasts for the whole object, so slots
// use distinct file names.
class OperatingDialogTest : public QObject {
  Q_OBJECT

 private:
  // Optional so init can build a new main window for each slot and cleanup can tear it down. Main,
  // OpenTrain and the slots dereference it, so they are valid only between init and cleanup.
  std::optional<WindowsFixture> fixture_;
  QTemporaryDir folder_;
  TForm1& Main() { return fixture_->Main(); }
  QString Path(const char* name) const { return folder_.filePath(name); }

  TTrainDialog& OpenTrain() { return fixture_->OpenTrain(); }
  // The train window's "Operación…" button, as a user clicks it.
  static TOperatingDialog& OpenOperating(TTrainDialog& train) {
    // click runs the button's handler at once, so the operating window exists before the search
    // below.
    train.OperatingButton->click();
    // One closed before may wait for its deletion.
    for (TOperatingDialog* dialog : train.findChildren<TOperatingDialog*>("OperatingDialog"))
      if (dialog->isVisible()) return *dialog;
    // qFatal ends the whole run rather than one slot, since a reference must be returned.
    qFatal("Operación… opened no window");
  }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    // The temporary folder can fail to be created; every SaveCase and WriteBytes below needs it.
    QVERIFY(folder_.isValid());
  }
  void cleanup() { fixture_.reset(); }

  // Set in the window, saved with the case, read back by the core exactly, and run as set; a
  // case with its own operating settings shows them.
  void settingsRoundTripThroughTheCase() {
    BoxAnswerer answerer;  // lives while the window-modal window is open
    TTrainDialog& train = OpenTrain();
    // The caption of an unmodified case; the checks below expect a "*" appended once the case
    // changes.
    const QString design = TForm1::kCaption;

    // Accepted untouched, the case is not changed.
    OpenOperating(train).OkButton->click();
    // Only OK with a changed value may mark the case modified; accepting the shown values must
    // not.
    QVERIFY(!Main().CaseModified());
    QCOMPARE(Main().windowTitle(), design);

    TOperatingDialog& dialog = OpenOperating(train);
    // A picture is saved only when TAV_SCREENSHOT_DIR names a folder; otherwise the step is
    // skipped.
    if (const QString shots = qEnvironmentVariable("TAV_SCREENSHOT_DIR"); !shots.isEmpty())
      QVERIFY(dialog.grab().save(QDir(shots).filePath("operating.png")));
    dialog.TailAirRadio->setChecked(true);
    dialog.TargetEdit->setText("1.9");
    dialog.FractionEdit->setText("1/3");
    dialog.AcidGasInletEdit->setText("240");
    dialog.AirInletEdit->setText("260.5");
    dialog.FurnaceApproachEdit->setText("5");
    dialog.ApproachEdits[0]->setText("10");
    dialog.ApproachEdits[1]->setText("20");
    // With two converters the third approach is disabled, and its saved value is the 0.0 expected
    // below.
    QVERIFY(!dialog.ApproachEdits[2]->isEnabled());  // two converters
    const int titania = dialog.CatalystCombo->findText("Titania", Qt::MatchStartsWith);
    QVERIFY(titania > 0);
    dialog.CatalystCombo->setCurrentIndex(titania);
    // setCurrentIndex alone does not emit activated, which only user choices send. Emitting it is
    // what makes the window fill in the catalyst's hydrolysis, checked as 0.9500.
    emit dialog.CatalystCombo->activated(titania);
    QCOMPARE(dialog.HydrolysisEdit->text().trimmed(), QString("0.9500"));
    dialog.StableFlameEdit->setText("950");
    dialog.AmmoniaDestructionEdit->setText("1300");
    dialog.AmmoniaSlipEdit->setText("20");
    dialog.DewPointMarginEdit->setText("5");
    dialog.TailToleranceEdit->setText("0.1");
    dialog.OkButton->click();
    QVERIFY(!dialog.isVisible());
    // On failure, prints the texts of any boxes shown, joined with '|'.
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    // Choosing tail air moves the target into the train window's ratio field and relabels it "en
    // cola".
    QCOMPARE(train.RatioEdit->text(), QString("1.9"));
    QCOMPARE(train.RatioLabel->text(), QString("Aire para H2S/SO2 en cola ="));
    QCOMPARE(Main().windowTitle(), design + "*");

    QVERIFY(Main().SaveCase(Path("operacion.json")));
    const Case written = ReadCaseFile(Path("operacion.json").toStdString());
    TrainSettings expected;
    expected.AirForTailRatio = 1.9;
    // "1/3" must parse to exactly 1.0/3.0, because the settings below are compared with ==.
    expected.FurnaceFraction = 1.0 / 3.0;
    expected.AcidGasInletC = 240.0;
    expected.AirInletC = 260.5;
    expected.FurnaceApproachK = 5.0;
    expected.ApproachK = {{{10.0, 20.0, 0.0}}};
    expected.Hydrolysis = 0.95;
    expected.StableFlameC = 950.0;
    expected.AmmoniaDestructionC = 1300.0;
    expected.AmmoniaSlipPpmv = 20.0;
    expected.DewPointMarginK = 5.0;
    expected.TailRatioTolerance = 0.1;
    QVERIFY(TrainSettingsOf(written, "operacion.json") == expected);
    // Saving clears the train window's edited flag, just as it clears the case's modified mark.
    QVERIFY(!train.SettingsEdited());

    // The run is the core's train with those settings.
    train.CalculateButton->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    DataBank bank;
    LoadDataBank(bank, "banco.ban");
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    // Built from the file as written, so the core runs what was saved, not what the window holds.
    const TrainConditions conditions = TrainConditionsOf(written, FurnaceSettings{}, expected);
    QCOMPARE(conditions.Air, FurnaceAir::ForTailRatio);
    const TrainResult core = ClausTrain(solver, Main().Problem().Feed, conditions);
    QCOMPARE(train.LastResult().Status, SolveStatus::Solved);
    // Exact equality: the window's run and the core's must take identical inputs and path.
    QCOMPARE(train.LastResult().Recovery, core.Recovery);
    QCOMPARE(train.LastResult().H2SSO2Ratio, core.H2SSO2Ratio);
    // Tail air was chosen, so the converged tail H2S/SO2 must land within 1e-6 of the 1.9 target.
    QVERIFY(std::fabs(core.H2SSO2Ratio - 1.9) < 1e-6);

    // A case of its own: the window shows its numbers and gives them back exactly.
    WriteBytes(Path("otro.json"),
               R"({"feed": {"H2S": 25, "CO2": 70, "H2O": 5}, "train": {"air_for_ratio": 2,)"
               R"( "furnace_fraction": 0.4567891, "approach_K": 7.25, "air_inlet_C": 300,)"
               R"( "dew_point_margin_K": 12}})");
    QVERIFY(Main().OpenCase(Path("otro.json")));
    QCOMPARE(train.RatioLabel->text(), QString("Aire para H2S/SO2 ="));
    TOperatingDialog& shown = OpenOperating(train);
    QVERIFY(shown.FurnaceAirRadio->isChecked());
    // Shown to four decimals, yet ReadSettings below gives back 0.4567891 exactly. An untouched
    // field keeps the case's full value, not the rounded text.
    QCOMPARE(shown.FractionEdit->text().trimmed(), QString("0.4568"));
    // The case gives no acid gas inlet temperature, so the field is blank and the setting stays
    // empty.
    QVERIFY(shown.AcidGasInletEdit->text().isEmpty());
    QCOMPARE(shown.AirInletEdit->text().trimmed(), QString("300.0000"));
    // A single approach_K in the case fills every converter's approach; index 1 is the second
    // converter.
    QCOMPARE(shown.ApproachEdits[1]->text().trimmed(), QString("7.2500"));
    QCOMPARE(shown.DewPointMarginEdit->text().trimmed(), QString("12.0000"));
    QCOMPARE(shown.CatalystCombo->currentText(), QString("Sin hidrólisis"));
    const TrainSettings read = shown.ReadSettings();
    QCOMPARE(read.FurnaceFraction, 0.4567891);
    QVERIFY(!read.AcidGasInletC);
    QCOMPARE(*read.AirInletC, 300.0);
    shown.CancelButton->click();
    // Cancel discards everything, so the freshly opened case stays unmodified.
    QVERIFY(!Main().CaseModified());
  }

  // A bad value gives one box naming the field; the window stays open and nothing reaches the
  // train window.
  void aBadValueIsRefusedNamingTheField() {
    BoxAnswerer answerer;
    TTrainDialog& train = OpenTrain();
    TOperatingDialog& dialog = OpenOperating(train);
    // Snapshots taken before any bad value, to prove afterwards that no refusal leaked into the
    // train window.
    const TrainSettings before = train.Operating();
    const QString ratioBefore = train.RatioEdit->text();
    const struct {
      QLineEdit* field;
      const char* text;
      const char* named;
    } cases[] = {
        {dialog.TargetEdit, "0", "Objetivo H2S/SO2: debe ser un número mayor que 0"},
        {dialog.TargetEdit, "dos", "Objetivo H2S/SO2"},
        {dialog.FractionEdit, "0.3333", "Fracción del gas ácido al horno: debe estar entre 1/3"},
        {dialog.FractionEdit, "1/0", "Fracción del gas ácido al horno"},
        {dialog.FractionEdit, "1.01", "Fracción del gas ácido al horno"},
        {dialog.AcidGasInletEdit, "abc", "Gas ácido, entrada: se esperaba un número real."},
        {dialog.AirInletEdit, "-300", "Aire, entrada: debe estar entre"},
        {dialog.FurnaceApproachEdit, "-1", "Aproximación del horno"},
        {dialog.ApproachEdits[1], "501", "Aproximación del convertidor 2"},
        {dialog.HydrolysisEdit, "1", "Hidrólisis COS/CS2: debe ser al menos 0 y menor que 1"},
        {dialog.StableFlameEdit, "", "Llama estable: se esperaba"},
        {dialog.AmmoniaDestructionEdit, "3000", "Destrucción del amoníaco: debe estar entre"},
        {dialog.AmmoniaSlipEdit, "-5", "NH3 a la salida del horno"},
        {dialog.DewPointMarginEdit, "x", "Margen al punto de rocío"},
        {dialog.TailToleranceEdit, "0", "Desvío de H2S/SO2 en cola"},
    };
    // One bad field at a time, each restored afterwards, so every OK reports only that field.
    // QTRY_COMPARE polls because the box may not appear within click().
    for (const auto& c : cases) {
      const QString kept = c.field->text();
      c.field->setText(c.text);
      const qsizetype boxes = answerer.Boxes().size();
      dialog.OkButton->click();
      QTRY_COMPARE(answerer.Boxes().size(), boxes + 1);
      const QString text = answerer.Boxes().back().Text;
      // named can be just the field's name or its name plus the rule, so the check is a prefix
      // match.
      QVERIFY2(text.startsWith(QString("Dato no válido: ") + c.named), qPrintable(text));
      QVERIFY(dialog.isVisible());
      c.field->setText(kept);
    }
    QVERIFY(train.Operating() == before);
    QCOMPARE(train.RatioEdit->text(), ratioBefore);
    QVERIFY(!Main().CaseModified());
    // 1/3 itself, written as a fraction, is taken.
    dialog.FractionEdit->setText("1/3");
    // "0.3333" is refused as just below the 1/3 bound, while "1/3" gives exactly 1.0/3.0 and
    // passes.
    QCOMPARE(dialog.ReadSettings().FurnaceFraction, 1.0 / 3.0);
  }
};

}  // namespace tav::test

// Hands the test object to the runner, which owns it through the unique_ptr.
std::unique_ptr<QObject> MakeOperatingDialogTest() {
  return std::make_unique<tav::test::OperatingDialogTest>();
}

#include "operating_dialog_test.moc"

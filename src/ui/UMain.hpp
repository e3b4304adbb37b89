#pragma once
// The main window: pressure and temperature fields, the four commands and the report pane under
// a menu bar of case, report and chart commands. It owns the problem data the editor and the
// calculation run share, and the case file the problem was opened from.

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "run/calculation_run.hpp"
#include "run/case_file.hpp"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace tav {

class TForm2;
class TFurnaceDialog;
class TTrainDialog;
class TStudyWindow;
class THelpWindow;
class TChartWindow;
struct ChartRun;

class TForm1 final : public QWidget, private RunFrontEnd {
  Q_OBJECT

 public:
  // The client area below the menu bar.
  static constexpr int kClientWidth = 337;
  static constexpr int kClientHeight = 418;
  static constexpr const char* kCaption =
      QT_TRANSLATE_NOOP("tav::TForm1", "Cálculo del equilibrio químico modificado");

  // Runs FormCreate. `helpFile` may be empty when no help document was found.
  explicit TForm1(QString helpFile);
  ~TForm1() override;

  // The editor created after the main window (start-up step 4).
  void AttachEditor(TForm2* editor) { editor_ = editor; }

  ProblemState& Problem() { return problem_; }
  TForm2* Editor() const { return editor_; }
  THelpWindow* HelpWindow() const { return help_; }     // null until help was first asked for
  TChartWindow* ChartWindow() const { return chart_; }  // null until the chart was first asked for
  TFurnaceDialog* FurnaceDialog() const { return furnace_; }  // null until first opened
  TTrainDialog* TrainDialog() const { return train_; }        // null until first opened
  TStudyWindow* StudyWindow() const { return study_; }        // null until first opened
  // The case file open in the window (empty for a case never saved) and whether the case differs
  // from what was last opened or saved (the train and furnace windows' settings included once
  // open).
  const QString& CasePath() const { return casePath_; }
  bool CaseModified() const;

  // Where "&Calcular" looks for the data bank: the working folder, beside this program, then the
  // installed bank.
  const DataBankPlaces& BankPlaces() const { return bankPlaces_; }
  void SetBankPlaces(DataBankPlaces places) { bankPlaces_ = std::move(places); }

  // Handlers.
  void FormCreate();
  void Edit1Exit();
  void Edit2Exit();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void Ayuda1Click();
  void AbrirCaso1Click();
  void GuardarCaso1Click();
  void GuardarCasoComo1Click();
  void GuardarInforme1Click();
  void ExportarResultados1Click();
  void GraficoConversion1Click();
  void Horno1Click();
  void Tren1Click();
  void Estudio1Click();
  void AcercaDe1Click();
  // "Idioma / Language…": Spanish or English for the windows, remembered for the next start.
  void Idioma1Click();

  // Opens the case file `path` (no dialog, no question about unsaved changes). A file that cannot
  // be read or is no valid case gives an error box naming the file and the fault and leaves the
  // open case as it was. Returns whether the case was opened.
  bool OpenCase(const QString& path);
  // Saves the case to `path` and makes it the open case file. Returns whether it was written.
  bool SaveCase(const QString& path);

  QMenuBar* MainMenu1;
  QWidget* ClientArea;  // kClientWidth x kClientHeight, holding every control
  QMenu* MenuArchivo;
  QMenu* MenuVer;
  QMenu* MenuCalculos;
  QMenu* MenuAyuda;
  QAction* AbrirCaso1;
  QAction* GuardarCaso1;
  QAction* GuardarCasoComo1;
  QAction* GuardarInforme1;
  QAction* ExportarResultados1;
  QAction* Salir1;
  QAction* GraficoConversion1;
  QAction* Horno1;    // "Horno adiabático…" (Ctrl+H)
  QAction* Tren1;     // "Tren Claus…" (Ctrl+T)
  QAction* Estudio1;  // "Estudio de incertidumbre…"
  QAction* Idioma1;   // "Idioma / Language…", in both languages
  QAction* Ayuda1;    // "Contenido": answers F1
  QAction* AcercaDe1;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* Edit1;  // temperature, °C
  QLineEdit* Edit2;  // pressure, atm
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPlainTextEdit* RichEdit1;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The numbers of the case as last opened or saved, and the field texts they were shown as.
  struct SavedCase {
    Case Numbers;
    QString PressureText;
    QString TemperatureText;
  };
  // What the last complete run computed (its report among its results), for the report, the
  // export and the chart.
  struct LastRun {
    RunResults Results;
    Composition Feed{};
    RestrictionAmounts Restrictions{};
    Composition MinimumComposition{};
    Composition FinalComposition{};
    std::filesystem::path BankPath;  // the data bank it read
  };

  void ShowSolveFailure(std::string_view message) override;
  void ShowReport(std::string_view reportBytes) override;
  void OnFocusChanged(QWidget* old, QWidget* now);
  // False when the field's text is no number (its box has been shown) or cannot be read.
  bool ValidateField(QLineEdit& field);
  // Every command but F1 first checks the field that holds the focus, as leaving it would.
  bool CheckFocusedField();
  void ShowHelp();
  void BuildMenu();
  bool ButtonTakesAccelerator(QObject* watched, QEvent* event);
  // The case the window holds now; empty after an error box when a field is not a number.
  std::optional<Case> CaseFromWindow();
  void ShowCase(const Case& opened);
  void MarkSaved(const Case& numbers, const QString& path);
  // The open case's file name as messages about its settings name it ("caso" before it is saved).
  std::string CaseSource() const;
  // Shows the open case's train settings in the train window: the defaults for settings the case
  // holds damaged, which `tellFaults` says in an error box.
  void ShowTrainSettings(bool tellFaults);
  // The same for the furnace window and the case's furnace settings.
  void ShowFurnaceSettings(bool tellFaults);
  // Keeps the two windows' inlet temperature, flow unit and feed total alike once both are open.
  void JoinInletFields();
  void UpdateCaption();
  // Asks whether to save unsaved changes; false when the user cancels (or the save failed).
  bool MaySetCaseAside();
  QString AskSavePath(const QString& caption, const QString& suggestedName, const QString& filter);
  bool WriteBytes(const QString& path, std::string_view bytes, const QString& what);
  ChartRun MakeChartRun() const;

  ProblemState problem_;
  DataBankPlaces bankPlaces_;
  QString helpFile_;
  TForm2* editor_ = nullptr;
  THelpWindow* help_ = nullptr;
  TChartWindow* chart_ = nullptr;
  TFurnaceDialog* furnace_ = nullptr;
  TTrainDialog* train_ = nullptr;
  TStudyWindow* study_ = nullptr;
  bool placed_ = false;
  QString casePath_;
  SavedCase saved_;
  std::optional<LastRun> lastRun_;
  QMetaObject::Connection focusWatch_;  // cut in the destructor, before QWidget's own runs
};

}  // namespace tav

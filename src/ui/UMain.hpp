#pragma once
// The main window: pressure and temperature fields, the four commands and the report pane. It
// owns the problem data the editor and the calculation run share.

#include <QString>
#include <QWidget>

#include <string_view>

#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "run/calculation_run.hpp"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tav {

class TForm2;
class THelpWindow;

class TForm1 final : public QWidget, private RunFrontEnd {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 337;
  static constexpr int kClientHeight = 418;

  // Runs FormCreate. `helpFile` may be empty when no help document was found.
  explicit TForm1(QString helpFile);
  ~TForm1() override;

  // The editor created after the main window (start-up step 4).
  void AttachEditor(TForm2* editor) { editor_ = editor; }

  ProblemState& Problem() { return problem_; }
  TForm2* Editor() const { return editor_; }
  THelpWindow* HelpWindow() const { return help_; }  // null until help was first asked for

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
  QAction* Ayuda1;  // the hidden menu item; answers F1

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowSolveFailure(std::string_view message) override;
  void ShowReport(std::string_view reportBytes) override;
  void OnFocusChanged(QWidget* old, QWidget* now);
  // False when the field's text is no number (its box has been shown) or cannot be read.
  bool ValidateField(QLineEdit& field);
  // Every command but F1 first checks the field that holds the focus, as leaving it would.
  bool CheckFocusedField();
  void ShowHelp();

  ProblemState problem_;
  DataBankPlaces bankPlaces_;
  QString helpFile_;
  TForm2* editor_ = nullptr;
  THelpWindow* help_ = nullptr;
  bool placed_ = false;
  QMetaObject::Connection focusWatch_;  // cut in the destructor, before QWidget's own runs
};

}  // namespace tav

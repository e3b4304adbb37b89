#include "ui/UMain.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>

#include <filesystem>
#include <string>

#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "model/text_encoding.hpp"
#include "run/headline.hpp"
#include "run/plant_flows.hpp"
#include "run/results_csv.hpp"
#include "run/train_settings.hpp"
#include "ui/UForma.hpp"
#include "ui/chart_window.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/flow_fields.hpp"
#include "ui/furnace_dialog.hpp"
#include "ui/help_window.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/study_window.hpp"
#include "ui/train_dialog.hpp"

namespace tav {

namespace {

QLineEdit* MakeField(QWidget* parent, const char* name, QRect box) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setGeometry(box);
  field->setFont(FixedFont(11));
  return field;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect box,
                        ButtonPicture picture) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(box);
  button->setIcon(ButtonIcon(picture));
  button->setAutoDefault(false);
  // A click leaves the focus where it is, so that the command finds the field it must check
  // first; Tab still reaches the button.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

// The wait cursor for as long as a command keeps the window busy.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

std::filesystem::path FilePath(const QString& path) {
  return std::filesystem::path(path.toStdString());
}

// The fault of a file that could not be read or written, for a box that names the file first.
QString DescribeFileFault() {
  try {
    throw;
  } catch (const BadInput& failure) {
    return Utf8(failure.what());
  } catch (const IoError& failure) {
    return Utf8(failure.what());
  } catch (...) {
    return DescribeCurrentFailure();
  }
}

QString CaseFilter() {
  return QCoreApplication::translate("tav::TForm1",
                                     "Casos de Tavirelo (*.json);;Todos los archivos (*)");
}

}  // namespace

TForm1::TForm1(QString helpFile)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      helpFile_(std::move(helpFile)) {
  bankPlaces_.ProgramDir = QCoreApplication::applicationDirPath().toStdString();
  bankPlaces_.InstalledBank = TAV_INSTALLED_BANK;
  setObjectName("Form1");
  setWindowTitle(tr(kCaption));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  // The controls keep their places inside the client area; the menu bar sits above it and the
  // window grows by its height.
  ClientArea = new QWidget(this);
  ClientArea->setObjectName("ClientArea");
  ClientArea->setAutoFillBackground(true);
  ClientArea->setBackgroundRole(QPalette::Button);
  QWidget* const client = ClientArea;

  Label3 = MakeLabel(client, "Label3", "P =", {8, 12, 16, 13});
  Edit2 = MakeField(client, "Edit2", {32, 8, 89, 22});
  Label4 = MakeLabel(client, "Label4", "atm", {125, 12, 17, 13});
  Label1 = MakeLabel(client, "Label1", "T =", {8, 42, 16, 13});
  Edit1 = MakeField(client, "Edit1", {32, 39, 89, 22});
  Label2 = MakeLabel(client, "Label2", "C", {125, 42, 7, 13});
  // The design's texts, replaced by FormCreate.
  Edit2->setText("1.0");
  Edit1->setText("1000");

  BitBtn3 = MakeButton(client, "BitBtn3", tr("&Editar"), {152, 6, 85, 30}, ButtonPicture::Edit);
  BitBtn1 = MakeButton(client, "BitBtn1", tr("&Terminar"), {240, 6, 85, 30}, ButtonPicture::Exit);
  BitBtn4 =
      MakeButton(client, "BitBtn4", tr("&Calcular"), {152, 38, 85, 30}, ButtonPicture::Calculate);
  BitBtn2 = MakeButton(client, "BitBtn2", tr("&Ayuda"), {240, 38, 85, 30}, ButtonPicture::Help);

  RichEdit1 = new QPlainTextEdit(client);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setGeometry(8, 80, 321, 329);
  RichEdit1->setReadOnly(true);
  RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  RichEdit1->setFocusPolicy(Qt::StrongFocus);
  RichEdit1->setTabChangesFocus(true);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setFont(FixedFont(12));

  // Tab order: Edit2, Edit1, RichEdit1, BitBtn1, BitBtn2, BitBtn3, BitBtn4.
  setTabOrder(Edit2, Edit1);
  setTabOrder(Edit1, RichEdit1);
  setTabOrder(RichEdit1, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  setTabOrder(BitBtn2, BitBtn3);
  setTabOrder(BitBtn3, BitBtn4);

  BuildMenu();
  const int menuHeight = MainMenu1->heightForWidth(kClientWidth) > 0
                             ? MainMenu1->heightForWidth(kClientWidth)
                             : MainMenu1->sizeHint().height();
  MainMenu1->setGeometry(0, 0, kClientWidth, menuHeight);
  ClientArea->setGeometry(0, menuHeight, kClientWidth, kClientHeight);
  setFixedSize(kClientWidth, menuHeight + kClientHeight);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  for (QLineEdit* field : {Edit1, Edit2})
    connect(field, &QLineEdit::textChanged, this, [this] { UpdateCaption(); });
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TForm1::OnFocusChanged);

  FormCreate();
  Edit2->setFocus();
}

void TForm1::BuildMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  MainMenu1->setNativeMenuBar(false);  // always inside the window, above the client area

  auto item = [this](QMenu* menu, const char* name, const QString& text, QKeySequence key,
                     void (TForm1::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty()) {
      action->setShortcut(key);
      action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    menu->addAction(action);
    addAction(action);  // its shortcut works while the window is active, menu closed or open
    return action;
  };
  auto menu = [this](const char* name, const QString& title) {
    QMenu* added = MainMenu1->addMenu(title);
    added->setObjectName(name);
    added->setFont(font());
    return added;
  };

  MenuArchivo = menu("MenuArchivo", tr("&Archivo"));
  AbrirCaso1 = item(MenuArchivo, "AbrirCaso1", tr("Abrir caso…"),
                    QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::AbrirCaso1Click);
  GuardarCaso1 = item(MenuArchivo, "GuardarCaso1", tr("Guardar caso"),
                      QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::GuardarCaso1Click);
  GuardarCasoComo1 = item(MenuArchivo, "GuardarCasoComo1", tr("Guardar caso como…"), {},
                          &TForm1::GuardarCasoComo1Click);
  MenuArchivo->addSeparator();
  GuardarInforme1 = item(MenuArchivo, "GuardarInforme1", tr("Guardar informe…"), {},
                         &TForm1::GuardarInforme1Click);
  ExportarResultados1 = item(MenuArchivo, "ExportarResultados1", tr("Exportar resultados (CSV)…"),
                             {}, &TForm1::ExportarResultados1Click);
  MenuArchivo->addSeparator();
  Salir1 = item(MenuArchivo, "Salir1", tr("Salir"), {}, &TForm1::BitBtn1Click);

  MenuVer = menu("MenuVer", tr("&Ver"));
  GraficoConversion1 = item(MenuVer, "GraficoConversion1", tr("Gráfico de conversión…"),
                            QKeySequence(Qt::Key_F2), &TForm1::GraficoConversion1Click);
  MenuVer->addSeparator();
  // Both languages' words, so that a user who reads only one finds it.
  Idioma1 = item(MenuVer, "Idioma1", "Idioma / Language…", {}, &TForm1::Idioma1Click);

  MenuCalculos = menu("MenuCalculos", tr("Cá&lculos"));
  Horno1 = item(MenuCalculos, "Horno1", tr("Horno adiabático…"), QKeySequence(Qt::CTRL | Qt::Key_H),
                &TForm1::Horno1Click);
  Tren1 = item(MenuCalculos, "Tren1", tr("Tren Claus…"), QKeySequence(Qt::CTRL | Qt::Key_T),
               &TForm1::Tren1Click);
  Estudio1 =
      item(MenuCalculos, "Estudio1", tr("Estudio de incertidumbre…"), {}, &TForm1::Estudio1Click);

  MenuAyuda = menu("MenuAyuda", tr("A&yuda"));
  Ayuda1 =
      item(MenuAyuda, "Ayuda1", tr("Contenido"), QKeySequence(Qt::Key_F1), &TForm1::Ayuda1Click);
  MenuAyuda->addSeparator();
  AcercaDe1 = item(MenuAyuda, "AcercaDe1", tr("Acerca de Tavirelo"), {}, &TForm1::AcercaDe1Click);

  // Nothing to keep before the first complete run.
  GuardarInforme1->setEnabled(false);
  ExportarResultados1->setEnabled(false);

  // The buttons' accelerators stay theirs where a menu title shares the letter (Alt+A is
  // "&Ayuda", not "&Archivo"); F10 opens the menu bar from the keyboard.
  MainMenu1->installEventFilter(this);
  for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) button->installEventFilter(this);
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this,
          [this] { MainMenu1->setActiveAction(MenuArchivo->menuAction()); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (ButtonTakesAccelerator(watched, event)) return true;
  return QWidget::eventFilter(watched, event);
}

// An Alt+letter shared by a button and a menu title reaches one of them as an ambiguous
// shortcut; either way the button is clicked, as it was before the window had a menu bar.
bool TForm1::ButtonTakesAccelerator(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  const auto* shortcut = static_cast<QShortcutEvent*>(event);
  for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
    if (QKeySequence::mnemonic(button->text()) != shortcut->key()) continue;
    if (watched != MainMenu1 && !(watched == button && shortcut->isAmbiguous())) return false;
    if (button->isEnabled() && button->isVisible()) button->animateClick();
    return true;
  }
  return false;
}

// Destroying the window moves the focus; by then it must no longer reach this object's handlers.
TForm1::~TForm1() {
  disconnect(focusWatch_);
}

void TForm1::FormCreate() {
  problem_.SetDefaults();
  Edit1->setText(Utf8(FormatReal(1000.0)));
  Edit2->setText(Utf8(FormatReal(1.0)));
  // The default problem counts as saved: leaving it unchanged asks nothing.
  Case defaults = DefaultCase();
  defaults.Feed = problem_.Feed;
  defaults.Restrictions = problem_.Restrictions;
  defaults.PressureAtm = problem_.SpecifiedPressure;
  MarkSaved(defaults, QString());
}

bool TForm1::ValidateField(QLineEdit& field) {
  bool number = false;
  const bool read = RunGuarded(this, [&] {
    MessageBoxMessenger messenger(this);
    std::string shown;
    ValidateRealText(field.text().toStdString(), shown, messenger);
    field.setText(Utf8(shown));
    number = shown != kEmptyMarker;  // a number always shows as digits here, never as the marker
  });
  return read && number;
}

bool TForm1::CheckFocusedField() {
  QWidget* focused = focusWidget();
  if (focused == Edit1) return ValidateField(*Edit1);
  if (focused == Edit2) return ValidateField(*Edit2);
  return true;
}

void TForm1::Edit1Exit() {
  ValidateField(*Edit1);
}

void TForm1::Edit2Exit() {
  ValidateField(*Edit2);
}

void TForm1::BitBtn1Click() {
  if (!CheckFocusedField()) return;
  close();
}

void TForm1::BitBtn2Click() {
  if (!CheckFocusedField()) return;
  ShowHelp();
}

// Help and the about box leave the problem alone, so they leave the field as it is too.
void TForm1::Ayuda1Click() {
  ShowHelp();
}

void TForm1::Horno1Click() {
  if (!CheckFocusedField()) return;
  const bool first = furnace_ == nullptr;
  if (first) {
    furnace_ = new TFurnaceDialog(problem_, bankPlaces_, Edit2, Edit1, this);
    connect(furnace_, &TFurnaceDialog::SettingsChanged, this, [this] { UpdateCaption(); });
  }
  furnace_->show();
  furnace_->raise();
  furnace_->activateWindow();
  if (first) {
    ShowFurnaceSettings(true);
    JoinInletFields();
  }
}

void TForm1::Tren1Click() {
  if (!CheckFocusedField()) return;
  const bool first = train_ == nullptr;
  if (first) {
    train_ = new TTrainDialog(problem_, bankPlaces_, Edit2, this);
    connect(train_, &TTrainDialog::SettingsChanged, this, [this] { UpdateCaption(); });
  }
  train_->show();
  train_->raise();
  train_->activateWindow();
  if (first) {
    ShowTrainSettings(true);
    JoinInletFields();
  }
}

// The study draws its cases around the case the windows hold when it is calculated.
void TForm1::Estudio1Click() {
  if (!CheckFocusedField()) return;
  if (study_ == nullptr)
    study_ = new TStudyWindow([this] { return CaseFromWindow(); }, bankPlaces_, this);
  if (const std::optional<Case> current = CaseFromWindow()) study_->ShowCase(*current);
  study_->show();
  study_->raise();
  study_->activateWindow();
}

// Both windows edit the case's one inlet temperature: what is typed in either field is put in the
// other, so that saving the case cannot write one window's inlet over the other's. A window opened
// after the other's inlet was edited takes that edit.
void TForm1::JoinInletFields() {
  if (furnace_ == nullptr || train_ == nullptr) return;
  QLineEdit* furnaceInlet = furnace_->InletEdit;
  QLineEdit* trainInlet = train_->InletEdit;
  const auto copy = [](QLineEdit* to) {
    return [to](const QString& text) {
      if (to->text() != text) to->setText(text);
    };
  };
  // textEdited comes from typing only, so ShowSettings in one window leaves the other's edit.
  connect(furnaceInlet, &QLineEdit::textEdited, trainInlet, copy(trainInlet));
  connect(trainInlet, &QLineEdit::textEdited, furnaceInlet, copy(furnaceInlet));
  const auto edited = [](const QLineEdit* field, double shown) {
    return field->text() != Utf8(FormatReal(shown));
  };
  const bool furnaceEdited = edited(furnaceInlet, furnace_->ShownSettings().InletTemperatureC);
  const bool trainEdited = edited(trainInlet, train_->ShownFurnace().InletTemperatureC);
  if (furnaceEdited && !trainEdited) trainInlet->setText(furnaceInlet->text());
  if (trainEdited && !furnaceEdited) furnaceInlet->setText(trainInlet->text());
  // One case, one flow unit and total.
  JoinFlowFields(*furnace_->FlowFields, *train_->FlowFields);
}

void TForm1::BitBtn3Click() {
  if (!CheckFocusedField() || editor_ == nullptr) return;
  editor_->show();
  editor_->raise();
  editor_->activateWindow();
}

void TForm1::BitBtn4Click() {
  if (!CheckFocusedField()) return;
  std::optional<ProblemFault> refused;
  const bool completed = RunGuarded(this, [this, &refused] {
    const BusyCursor busy;
    const Composition feed = problem_.Feed;
    const RestrictionAmounts restrictions = problem_.Restrictions;
    RunOptions options;
    options.ReportLanguage = InstalledLanguage();
    options.BankPath = FindDataBank(bankPlaces_);
    CalculationRun run(problem_, options);
    run.LoadBank();  // a missing data bank is reported before a bad field
    const RunInputs inputs =
        InputsFromFields(problem_, Edit2->text().toStdString(), Edit1->text().toStdString());
    // An empty field or cell never enters the calculation: the box below names it.
    refused = FindInputFault(inputs);
    if (refused) return;
    LastRun last;
    last.Results = run.Execute(inputs, *this);
    last.Feed = feed;
    last.BankPath = options.BankPath;
    last.Restrictions = restrictions;
    last.MinimumComposition = problem_.MinimumComposition;
    last.FinalComposition = problem_.FinalComposition;
    lastRun_ = std::move(last);
  });
  if (refused)
    ShowErrorBox(this, tr("No se puede calcular.\n\n%1")
                           .arg(Utf8(InstalledLanguage() == Language::English
                                         ? DescribeProblemFaultEnglish(*refused)
                                         : DescribeProblemFault(*refused))));
  if (!completed || refused) return;  // the last complete run stays the one to keep and to chart
  GuardarInforme1->setEnabled(true);
  ExportarResultados1->setEnabled(true);
  if (chart_ != nullptr) chart_->SetRun(MakeChartRun());
}

void TForm1::ShowSolveFailure(std::string_view message) {
  QApplication::restoreOverrideCursor();  // the box waits for the user, the run does not
  ShowErrorBox(this, Said(message));
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm1::ShowReport(std::string_view reportBytes) {
  QString text = Utf8(Windows1252LinesToUtf8(reportBytes));
  if (text.endsWith('\n')) text.chop(1);  // the last line's end opens no further line
  RichEdit1->setPlainText(text);
}

void TForm1::ShowHelp() {
  if (help_ == nullptr) help_ = new THelpWindow(helpFile_, this);
  help_->ShowContents();
}

void TForm1::OnFocusChanged(QWidget* old, QWidget* now) {
  UpdateCaption();
  // A field is left only for another control of this window; switching windows does not count.
  if (now == nullptr || now->window() != this) return;
  if (old == Edit1 && now != Edit1) Edit1Exit();
  if (old == Edit2 && now != Edit2) Edit2Exit();
}

void TForm1::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    CentreOnScreen(*this);
  }
  QWidget::showEvent(event);
}

bool TForm1::event(QEvent* event) {
  // Coming back from the editor: it has just stored the feed and the restrictions.
  if (event->type() == QEvent::WindowActivate) UpdateCaption();
  return QWidget::event(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program like "&Terminar", once unsaved changes are dealt
  // with.
  if (!MaySetCaseAside()) {
    event->ignore();
    return;
  }
  if (editor_ != nullptr) editor_->hide();
  if (help_ != nullptr) help_->hide();
  if (chart_ != nullptr) chart_->hide();
  if (furnace_ != nullptr) furnace_->hide();
  if (train_ != nullptr) train_->hide();
  event->accept();
  QCoreApplication::quit();
}

// ---- Case files, report and export

std::optional<Case> TForm1::CaseFromWindow() {
  Case current = saved_.Numbers;  // keeps the settings sections of the file it came from
  current.Feed = problem_.Feed;
  current.Restrictions = problem_.Restrictions;
  // A field still showing the text of the opened or saved case stands for that case's exact
  // number; an edited field is checked as on leaving it and must hold a number.
  auto read = [this](QLineEdit& field, const QString& savedText, double savedValue, double& value) {
    if (field.text() == savedText) {
      value = savedValue;
      return true;
    }
    // An empty field: the check of the whole case below names it.
    if (field.text() == Utf8(kEmptyMarker)) {
      value = EmptyValue;
      return true;
    }
    ValidateField(field);
    if (field.text() == Utf8(kEmptyMarker)) return false;
    return RunGuarded(this, [&] { value = ParseReal(field.text().toStdString()); });
  };
  if (!read(*Edit2, saved_.PressureText, saved_.Numbers.PressureAtm, current.PressureAtm) ||
      !read(*Edit1, saved_.TemperatureText, saved_.Numbers.TemperatureC, current.TemperatureC))
    return std::nullopt;
  // Nothing empty or impossible is saved: a case holds what a run can start from.
  if (const std::optional<ProblemFault> fault = FindProblemFault(ProblemOf(current))) {
    ShowErrorBox(this, tr("No se puede guardar el caso.\n\n%1")
                           .arg(Utf8(InstalledLanguage() == Language::English
                                         ? DescribeProblemFaultEnglish(*fault)
                                         : DescribeProblemFault(*fault))));
    return std::nullopt;
  }
  // The train window's settings once edited there; untouched, the case keeps its own as they are.
  if (train_ != nullptr && train_->SettingsEdited()) {
    const bool trainRead = RunGuarded(train_, [&] {
      const TTrainDialog::WindowSettings settings = train_->ReadSettings();
      SetTrainSettings(current, settings.Train);
      SetFlowSettings(current, settings.Flows);
      if (train_->TailGasEdited()) SetTgtuSettings(current, settings.TailGas);
      // The inlet temperature is the case's furnace setting, shared with the furnace calculation.
      if (settings.Furnace.InletTemperatureC != train_->ShownFurnace().InletTemperatureC)
        SetFurnaceSettings(current, settings.Furnace);
    });
    if (!trainRead) return std::nullopt;
  }
  // The furnace window's settings once edited there, all four; its inlet field holds the same
  // text as the train window's, and its flow unit and total the same as the train window's
  // (JoinInletFields).
  if (furnace_ != nullptr && furnace_->SettingsEdited()) {
    const bool furnaceRead = RunGuarded(furnace_, [&] {
      if (furnace_->FurnaceEdited()) SetFurnaceSettings(current, furnace_->ReadSettings());
      if (furnace_->FlowFields->Edited()) SetFlowSettings(current, furnace_->FlowFields->Read());
    });
    if (!furnaceRead) return std::nullopt;
  }
  return current;
}

bool TForm1::CaseModified() const {
  return Edit2->text() != saved_.PressureText || Edit1->text() != saved_.TemperatureText ||
         !(problem_.Feed == saved_.Numbers.Feed) ||
         !(problem_.Restrictions == saved_.Numbers.Restrictions) ||
         (train_ != nullptr && train_->SettingsEdited()) ||
         (furnace_ != nullptr && furnace_->SettingsEdited());
}

void TForm1::ShowCase(const Case& opened) {
  problem_.Feed = opened.Feed;
  problem_.Restrictions = opened.Restrictions;
  problem_.SpecifiedPressure = opened.PressureAtm;
  problem_.SpecifiedTemperature = ProblemOf(opened).SpecifiedTemperature;  // K
  Edit2->setText(Utf8(FormatReal(opened.PressureAtm)));
  Edit1->setText(Utf8(FormatReal(opened.TemperatureC)));
  if (editor_ != nullptr && editor_->isVisible()) editor_->FormActivate();  // a view of the feed
}

void TForm1::MarkSaved(const Case& numbers, const QString& path) {
  saved_ = SavedCase{numbers, Edit2->text(), Edit1->text()};
  casePath_ = path;
  UpdateCaption();
}

namespace {

// The case's settings as `read` gives them; the defaults, with the fault noted, where the case's
// cannot be used.
template <typename Settings>
Settings SettingsOrDefaults(Settings (*read)(const Case&, std::string_view), const Case& problem,
                            std::string_view source, QStringList& faults) {
  try {
    return read(problem, source);
  } catch (const BadInput& failure) {
    faults << Utf8(failure.what());
    return Settings{};
  }
}

}  // namespace

std::string TForm1::CaseSource() const {
  return casePath_.isEmpty() ? std::string("caso") : QFileInfo(casePath_).fileName().toStdString();
}

void TForm1::ShowTrainSettings(bool tellFaults) {
  const std::string source = CaseSource();
  const Case& problem = saved_.Numbers;
  QStringList faults;
  const TrainSettings train = SettingsOrDefaults(TrainSettingsOf, problem, source, faults);
  const FlowSettings flows = SettingsOrDefaults(FlowSettingsOf, problem, source, faults);
  const FurnaceSettings furnace = SettingsOrDefaults(FurnaceSettingsOf, problem, source, faults);
  const TgtuSettings tailGas = SettingsOrDefaults(TgtuSettingsOf, problem, source, faults);
  train_->ShowSettings(train, furnace, flows, tailGas);
  train_->SetCasePressure(saved_.PressureText, saved_.Numbers.PressureAtm);
  train_->SetCaseName(casePath_.isEmpty() ? QString() : QFileInfo(casePath_).fileName());
  UpdateCaption();
  if (tellFaults && !faults.isEmpty())
    ShowErrorBox(this, tr("El caso guarda datos del tren que no se pueden usar; la ventana "
                          "«Tren Claus» muestra en su lugar los valores por defecto.\n\n%1")
                           .arg(faults.join("\n")));
}

void TForm1::ShowFurnaceSettings(bool tellFaults) {
  const std::string source = CaseSource();
  QStringList faults;
  const FurnaceSettings furnace =
      SettingsOrDefaults(FurnaceSettingsOf, saved_.Numbers, source, faults);
  const FlowSettings flows = SettingsOrDefaults(FlowSettingsOf, saved_.Numbers, source, faults);
  furnace_->ShowSettings(furnace, flows);
  furnace_->SetCasePressure(saved_.PressureText, saved_.Numbers.PressureAtm);
  UpdateCaption();
  if (tellFaults && !faults.isEmpty())
    ShowErrorBox(this, tr("El caso guarda datos del horno que no se pueden usar; la ventana "
                          "«Horno adiabático» muestra en su lugar los valores por defecto.\n\n%1")
                           .arg(faults.join("\n")));
}

void TForm1::UpdateCaption() {
  QString caption = tr(kCaption);
  if (!casePath_.isEmpty()) caption += " — " + QFileInfo(casePath_).fileName();
  if (CaseModified()) caption += "*";
  if (windowTitle() != caption) setWindowTitle(caption);
}

bool TForm1::OpenCase(const QString& path) {
  Case opened;
  try {
    opened = ReadCaseFile(FilePath(path));
  } catch (...) {
    ShowErrorBox(this, tr("No se pudo abrir el caso\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), DescribeFileFault()));
    return false;
  }
  ShowCase(opened);
  MarkSaved(opened, QFileInfo(path).absoluteFilePath());
  if (train_ != nullptr) ShowTrainSettings(true);
  // The train window's box already names damaged furnace settings.
  if (furnace_ != nullptr) ShowFurnaceSettings(train_ == nullptr);
  return true;
}

bool TForm1::SaveCase(const QString& path) {
  const std::optional<Case> current = CaseFromWindow();
  if (!current) return false;
  try {
    WriteCaseFile(FilePath(path), *current);
  } catch (...) {
    ShowErrorBox(this, tr("No se pudo guardar el caso\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), DescribeFileFault()));
    return false;
  }
  MarkSaved(*current, QFileInfo(path).absoluteFilePath());
  if (train_ != nullptr) ShowTrainSettings(false);  // what was saved, as the case now holds it
  if (furnace_ != nullptr) ShowFurnaceSettings(false);
  return true;
}

bool TForm1::MaySetCaseAside() {
  if (!CaseModified()) return true;
  const QString question = casePath_.isEmpty()
                               ? tr("El caso tiene cambios sin guardar.\n¿Desea guardarlos?")
                               : tr("El caso «%1» tiene cambios sin guardar.\n¿Desea guardarlos?")
                                     .arg(QFileInfo(casePath_).fileName());
  QMessageBox box(QMessageBox::Warning, "Tavirelo", question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Save)->setText(tr("&Guardar"));
  box.button(QMessageBox::Discard)->setText(tr("&No guardar"));
  box.button(QMessageBox::Cancel)->setText(tr("Cancelar"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  if (box.clickedButton() == box.button(QMessageBox::Discard)) return true;
  if (box.clickedButton() != box.button(QMessageBox::Save)) return false;
  GuardarCaso1Click();
  return !CaseModified();
}

QString TForm1::AskSavePath(const QString& caption, const QString& suggestedName,
                            const QString& filter) {
  QString path = QFileDialog::getSaveFileName(this, caption,
                                              QDir(LastFolder()).filePath(suggestedName), filter);
  if (path.isEmpty()) return path;
  // The suffix of the kind of file when the name has none.
  if (QFileInfo(path).suffix().isEmpty()) path += "." + QFileInfo(suggestedName).suffix();
  RememberFolder(path);
  return path;
}

bool TForm1::WriteBytes(const QString& path, std::string_view bytes, const QString& what) {
  try {
    WriteFileReplacing(FilePath(path), bytes);
    return true;
  } catch (...) {
    ShowErrorBox(this, tr("No se pudo guardar %1\n%2\n\n%3")
                           .arg(what, QDir::toNativeSeparators(path), DescribeFileFault()));
    return false;
  }
}

void TForm1::AbrirCaso1Click() {
  if (!CheckFocusedField()) return;
  if (!MaySetCaseAside()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Abrir caso"), LastFolder(), CaseFilter());
  if (path.isEmpty()) return;
  RememberFolder(path);
  OpenCase(path);
}

void TForm1::GuardarCaso1Click() {
  if (!CheckFocusedField()) return;
  if (casePath_.isEmpty()) {
    GuardarCasoComo1Click();
    return;
  }
  SaveCase(casePath_);
}

void TForm1::GuardarCasoComo1Click() {
  if (!CheckFocusedField()) return;
  const QString suggested =
      casePath_.isEmpty() ? QString("caso.json") : QFileInfo(casePath_).fileName();
  const QString path = AskSavePath(tr("Guardar caso como"), suggested, CaseFilter());
  if (!path.isEmpty()) SaveCase(path);
}

void TForm1::GuardarInforme1Click() {
  if (!CheckFocusedField()) return;
  if (!lastRun_) return;
  const QString path = AskSavePath(tr("Guardar informe"), "salida.txt",
                                   tr("Informes de texto (*.txt);;Todos los archivos (*)"));
  if (!path.isEmpty()) WriteBytes(path, lastRun_->Results.ReportBytes, tr("el informe"));
}

void TForm1::ExportarResultados1Click() {
  if (!CheckFocusedField()) return;
  if (!lastRun_) return;
  const QString path = AskSavePath(tr("Exportar resultados (CSV)"), "resultados.csv",
                                   tr("Tablas CSV (*.csv);;Todos los archivos (*)"));
  if (path.isEmpty()) return;
  std::string table;
  if (!RunGuarded(this, [&] {
        table = ResultsCsv(lastRun_->Feed, lastRun_->MinimumComposition, lastRun_->FinalComposition,
                           lastRun_->Results);
      }))
    return;
  WriteBytes(path, table, tr("los resultados"));
}

ChartRun TForm1::MakeChartRun() const {
  ChartRun run;
  if (!lastRun_) return run;
  const RunResults& results = lastRun_->Results;
  run.Valid = true;
  run.Feed = lastRun_->Feed;
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    if (lastRun_->Restrictions[slot] != 0.0) run.Restricted = true;
  run.PressureAtm = results.PressureAtm;
  run.SpecifiedTemperatureK = results.SpecifiedTemperatureK;
  run.MinimumTemperatureK = results.MinimumTemperatureK;
  run.MinimumState = results.MinimumState;
  run.Table = results.ConversionTable;
  run.Figures =
      ComputeHeadlineFigures(results, lastRun_->MinimumComposition, lastRun_->FinalComposition);
  std::error_code ignored;
  run.BankPath = std::filesystem::absolute(lastRun_->BankPath, ignored);
  return run;
}

void TForm1::GraficoConversion1Click() {
  if (!CheckFocusedField()) return;
  if (chart_ == nullptr) {
    chart_ = new TChartWindow(this);
    if (lastRun_) chart_->SetRun(MakeChartRun());
  }
  chart_->show();
  chart_->raise();
  chart_->activateWindow();
}

void TForm1::AcercaDe1Click() {
  QMessageBox box(QMessageBox::Information, tr("Acerca de Tavirelo"),
                  tr("Tavirelo %1\n\n"
                     "Equilibrio químico de los gases del horno de reacción de una unidad "
                     "Claus de recuperación de azufre, por minimización de la energía libre "
                     "de Gibbs (potenciales de los elementos), con hasta cinco especies de "
                     "cantidad fija (equilibrio modificado).")
                      .arg(TAV_VERSION),
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.setIconPixmap(ProgramIcon().pixmap(48, 48));
  box.exec();
}

// The windows are built in the language installed at start-up: the choice is remembered and
// applies when the program is started again, which the box says in both languages.
void TForm1::Idioma1Click() {
  QMessageBox box(QMessageBox::Question, "Idioma / Language",
                  "Idioma de las ventanas\nLanguage of the windows", QMessageBox::NoButton, this);
  box.setTextFormat(Qt::PlainText);
  QPushButton* spanish = box.addButton("Español", QMessageBox::AcceptRole);
  QPushButton* english = box.addButton("English", QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton("Cancelar / Cancel", QMessageBox::RejectRole);
  spanish->setObjectName("IdiomaEspanol");
  english->setObjectName("IdiomaEnglish");
  box.setDefaultButton(InstalledLanguage() == Language::English ? english : spanish);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() != spanish && box.clickedButton() != english) return;
  const Language chosen = box.clickedButton() == english ? Language::English : Language::Spanish;
  const bool change = chosen != InstalledLanguage();
  RememberLanguage(chosen);
  if (!change) return;
  QMessageBox told(QMessageBox::Information, "Idioma / Language",
                   chosen == Language::English
                       ? "Tavirelo se mostrará en inglés la próxima vez que se inicie.\n"
                         "Tavirelo will be shown in English the next time it is started."
                       : "Tavirelo se mostrará en español la próxima vez que se inicie.\n"
                         "Tavirelo will be shown in Spanish the next time it is started.",
                   QMessageBox::Ok, this);
  told.setTextFormat(Qt::PlainText);
  told.exec();
}

}  // namespace tav

#include "ui/UMain.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "model/field_text.hpp"
#include "model/text_encoding.hpp"
#include "ui/UForma.hpp"
#include "ui/help_window.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"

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

}  // namespace

TForm1::TForm1(QString helpFile)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      helpFile_(std::move(helpFile)) {
  bankPlaces_.ProgramDir = QCoreApplication::applicationDirPath().toStdString();
  bankPlaces_.InstalledBank = TAV_INSTALLED_BANK;
  setObjectName("Form1");
  setWindowTitle("Cálculo del equilibrio químico modificado");
  setWindowIcon(ProgramIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(WindowFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  Label3 = MakeLabel(this, "Label3", "P =", {8, 12, 16, 13});
  Edit2 = MakeField(this, "Edit2", {32, 8, 89, 22});
  Label4 = MakeLabel(this, "Label4", "atm", {125, 12, 17, 13});
  Label1 = MakeLabel(this, "Label1", "T =", {8, 42, 16, 13});
  Edit1 = MakeField(this, "Edit1", {32, 39, 89, 22});
  Label2 = MakeLabel(this, "Label2", "C", {125, 42, 7, 13});
  // The design's texts, replaced by FormCreate.
  Edit2->setText("1.0");
  Edit1->setText("1000");

  BitBtn3 = MakeButton(this, "BitBtn3", "&Editar", {152, 6, 85, 30}, ButtonPicture::Edit);
  BitBtn1 = MakeButton(this, "BitBtn1", "&Terminar", {240, 6, 85, 30}, ButtonPicture::Exit);
  BitBtn4 = MakeButton(this, "BitBtn4", "&Calcular", {152, 38, 85, 30}, ButtonPicture::Calculate);
  BitBtn2 = MakeButton(this, "BitBtn2", "&Ayuda", {240, 38, 85, 30}, ButtonPicture::Help);

  RichEdit1 = new QPlainTextEdit(this);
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

  // The main menu has one item, never shown; its shortcut F1 still works.
  Ayuda1 = new QAction("Ayuda", this);
  Ayuda1->setObjectName("Ayuda1");
  Ayuda1->setShortcut(QKeySequence(Qt::Key_F1));
  Ayuda1->setShortcutContext(Qt::WindowShortcut);
  addAction(Ayuda1);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(Ayuda1, &QAction::triggered, this, [this] { Ayuda1Click(); });
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TForm1::OnFocusChanged);

  FormCreate();
  Edit2->setFocus();
}

// Destroying the window moves the focus; by then it must no longer reach this object's handlers.
TForm1::~TForm1() {
  disconnect(focusWatch_);
}

void TForm1::FormCreate() {
  problem_.SetDefaults();
  Edit1->setText(Utf8(FormatReal(1000.0)));
  Edit2->setText(Utf8(FormatReal(1.0)));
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

void TForm1::Ayuda1Click() {
  ShowHelp();
}

void TForm1::BitBtn3Click() {
  if (!CheckFocusedField() || editor_ == nullptr) return;
  editor_->show();
  editor_->raise();
  editor_->activateWindow();
}

void TForm1::BitBtn4Click() {
  if (!CheckFocusedField()) return;
  RunGuarded(this, [this] {
    const BusyCursor busy;
    RunOptions options;
    options.BankPath = FindDataBank(bankPlaces_);
    CalculationRun run(problem_, options);
    run.LoadBank();  // a missing data bank is reported before a bad field
    run.Execute(
        InputsFromFields(problem_, Edit2->text().toStdString(), Edit1->text().toStdString()),
        *this);
  });
}

void TForm1::ShowSolveFailure(std::string_view message) {
  QApplication::restoreOverrideCursor();  // the box waits for the user, the run does not
  ShowErrorBox(this, Utf8(message));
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

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program like "&Terminar".
  if (editor_ != nullptr) editor_->hide();
  if (help_ != nullptr) help_->hide();
  event->accept();
  QCoreApplication::quit();
}

}  // namespace tav

#include "ui/UForma.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.hpp"
#include "model/field_text.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/string_grid.hpp"

namespace tav {

TForm2::TForm2(ProblemState& problem, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      problem_(problem) {
  setObjectName("Form2");
  setWindowTitle(tr("Moles en equilibrio químico"));
  setWindowIcon(ProgramIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(WindowFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  Label1 = MakeLabel(this, "Label1", tr("Componente             Moles"), {25, 14, 127, 13});
  Label3 = MakeLabel(this, "Label3", tr("Restricciones en minimización de"), {208, 8, 156, 13});
  Label4 = MakeLabel(this, "Label4", tr("Energía libre de Gibbs"), {232, 24, 105, 13});
  Label2 = MakeLabel(this, "Label2", tr("Componente       Restricción "), {209, 46, 137, 13});

  StringGrid1 = new TStringGrid(kSpeciesCount, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setGeometry(8, 32, 178, 171);
  StringGrid2 = new TStringGrid(kRestrictionCount, this);
  StringGrid2->setObjectName("StringGrid2");
  StringGrid2->setGeometry(200, 62, 165, 108);

  BitBtn1 = new QPushButton(tr("&Terminar"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(240, 176, 89, 25);
  BitBtn1->setIcon(ButtonIcon(ButtonPicture::Exit));
  BitBtn1->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  setTabOrder(StringGrid1, StringGrid2);
  setTabOrder(StringGrid2, BitBtn1);

  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TForm2::OnFocusChanged);
  // Keys pressed in the editor act in the editor (eventFilter).
  qApp->installEventFilter(this);
  hide();
}

// Destroying the window moves the focus; by then it must no longer reach this object's handlers.
TForm2::~TForm2() {
  disconnect(focusWatch_);
  qApp->removeEventFilter(this);
}

void TForm2::FormActivate() {
  for (int r = 0; r < kSpeciesCount; ++r) StringGrid1->SetCell(0, r, Utf8(SpeciesNames[r + 1]));
  for (int r = 0; r < kSpeciesCount; ++r) {
    StringGrid1->SetCell(1, r, Utf8(FormatReal(problem_.Feed[r + 1])));
  }
  for (int r = 0; r < kRestrictionCount; ++r) {
    StringGrid2->SetCell(0, r, Utf8(SpeciesNames[RestrictedSpecies[r + 1]]));
  }
  for (int r = 0; r < kRestrictionCount; ++r) {
    StringGrid2->SetCell(1, r, Utf8(FormatReal(problem_.Restrictions[r + 1])));
  }
}

void TForm2::FormDeactivate() {
  // Read every cell before storing any: a cell that cannot be read (a number beyond the range of
  // a double) then leaves the feed and the restrictions as they were, not half rewritten.
  struct Refused {
    TStringGrid* Grid;
    int Row;
    QString Message;
  };
  std::vector<Refused> refused;
  const auto read = [&](TStringGrid& grid, int row, double& value, const QString& message,
                        std::string_view species) {
    const QString text = grid.Cell(1, row);
    if (const std::optional<double> number = TryParseReal(text.toStdString())) {
      value = *number;
      return;
    }
    // A text that is no number keeps the value the cell stood for; the marker typed on purpose
    // and a typed number equal to EmptyValue were read above as the empty value they mean.
    refused.push_back(
        {&grid, row, QString(message).arg(Utf8(species), text, Utf8(FormatReal(value)).trimmed())});
  };
  Composition feed = problem_.Feed;
  RestrictionAmounts restrictions = problem_.Restrictions;
  for (int r = 0; r < kSpeciesCount; ++r)
    read(*StringGrid1, r, feed[r + 1],
         tr("Moles de %1: se esperaba un número real en lugar de \"%2\"; se conserva el valor "
            "anterior (%3)."),
         SpeciesNames[r + 1]);
  for (int r = 0; r < kRestrictionCount; ++r) {
    read(*StringGrid2, r, restrictions[r + 1],
         tr("Restricción de %1: se esperaba un número real en lugar de \"%2\"; se conserva el "
            "valor anterior (%3)."),
         SpeciesNames[RestrictedSpecies[r + 1]]);
  }
  problem_.Feed = feed;
  problem_.Restrictions = restrictions;

  // The refused cells show the kept values again, then one box per cell, in row order.
  for (const Refused& cell : refused) {
    const double kept = cell.Grid == StringGrid1 ? feed[cell.Row + 1] : restrictions[cell.Row + 1];
    cell.Grid->SetCell(1, cell.Row, Utf8(FormatReal(kept)));
  }
  for (const Refused& cell : refused)
    ShowErrorBox(isVisible() ? this : parentWidget(), cell.Message);
}

void TForm2::ValidateGrid(TStringGrid& grid) {
  MessageBoxMessenger messenger(this);
  for (int r = 0; r < grid.rowCount(); ++r) {
    std::string shown;
    ValidateRealText(grid.Cell(1, r).toStdString(), shown, messenger);
    grid.SetCell(1, r, Utf8(shown));
  }
}

void TForm2::StringGrid1Exit() {
  ValidateGrid(*StringGrid1);
}

void TForm2::StringGrid2Exit() {
  ValidateGrid(*StringGrid2);
}

void TForm2::BitBtn1Click() {
  hide();
}

void TForm2::OnFocusChanged(QWidget* old, QWidget* now) {
  // Only a move to another control of this window leaves a grid; switching windows does not.
  if (now == nullptr || now->window() != this) return;
  for (TStringGrid* grid : {StringGrid1, StringGrid2}) {
    if (grid->Holds(old) && !grid->Holds(now)) {
      grid->CommitPendingEdit();
      validating_ = true;
      RunGuarded(this, [&] {
        if (grid == StringGrid1) {
          StringGrid1Exit();
        } else {
          StringGrid2Exit();
        }
      });
      validating_ = false;
      // The boxes may have left another window active (a click went elsewhere, or no window
      // manager gave the activation back): then the editor has been left, so store now.
      if (active_ && QApplication::activeWindow() != this) BecameInactive();
    }
  }
}

void TForm2::BecameActive() {
  if (active_ || validating_) return;
  active_ = true;
  RunGuarded(this, [this] { FormActivate(); });
}

void TForm2::BecameInactive() {
  if (!active_ || validating_) return;
  active_ = false;
  // Qt tells the window before the in-place editor loses the focus: take its text first.
  StringGrid1->CommitPendingEdit();
  StringGrid2->CommitPendingEdit();
  // The boxes of refused cells move the activation about; that is no change for the editor.
  validating_ = true;
  RunGuarded(this, [this] { FormDeactivate(); });
  validating_ = false;
  // Closing a box may have given the activation back to the editor: then it is active again.
  if (isVisible() && QApplication::activeWindow() == this) BecameActive();
}

bool TForm2::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) BecameActive();
  if (event->type() == QEvent::WindowDeactivate) BecameInactive();
  return QWidget::event(event);
}

// Qt lets the shortcuts of a tool window's parent act while the tool window is active: Alt+T
// would click the main window's "&Terminar" and end the program, Ctrl+S save the case without the
// cells being edited. Keys pressed here act here: the editor's own accelerator clicks its button,
// as the mouse does, and a key with a modifier or a function key reaches no other window.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && isActiveWindow()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (QKeySequence(key->keyCombination()) == QKeySequence::mnemonic(BitBtn1->text())) {
      if (type == QEvent::KeyPress && BitBtn1->isEnabled()) BitBtn1->animateClick();
      event->accept();
      return true;
    }
    const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    if (type == QEvent::ShortcutOverride && (modifiers != Qt::NoModifier || functionKey)) {
      event->accept();  // no shortcut: the key goes to the control with the focus
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event) {
  // Centred on the screen at every showing, not only the first; a restore by the window system
  // leaves it where it was.
  if (!event->spontaneous()) CentreOnScreen(*this);
  QWidget::showEvent(event);
}

void TForm2::hideEvent(QHideEvent* event) {
  // Hiding the active window deactivates it, whatever order the platform reports it in.
  if (!event->spontaneous()) BecameInactive();
  QWidget::hideEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
  // The close box hides the editor; it is never destroyed while the program runs.
  event->ignore();
  hide();
}

}  // namespace tav

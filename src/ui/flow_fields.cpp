/*
 * Builds the row of flow-unit combo and feed-total field that a plant window carries. It keeps
 * what Show put in the row, so Edited and Read can tell the user's changes from the case's own
 * values, and it links two such rows so that a pick in one is copied into the other. Read keeps
 * the case's exact total while the field still shows the text Show wrote, and parses only a total
 * the user typed. The same file builds the SI/US combo and sets it to the unit system chosen last
 * without firing its signal.
 */
#include "ui/flow_fields.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>
#include <optional>

#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "ui/look.hpp"
#include "ui/plant_view.hpp"

namespace tav {

TFlowFields::TFlowFields(QWidget* parent) : QWidget(parent) {
  setObjectName("FlowFields");
  UnitCombo = new QComboBox(this);
  UnitCombo->setObjectName("FlowUnitCombo");
  // Combo index i is kFlowUnits[i]: Show selects by static_cast<int>(flows.Unit) and Read maps
  // back through kFlowUnits, so the round trip holds only while each kFlowUnits entry sits at its
  // enum value's position.
  for (FlowUnit unit : kFlowUnits) UnitCombo->addItem(Utf8(FlowUnitName(unit)));
  TotalEdit = new QLineEdit(this);
  TotalEdit->setObjectName("FeedTotalEdit");
  TotalEdit->setFixedWidth(90);
  TotalEdit->setPlaceholderText(tr("ninguno"));
  TotalEdit->setToolTip(
      tr("Con un total, los números de la alimentación son proporciones de ese caudal."));
  // Parented to the window rather than to this row, so the window can lay the note out itself, as
  // the furnace dialog does in its own form row.
  NoteLabel = new QLabel(parent);
  NoteLabel->setObjectName("FlowNoteLabel");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(UnitCombo);
  row->addWidget(new QLabel(tr("Total:"), this));
  row->addWidget(TotalEdit);
  connect(UnitCombo, &QComboBox::currentIndexChanged, this, [this] { emit Changed(); });
  connect(TotalEdit, &QLineEdit::textChanged, this, [this] { emit Changed(); });
}

void TFlowFields::Show(const FlowSettings& flows) {
  shown_ = flows;
  // Twelve significant digits: 1500 gives "1500" and 1/3 gives "0.333333333333". The text is kept
  // so a later comparison can tell an untouched field from an edited one.
  shownTotalText_ = flows.FeedTotal ? QString::number(*flows.FeedTotal, 'g', 12) : QString();
  UnitCombo->setCurrentIndex(static_cast<int>(flows.Unit));
  TotalEdit->setText(shownTotalText_);
  NoteLabel->setText(flows.UnitGiven ? QString() : tr("(el caso no da unidad: kmol/h)"));
}

// The text is trimmed before comparing, so " 1500 " against "1500" does not count as an edit.
bool TFlowFields::Edited() const {
  return UnitCombo->currentIndex() != static_cast<int>(shown_.Unit) ||
         TotalEdit->text().trimmed() != shownTotalText_;
}

FlowSettings TFlowFields::Read() const {
  FlowSettings flows = shown_;
  flows.Unit = kFlowUnits[static_cast<std::size_t>(UnitCombo->currentIndex())];
  // A unit picked is given, even the one a case without a unit is read in.
  flows.UnitGiven = shown_.UnitGiven || flows.Unit != shown_.Unit;
  const QString total = TotalEdit->text().trimmed();
  if (total.isEmpty()) {
    flows.FeedTotal.reset();
  } else if (total != shownTotalText_) {
    const std::optional<double> parsed = TryParseReal(total.toStdString());
    const double value = parsed.value_or(0.0);
    // Refuses text that does not parse, a value equal to EmptyValue, infinity or NaN, and zero or
    // below. For example, "0" and "abc" both throw.
    if (!parsed || value == EmptyValue || !(std::isfinite(value) && value > 0.0))
      throw BadInput(tr("El caudal total de la alimentación debe ser mayor que 0.").toStdString());
    flows.FeedTotal = value;
  }
  return flows;
}

void JoinFlowFields(TFlowFields& a, TFlowFields& b) {
  // activated and textEdited come from the user only, so Show in one window leaves the other's
  // edit alone.
  const auto join = [](TFlowFields& from, TFlowFields& to) {
    // activated fires even when the user picks the index already shown; setCurrentIndex on the
    // other combo emits only currentIndexChanged, so nothing echoes back.
    QObject::connect(from.UnitCombo, &QComboBox::activated, to.UnitCombo, [&from, &to] {
      to.UnitCombo->setCurrentIndex(from.UnitCombo->currentIndex());
    });
    QObject::connect(from.TotalEdit, &QLineEdit::textEdited, to.TotalEdit,
                     [&to](const QString& text) {
                       // setText emits textChanged, not textEdited, so the copy does not bounce
                       // back; the equality check skips the call when the text already matches.
                       if (to.TotalEdit->text() != text) to.TotalEdit->setText(text);
                     });
  };
  join(a, b);
  join(b, a);
  const auto take = [](const TFlowFields& from, TFlowFields& to) {
    to.UnitCombo->setCurrentIndex(from.UnitCombo->currentIndex());
    to.TotalEdit->setText(from.TotalEdit->text());
  };
  // Copies only when exactly one row is edited; if both or neither are, each row keeps its own
  // text. take's setters raise Changed in the target row.
  if (a.Edited() && !b.Edited()) take(a, b);
  if (b.Edited() && !a.Edited()) take(b, a);
}

QComboBox* MakeUnitsCombo(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName("UnitsCombo");
  // The item data "SI"/"US" is what UnitsOf reads, so the translated label never affects the
  // choice.
  combo->addItem(QCoreApplication::translate("tav::TFlowFields", "SI (kmol/h, kW, t/d, °C, bar)"),
                 "SI");
  combo->addItem(
      QCoreApplication::translate("tav::TFlowFields", "US (lb-mol/h, MMBtu/h, LT/D, °F, psia)"),
      "US");
  ShowChosenUnits(*combo);
  return combo;
}

UnitSystem UnitsOf(const QComboBox& combo) {
  // Any data other than "US" counts as SI.
  return combo.currentData().toString() == "US" ? UnitSystem::US : UnitSystem::SI;
}

void ShowChosenUnits(QComboBox& combo) {
  // Blocks currentIndexChanged so that syncing does not trigger the window's handler. Index 1 is
  // US by the order of addItem in MakeUnitsCombo.
  const QSignalBlocker quiet(combo);
  combo.setCurrentIndex(ChosenUnitSystem() == UnitSystem::US ? 1 : 0);
}

}  // namespace tav

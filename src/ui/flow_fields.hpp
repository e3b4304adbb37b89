#pragma once
// The feed's flow unit and total as the plant windows (furnace and train) edit them, and the unit
// system their figures are shown in. One case has one flow unit and one total: the main window
// joins the two windows' fields so that what is chosen in one shows in the other.

#include <QString>
#include <QWidget>

#include "run/plant_flows.hpp"
#include "run/plant_tables.hpp"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tav {

// The unit combo and the total field side by side ("Total:" between them). The note saying that
// the case gives no unit is a label of the same parent that each window places where it has room.
class TFlowFields final : public QWidget {
  Q_OBJECT

 public:
  explicit TFlowFields(QWidget* parent);

  // The case's flow settings (a case without a flow unit: kmol/h, and the note says so).
  void Show(const FlowSettings& flows);
  const FlowSettings& Shown() const { return shown_; }
  // Whether the unit or the total differs from what Show showed.
  bool Edited() const;
  // The settings the fields hold; BadInput for a total that is not a number above 0.
  FlowSettings Read() const;

  QComboBox* UnitCombo;  // the unit of the feed's numbers
  QLineEdit* TotalEdit;  // empty: the feed's numbers are flows
  QLabel* NoteLabel;     // says when the case gives no flow unit

 signals:
  // The unit or the total changed, by the user or by Show.
  void Changed();

 private:
  FlowSettings shown_;
  QString shownTotalText_;
};

// What the user picks in one window's fields is put in the other's; a window opened after the
// other's fields were edited takes that edit.
void JoinFlowFields(TFlowFields& a, TFlowFields& b);

// The SI/US choice of the plant windows, showing the unit system chosen last.
QComboBox* MakeUnitsCombo(QWidget* parent);
UnitSystem UnitsOf(const QComboBox& combo);
// Shows the unit system chosen last (perhaps in the other plant window) without a signal.
void ShowChosenUnits(QComboBox& combo);

}  // namespace tav

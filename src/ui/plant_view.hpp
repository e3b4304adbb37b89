#pragma once
// The plant's figures in the train window: the stream table (one column per numbered stream), the
// duties, steam and sulfur of each unit, the headline figures and the stack, in the unit system
// chosen (SI or US, remembered for the next start). The numbers come from the core's plant
// tables; this only lays them out.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "claus/tail_gas_unit.hpp"
#include "run/plant_flows.hpp"
#include "run/plant_tables.hpp"

class QLabel;
class QTableWidget;

namespace tav {

// The unit system chosen last (SI at first), and remembering a choice.
UnitSystem ChosenUnitSystem();
void RememberUnitSystem(UnitSystem system);

// What a calculation of the train window gave: the train alone, or the closed unit (the train of
// its last pass in Unit.Train).
struct PlantRun {
  SulfurRecoveryUnitResult Unit{};
  bool Closed = false;  // with the tail-gas unit
  Composition Feed{};   // the fresh acid gas as the core took it
  TrainConditions Conditions{};
  TailGasConditions TailGas{};  // what the tail-gas unit ran with, when Closed
  FlowSettings Flows{};
  const TrainResult& Train() const { return Unit.Train; }
  const SulfurRecoveryUnitResult* ClosedUnit() const { return Closed ? &Unit : nullptr; }
  Flowsheet Sheet() const;
  bool Solved() const;
};

// A figure as the windows and the printed report write it: "—" for none (NaN), a fixed number of
// decimals; a flow with fewer decimals the larger it is, and one that three decimals would show
// as 0 in exponent form (down to 5e-7).
QString PlantNumber(double value, int decimals);
QString PlantFlow(double value);
// Decimals for a heat in the system's unit (kW 1, MMBtu/h 3).
int HeatDecimals(const PlantUnits& units);

// Names the windows give the flowsheet's units ("Condensador 2") and streams ("Gas ácido").
QString BlockName(const PlantBlock& block);
QString BlockShortName(const PlantBlock& block);  // for the drawing: "Cond. 2"
QString StreamName(const Flowsheet& sheet, const PlantStream& stream);
// A stream table row's label with its unit: "T (°C)", "H2S (kmol/h)".
QString RowLabel(const StreamRow& row, const PlantUnits& units);

// The headline figures as label and value lines, as the window and the report show them.
std::vector<std::pair<QString, QString>> FigureLines(const PlantRun& run, const PlantUnits& units);

// The tables the plant windows show their figures in: read-only, columns and rows sized to their
// contents.
QTableWidget* MakePlantTable(QWidget* parent, const char* name);
// A stream table: one column per stream, headed by its number (its name in the tooltip), rows
// labelled with their units.
void ShowStreamTable(QTableWidget& table, const Flowsheet& sheet, const PlantUnits& units);
// Label and value lines in a two-column table.
void ShowFigureLines(QTableWidget& table, const std::vector<std::pair<QString, QString>>& lines);

class TPlantView final : public QWidget {
  Q_OBJECT

 public:
  explicit TPlantView(QWidget* parent);

  // Shows a run (nullptr: nothing) in a unit system.
  void Show(const PlantRun* run, UnitSystem system);

  QTableWidget* StreamsTable;  // its own page: "Corrientes"
  QTableWidget* DutiesTable;   // with the figures on "Calor y chimenea"
  QTableWidget* FiguresTable;
  QWidget* HeatPage;
};

}  // namespace tav

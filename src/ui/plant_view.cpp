/*
 * Turns a calculated run into Qt tables and text. It lays out the stream table, the duties table
 * and the headline figure lines, names blocks and streams through translations under the
 * "tav::TPlantView" context, and formats numbers with fixed decimals or "—" for non-finite values.
 * It also keeps the chosen unit system in QSettings. TPlantView::Show is the entry point: it
 * empties the three tables, then for a run builds a PlantUnits from the system and whether the
 * case's flow unit is a rate, and fills each table from that one PlantUnits. PlantRun::Sheet and
 * Solved pick the closed unit or the bare train by Closed.
 */
#include "ui/plant_view.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "ui/look.hpp"

namespace tav {

namespace {

// ChosenUnitSystem and RememberUnitSystem both build QSettings from these three strings, so they
// must stay identical on both sides, or the remembered system is no longer found and SI comes
// back.
constexpr const char* kUnitsKey = "ventanas/unidades";
constexpr const char* kOrganisation = "tavirelo";
constexpr const char* kProgram = "tavirelo";

QString Symbol(std::string_view symbol) {
  return Utf8(symbol);
}

// The table takes ownership of the item once setItem is called. Numbers are right-aligned so their
// decimals line up in a column, while labels (number = false) keep the default alignment.
QTableWidgetItem* Cell(const QString& text, bool number = true) {
  auto* item = new QTableWidgetItem(text);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

// NoEditTriggers makes the cells read-only. Both headers resize to their contents, so long stream
// names or unit symbols are never cut off.
QTableWidget* MakePlantTable(QWidget* parent, const char* name) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

// Column c of the table is taken to be sheet.Streams[c]: the header tooltip and each cell's
// tooltip index sheet.Streams by the column. The sheet must therefore hold at least as many
// streams as table.Numbers and each row.Values.
void ShowStreamTable(QTableWidget& streams, const Flowsheet& sheet, const PlantUnits& units) {
  const StreamTable table = StreamTableOf(sheet, units);
  streams.setColumnCount(static_cast<int>(table.Numbers.size()));
  streams.setRowCount(static_cast<int>(table.Rows.size()));
  for (std::size_t c = 0; c < table.Numbers.size(); ++c) {
    auto* header = new QTableWidgetItem(QString::number(table.Numbers[c]));
    header->setToolTip(StreamName(sheet, sheet.Streams[c]));
    streams.setHorizontalHeaderItem(static_cast<int>(c), header);
  }
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    const StreamRow& row = table.Rows[r];
    streams.setVerticalHeaderItem(static_cast<int>(r), new QTableWidgetItem(RowLabel(row, units)));
    for (std::size_t c = 0; c < row.Values.size(); ++c) {
      const double v = row.Values[c];
      // Temperatures get 1 decimal and pressures 3. Species and total rows are flows and go
      // through PlantFlow, whose decimals depend on size.
      const QString text = row.Kind == StreamRowKind::Temperature ? PlantNumber(v, 1)
                           : row.Kind == StreamRowKind::Pressure  ? PlantNumber(v, 3)
                                                                  : PlantFlow(v);
      QTableWidgetItem* item = Cell(text);
      item->setToolTip(StreamName(sheet, sheet.Streams[c]));
      streams.setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
}

// Resets both counts, so a table that showed a longer list loses its extra rows. Column 0 is the
// label, left as text; column 1 is the value, right-aligned.
void ShowFigureLines(QTableWidget& table, const std::vector<std::pair<QString, QString>>& lines) {
  table.setColumnCount(2);
  table.setRowCount(static_cast<int>(lines.size()));
  for (std::size_t r = 0; r < lines.size(); ++r) {
    table.setItem(static_cast<int>(r), 0, Cell(lines[r].first, false));
    table.setItem(static_cast<int>(r), 1, Cell(lines[r].second));
  }
}

// A missing key reads as an empty string, and an unrecognised name makes UnitSystemNamed give no
// value. In both cases SI is used.
UnitSystem ChosenUnitSystem() {
  const QSettings settings(kOrganisation, kProgram);
  return UnitSystemNamed(settings.value(kUnitsKey).toString().toStdString())
      .value_or(UnitSystem::SI);
}

// Stores the system's key string, which ChosenUnitSystem maps back through UnitSystemNamed.
void RememberUnitSystem(UnitSystem system) {
  QSettings settings(kOrganisation, kProgram);
  settings.setValue(kUnitsKey, Utf8(UnitSystemKey(system)));
}

// A closed run draws the whole unit with its tail-gas blocks. A train-only run draws the train fed
// by Feed.
Flowsheet PlantRun::Sheet() const {
  return Closed ? UnitFlowsheet(Unit, Conditions) : TrainFlowsheet(Unit.Train, Feed, Conditions);
}

// Reads the status of whichever calculation Sheet draws: the unit's own status when Closed, else
// the train's.
bool PlantRun::Solved() const {
  return (Closed ? Unit.Status : Unit.Train.Status) == SolveStatus::Solved;
}

// Rounded to the nearest at the last decimal shown.
QString PlantNumber(double value, int decimals) {
  // NaN and infinities show as a dash rather than printf's "nan" or "inf"; FigureLines relies on
  // this dash to drop the unit.
  if (!std::isfinite(value)) return QStringLiteral("—");
  char text[48];
  // Example: value 12.3456 with decimals 2 gives "12.35".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return QString::fromLatin1(text);
}

// Decimals depend on magnitude, and fabs makes negative flows behave like positive ones.
QString PlantFlow(double value) {
  if (!std::isfinite(value)) return QStringLiteral("—");
  const double size = std::fabs(value);
  // Below what three decimals show: in exponent form down to traces no plant measures.
  if (size >= 5e-7 && size < 0.0005) {
    char text[24];
    std::snprintf(text, sizeof text, "%.1e", value);
    return QString::fromLatin1(text);
  }
  // Examples: 12345.67 gives "12345.7" (1 decimal), 250 gives "250.00" (2 decimals) and 0.5 gives
  // "0.500" (3 decimals).
  return PlantNumber(value, size >= 10000.0 ? 1 : size >= 100.0 ? 2 : 3);
}

int HeatDecimals(const PlantUnits& units) {
  // Three decimals only when units show rates and the system is US; every other combination gets
  // one.
  return units.Rates() && units.System() == UnitSystem::US ? 3 : 1;
}

QString BlockName(const PlantBlock& block) {
  // Each kind has its own case with no default, so a new enumerator draws a compiler switch
  // warning instead of silently falling through. Numbered kinds fill %1 with block.Number.
  switch (block.Kind) {
    case BlockKind::Splitter:
      return QCoreApplication::translate("tav::TPlantView", "Divisor de flujo");
    case BlockKind::Furnace:
      return QCoreApplication::translate("tav::TPlantView", "Horno");
    case BlockKind::Boiler:
      return QCoreApplication::translate("tav::TPlantView", "Caldera");
    case BlockKind::Condenser:
      return QCoreApplication::translate("tav::TPlantView", "Condensador %1").arg(block.Number);
    case BlockKind::Mixer:
      return QCoreApplication::translate("tav::TPlantView", "Mezclador");
    case BlockKind::Reheater:
      return QCoreApplication::translate("tav::TPlantView", "Recalentador %1").arg(block.Number);
    case BlockKind::Converter:
      return QCoreApplication::translate("tav::TPlantView", "Convertidor %1").arg(block.Number);
    case BlockKind::Hydrogenation:
      return QCoreApplication::translate("tav::TPlantView", "Hidrogenación");
    case BlockKind::Quench:
      return QCoreApplication::translate("tav::TPlantView", "Enfriamiento (quench)");
    case BlockKind::Absorber:
      return QCoreApplication::translate("tav::TPlantView", "Absorbedor y regenerador");
    case BlockKind::Incinerator:
      return QCoreApplication::translate("tav::TPlantView", "Incinerador");
  }
  // Reached only for a value outside the enumerators, which gives an empty name.
  return {};
}

QString BlockShortName(const PlantBlock& block) {
  // Only the kinds whose full name is long get a short form. Furnace, boiler and mixer fall to the
  // default and reuse BlockName.
  switch (block.Kind) {
    case BlockKind::Splitter:
      return QCoreApplication::translate("tav::TPlantView", "Divisor");
    case BlockKind::Condenser:
      return QCoreApplication::translate("tav::TPlantView", "Cond. %1").arg(block.Number);
    case BlockKind::Reheater:
      return QCoreApplication::translate("tav::TPlantView", "Recal. %1").arg(block.Number);
    case BlockKind::Converter:
      return QCoreApplication::translate("tav::TPlantView", "Conv. %1").arg(block.Number);
    case BlockKind::Hydrogenation:
      return QCoreApplication::translate("tav::TPlantView", "Hidrog.");
    case BlockKind::Quench:
      return QCoreApplication::translate("tav::TPlantView", "Quench");
    case BlockKind::Absorber:
      return QCoreApplication::translate("tav::TPlantView", "Amina");
    case BlockKind::Incinerator:
      return QCoreApplication::translate("tav::TPlantView", "Incin.");
    default:
      return BlockName(block);
  }
}

QString StreamName(const Flowsheet& sheet, const PlantStream& stream) {
  // From and To index sheet.Blocks, so a non-negative index must be within it. A negative index
  // marks a stream with no block on that side, and that side of the arrow is left empty.
  const auto name = [&](int block) {
    return block < 0 ? QString() : BlockName(sheet.Blocks[static_cast<std::size_t>(block)]);
  };
  switch (stream.Kind) {
    case StreamKind::AcidGas:
      return QCoreApplication::translate("tav::TPlantView", "Gas ácido");
    case StreamKind::Air:
      return QCoreApplication::translate("tav::TPlantView", "Aire al horno");
    case StreamKind::FurnaceShare:
      return QCoreApplication::translate("tav::TPlantView", "Gas ácido al horno");
    case StreamKind::Bypass:
      return QCoreApplication::translate("tav::TPlantView", "Gas ácido en derivación");
    case StreamKind::Hydrogen:
      return QCoreApplication::translate("tav::TPlantView", "Hidrógeno exterior");
    case StreamKind::SourWater:
      return QCoreApplication::translate("tav::TPlantView", "Agua ácida");
    case StreamKind::TreatedGas:
      return QCoreApplication::translate("tav::TPlantView", "Gas tratado");
    case StreamKind::Recycle:
      return QCoreApplication::translate("tav::TPlantView", "Reciclo al horno");
    case StreamKind::Fuel:
      return QCoreApplication::translate("tav::TPlantView", "Combustible (CH4)");
    case StreamKind::IncineratorAir:
      return QCoreApplication::translate("tav::TPlantView", "Aire al incinerador");
    case StreamKind::FlueGas:
      return QCoreApplication::translate("tav::TPlantView", "Gases de chimenea");
    case StreamKind::Process:
      break;
  }
  // Process streams are named by the blocks they join. Example: From the furnace and To the boiler
  // gives "Horno → Caldera".
  return QCoreApplication::translate("tav::TPlantView", "%1 → %2")
      .arg(name(stream.From), name(stream.To));
}

QString RowLabel(const StreamRow& row, const PlantUnits& units) {
  switch (row.Kind) {
    case StreamRowKind::Temperature:
      return QCoreApplication::translate("tav::TPlantView", "T (%1)")
          .arg(Symbol(units.TemperatureSymbol()));
    case StreamRowKind::Pressure:
      return QCoreApplication::translate("tav::TPlantView", "P (%1)")
          .arg(Symbol(units.PressureSymbol()));
    case StreamRowKind::Species:
      // The species name comes untranslated from SpeciesNames, indexed by row.Species. Only the
      // unit symbol in brackets follows the system.
      return QString("%1 (%2)").arg(Utf8(SpeciesNames[row.Species]), Symbol(units.FlowSymbol()));
    case StreamRowKind::Total:
      return QCoreApplication::translate("tav::TPlantView", "Total (%1)")
          .arg(Symbol(units.FlowSymbol()));
  }
  return {};
}

std::vector<std::pair<QString, QString>> FigureLines(const PlantRun& run, const PlantUnits& units) {
  const PlantFigures f = PlantFiguresOf(run.Train(), run.ClosedUnit(), units);
  const QString flow = Symbol(units.FlowSymbol());
  const QString sulfur = Symbol(units.SulfurSymbol());
  const QString mass = Symbol(units.MassSymbol());
  const QString degrees = Symbol(units.TemperatureSymbol());
  const auto with = [](const QString& number, const QString& unit) {
    // Appends the unit except to the dash, so a figure with no value shows a bare "—".
    return number == "—" ? number : number + " " + unit;
  };
  // Shares are fractions. Example: 0.9712 becomes "97.120 %".
  const auto percent = [&](double share) { return with(PlantNumber(100.0 * share, 3), "%"); };
  std::vector<std::pair<QString, QString>> lines;
  const FlowUnit caseUnit = run.Flows.Unit;
  // The first line is in the case's own flow unit, not the display system, so the feed can be
  // compared with the case as written.
  lines.emplace_back(
      QCoreApplication::translate("tav::TPlantView", "Gas ácido (unidad del caso)"),
      with(PlantFlow(TotalInFlowUnit(run.Feed, caseUnit)), Utf8(FlowUnitName(caseUnit))));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Azufre alimentado"),
                     with(PlantNumber(f.SulfurFed, 1), sulfur));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Azufre producido"),
                     with(PlantNumber(f.SulfurMade, 1), sulfur));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Recuperación del tren"),
                     percent(f.TrainRecovery));
  // The overall recovery and the external hydrogen exist only for the closed unit, so the list has
  // two fewer lines for a train-only run.
  if (run.Closed)
    lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Recuperación global"),
                       percent(f.OverallRecovery));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Temperatura del horno"),
                     with(PlantNumber(f.FurnaceTemperature, 1), degrees));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Aire al horno"),
                     with(PlantFlow(f.Air), flow));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Aire al horno (normal)"),
                     with(PlantNumber(f.AirNm3PerH, 1), "Nm³/h"));
  if (run.Closed)
    lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Hidrógeno exterior"),
                       with(PlantFlow(f.HydrogenAdded), flow));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea: temperatura"),
                     with(PlantNumber(f.StackTemperature, 1), degrees));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea: combustible CH4"),
                     with(PlantFlow(f.Fuel), flow));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea: aire"),
                     with(PlantFlow(f.StackAir), flow));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea: SO2"),
                     with(PlantNumber(f.SO2Mass, 2), mass));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea: SO2 en seco"),
                     with(PlantNumber(f.SO2PpmvDry, 1), "ppmv"));
  lines.emplace_back(
      QCoreApplication::translate("tav::TPlantView", "Chimenea: SO2 en seco al 0 % O2"),
      with(PlantNumber(f.SO2PpmvDryZeroO2, 1), "ppmv"));
  lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea: O2 en seco"),
                     with(PlantNumber(f.O2PercentDry, 2), "%"));
  if (!f.StackMessage.empty())
    lines.emplace_back(QCoreApplication::translate("tav::TPlantView", "Chimenea"),
                       Utf8(f.StackMessage));
  // Added when the case names no flow unit, to say the feed was read in kmol/h.
  if (!run.Flows.UnitGiven)
    lines.emplace_back(
        QCoreApplication::translate("tav::TPlantView", "Nota"),
        QCoreApplication::translate("tav::TPlantView",
                                    "el caso no da flow_unit: la alimentación se lee en kmol/h"));
  return lines;
}

// The streams table fills this widget with no margins.
TPlantView::TPlantView(QWidget* parent) : QWidget(parent) {
  setObjectName("PlantView");
  StreamsTable = MakePlantTable(this, "StreamsTable");
  auto* streams = new QVBoxLayout(this);
  streams->setContentsMargins(0, 0, 0, 0);
  streams->addWidget(StreamsTable);

  // HeatPage is parented to `parent`, not to this view. It is a separate page that the caller
  // places; see the "Corrientes" and "Calor y chimenea" comments on the members.
  HeatPage = new QWidget(parent);
  HeatPage->setObjectName("HeatPage");
  DutiesTable = MakePlantTable(HeatPage, "DutiesTable");
  DutiesTable->verticalHeader()->hide();
  FiguresTable = MakePlantTable(HeatPage, "FiguresTable");
  FiguresTable->verticalHeader()->hide();
  FiguresTable->horizontalHeader()->hide();
  FiguresTable->setColumnCount(2);
  auto* heat = new QHBoxLayout(HeatPage);
  heat->setContentsMargins(0, 0, 0, 0);
  // The stretch factors give duties and figures a 3:2 share of the page's width.
  heat->addWidget(DutiesTable, 3);
  heat->addWidget(FiguresTable, 2);
}

void TPlantView::Show(const PlantRun* run, UnitSystem system) {
  // Clearing comes before the null check, so Show(nullptr, ...) leaves empty tables rather than a
  // previous run. clear() also drops the header items.
  StreamsTable->clear();
  StreamsTable->setRowCount(0);
  StreamsTable->setColumnCount(0);
  DutiesTable->clear();
  DutiesTable->setRowCount(0);
  DutiesTable->setColumnCount(0);
  // Only the row count is reset here: the figures table keeps the two columns set in the
  // constructor, and ShowFigureLines sets both counts again.
  FiguresTable->setRowCount(0);
  if (run == nullptr) return;
  // One PlantUnits serves all three tables, so their symbols and conversions agree.
  const PlantUnits units(system, IsRate(run->Flows.Unit));

  ShowStreamTable(*StreamsTable, run->Sheet(), units);

  const std::vector<DutyRow> duties = DutyRowsOf(run->Train(), run->ClosedUnit(), units);
  DutiesTable->setColumnCount(5);
  DutiesTable->setHorizontalHeaderLabels(
      {QCoreApplication::translate("tav::TPlantView", "Unidad"),
       QCoreApplication::translate("tav::TPlantView", "Calor (%1)").arg(Symbol(units.HeatSymbol())),
       QCoreApplication::translate("tav::TPlantView", "Vapor (%1)").arg(Symbol(units.MassSymbol())),
       QCoreApplication::translate("tav::TPlantView", "T vapor (%1)")
           .arg(Symbol(units.TemperatureSymbol())),
       QCoreApplication::translate("tav::TPlantView", "Azufre (%1)")
           .arg(Symbol(units.SulfurSymbol()))});
  DutiesTable->setRowCount(static_cast<int>(duties.size()));
  const int heatDecimals = HeatDecimals(units);
  for (std::size_t r = 0; r < duties.size(); ++r) {
    const DutyRow& d = duties[r];
    const int row = static_cast<int>(r);
    // BlockName reads only Kind and Number, so the other two fields of this temporary block are
    // never used.
    DutiesTable->setItem(row, 0, Cell(BlockName(PlantBlock{d.Kind, d.Number, -1, 0.0}), false));
    // Heat decimals follow the unit system through HeatDecimals. Steam and its temperature get 1
    // decimal and sulfur gets 2.
    DutiesTable->setItem(row, 1, Cell(PlantNumber(d.Heat, heatDecimals)));
    DutiesTable->setItem(row, 2, Cell(PlantNumber(d.Steam, 1)));
    DutiesTable->setItem(row, 3, Cell(PlantNumber(d.SteamTemperature, 1)));
    DutiesTable->setItem(row, 4, Cell(PlantNumber(d.Sulfur, 2)));
  }

  ShowFigureLines(*FiguresTable, FigureLines(*run, units));
}

}  // namespace tav

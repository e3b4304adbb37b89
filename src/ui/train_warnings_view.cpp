/*
 * Shows a train run's warnings in two places: a list widget made by MakeWarningsList, and the rows
 * of the stages table that the train window has already filled. ShowTrainWarnings clears and
 * refills the list on every call, labelling each warning with its stage's unit or with the train,
 * and colours every cell of a stage row that has warnings. Tr keeps all of these strings in one
 * translation context.
 */
#include "ui/train_warnings_view.hpp"

#include <QCoreApplication>
#include <QListWidget>
#include <QTableWidget>

#include "ui/language.hpp"
#include "ui/look.hpp"

namespace tav {
namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("tav::TrainWarnings", text);
}

}  // namespace

QColor WarningColour() {
  return QColor(255, 213, 128);
}

QListWidget* MakeWarningsList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName("WarningsList");
  list->setWordWrap(true);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setFixedHeight(96);
  list->setToolTip(Tr(QT_TRANSLATE_NOOP("tav::TrainWarnings", "Advertencias del último cálculo")));
  return list;
}

void ShowTrainWarnings(const TrainResult& result, QListWidget& list, QTableWidget& stages) {
  list.clear();
  // A result with no stages leaves the list cleared and the table untouched.
  if (result.Stages.empty()) return;
  for (const TrainWarning& warning : result.Warnings) {
    // A negative or out-of-range stage index means the warning belongs to the train as a whole.
    const bool staged =
        warning.Stage >= 0 && static_cast<std::size_t>(warning.Stage) < result.Stages.size();
    const QString unit =
        staged ? Utf8(UnitName(result.Stages[warning.Stage].Unit,
                               result.Stages[warning.Stage].Number, InstalledLanguage()))
               : Tr(QT_TRANSLATE_NOOP("tav::TrainWarnings", "Tren"));
    auto* item = new QListWidgetItem(QString("%1: %2").arg(unit, Said(warning.Message)), &list);
    item->setBackground(WarningColour());
    item->setForeground(Qt::black);
    // The warning's code is kept in UserRole, alongside the shown text.
    item->setData(Qt::UserRole, Utf8(warning.Code));
  }
  if (result.Warnings.empty())
    new QListWidgetItem(Tr(QT_TRANSLATE_NOOP("tav::TrainWarnings", "Sin advertencias.")), &list);

  // Bounded by both the table and the stages, so a table with fewer rows than stages, or more, is
  // never overrun.
  for (int row = 0; row < stages.rowCount() && row < static_cast<int>(result.Stages.size());
       ++row) {
    const TrainStage& stage = result.Stages[static_cast<std::size_t>(row)];
    if (stage.Warnings.empty()) continue;
    QStringList messages;
    for (const std::string& message : stage.Warnings) messages << Utf8(message);
    for (int column = 0; column < stages.columnCount(); ++column) {
      QTableWidgetItem* item = stages.item(row, column);
      if (item == nullptr) continue;
      item->setBackground(WarningColour());
      item->setForeground(Qt::black);
      item->setToolTip(messages.join('\n'));
    }
  }
}

}  // namespace tav

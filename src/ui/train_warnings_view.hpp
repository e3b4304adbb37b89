#pragma once
// The warnings of the train window's last run, where an operator sees them: a list under the
// results, each warning on amber with the unit it belongs to, and the rows of the stages table
// that carry a warning in the same amber, every warning of the row in its tooltip.

#include <QColor>

#include "claus/claus_train.hpp"

class QListWidget;
class QTableWidget;
class QWidget;

namespace tav {

// The amber the warnings are shown on.
QColor WarningColour();

QListWidget* MakeWarningsList(QWidget* parent);

// The run's warnings in `list`, one item each in the run's order ("Horno: …", "Tren: …" for the
// train's own), and the rows of `stages` (one per stage, as the train window fills it) marked.
// A run without warnings says so in a plain item; a result without stages leaves the list empty.
void ShowTrainWarnings(const TrainResult& result, QListWidget& list, QTableWidget& stages);

}  // namespace tav

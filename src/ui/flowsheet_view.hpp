#pragma once
// A small drawing of the plant the train window computed: a box for each unit (furnace, boiler,
// condensers, reheaters, converters, the tail-gas unit, incinerator) in the order the gas goes
// through them, laid out in rows that turn back at the window's edge, and an arrow for each
// stream with its number, the same as the stream table's column. Streams from outside come in
// from above, products leave below; a stream between units that are not neighbours (the
// recycle, the bypass) is drawn leaving one unit and entering the other with the same number.

#include <QWidget>

#include "run/plant_tables.hpp"

namespace tav {

class TFlowsheetView final : public QWidget {
  Q_OBJECT

 public:
  explicit TFlowsheetView(QWidget* parent);

  void SetSheet(const Flowsheet& sheet);
  void Clear();
  const Flowsheet& Sheet() const { return sheet_; }

  // Where each block is drawn at the current size (for the tests and the report).
  QRect BlockBox(int block) const;

  // Draws the sheet into `painter` over `area` (the window and the printed report).
  static void Paint(QPainter& painter, const QRect& area, const Flowsheet& sheet,
                    const QFont& font);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Flowsheet sheet_;
};

}  // namespace tav

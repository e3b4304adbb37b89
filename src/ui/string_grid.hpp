#pragma once
// A grid of strings with a fixed first column and in-place editing of the others.

#include <QString>
#include <QTableWidget>

namespace tav {

class TStringGrid final : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int kColumnWidth = 80;
  static constexpr int kRowHeight = 20;

  TStringGrid(int rows, QWidget* parent);

  // Cells by column, then row, both from 0.
  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);

  // Writes a cell that is being edited in place into the grid and closes its editor.
  void CommitPendingEdit();
  // True for the grid itself and the widgets inside it (the in-place editor).
  bool Holds(const QWidget* widget) const;
};

}  // namespace tav

/*
 * Builds a two-column table whose first column is a read-only name cell painted like a button face
 * and whose second holds editable values. Rows have a fixed height and columns a fixed width, in a
 * fixed-width font. Callers address cells by column, then row. CommitPendingEdit pushes an open
 * in-place editor's text into its item before the grid is read, and Holds tells whether a focused
 * widget belongs to the grid.
 */
#include "ui/string_grid.hpp"

#include <QHeaderView>

#include "ui/look.hpp"

namespace tav {

TStringGrid::TStringGrid(int rows, QWidget* parent) : QTableWidget(rows, 2, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  setFont(FixedFont(11));
  setFrameShape(QFrame::Box);  // flat, not sunken
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  setShowGrid(true);
  setWordWrap(false);
  setTabKeyNavigation(false);  // Tab leaves the grid, as in the other controls
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // The first column is fixed: drawn like a button face, neither selectable nor editable.
  const QBrush fixedFace = palette().button();
  for (int row = 0; row < rows; ++row) {
    auto* name = new QTableWidgetItem;
    name->setFlags(Qt::ItemIsEnabled);
    name->setBackground(fixedFace);
    setItem(row, 0, name);
    auto* value = new QTableWidgetItem;
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    setItem(row, 1, value);
  }
  setCurrentCell(0, 1);
}

QString TStringGrid::Cell(int column, int row) const {
  const QTableWidgetItem* cell = item(row, column);
  // A cell outside the grid has no item and reads as an empty string.
  return cell != nullptr ? cell->text() : QString();
}

void TStringGrid::SetCell(int column, int row, const QString& text) {
  // Unlike Cell, this expects the item to exist, which holds for every cell in the rows the
  // constructor created.
  item(row, column)->setText(text);
}

void TStringGrid::CommitPendingEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  // The editor is the current cell's index widget: commitData writes its text into the item before
  // closeEditor removes it, so the typed text is kept.
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

bool TStringGrid::Holds(const QWidget* widget) const {
  return widget != nullptr && (widget == this || isAncestorOf(widget));
}

}  // namespace tav

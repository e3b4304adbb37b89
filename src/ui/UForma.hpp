#pragma once
// The composition editor: the feed (24 species) and the five restrictions, in two grids. It keeps
// no data of its own: it loads the grids whenever it becomes active and stores them whenever it
// stops being active.

#include <QWidget>

#include "model/problem_state.hpp"

class QLabel;
class QPushButton;

namespace tav {

class TStringGrid;

class TForm2 final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 375;
  static constexpr int kClientHeight = 212;

  // Created hidden; `parent` is the main window it stays on top of.
  TForm2(ProblemState& problem, QWidget* parent);
  ~TForm2() override;

  // Handlers.
  void FormActivate();
  void FormDeactivate();
  void StringGrid1Exit();
  void StringGrid2Exit();
  void BitBtn1Click();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  TStringGrid* StringGrid1;
  TStringGrid* StringGrid2;
  QPushButton* BitBtn1;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);
  void ValidateGrid(TStringGrid& grid);
  void BecameActive();
  void BecameInactive();

  ProblemState& problem_;
  bool active_ = false;  // whether FormActivate ran without a FormDeactivate after it
  // While a grid is validated, its message boxes take the activation away from the window and
  // give it back; that is no change of activation for the editor: nothing is stored or reloaded.
  bool validating_ = false;
  QMetaObject::Connection focusWatch_;  // cut in the destructor, before QWidget's own runs
};

}  // namespace tav

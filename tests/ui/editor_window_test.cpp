// The composition editor: layout, loading on activation, storing on deactivation, the grid exit
// check and its boxes in row order, "&Terminar" and the close box.

#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <optional>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"
#include "model/field_text.hpp"
#include "ui/string_grid.hpp"

namespace tav::test {

namespace {

constexpr const char* kMarker = " < Vacío >";

QStringList Values(const TStringGrid& grid) {
  QStringList values;
  for (int r = 0; r < grid.rowCount(); ++r) values << grid.Cell(1, r);
  return values;
}

}  // namespace

class EditorWindowTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }
  TForm2& Editor() { return fixture_->Editor(); }
  ProblemState& Problem() { return Main().Problem(); }

  bool OpenEditor() {
    Main().BitBtn3Click();
    return WaitActive(Editor());
  }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  void windowIsAFixedStayOnTopToolWindow() {
    QCOMPARE(Editor().windowTitle(), QString("Moles en equilibrio químico"));
    QCOMPARE(Editor().size(), QSize(375, 212));
    QCOMPARE(Editor().minimumSize(), Editor().maximumSize());
    const Qt::WindowFlags flags = Editor().windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(QFontInfo(Editor().font()).family(), QString("Liberation Sans"));
    QCOMPARE(Editor().font().pixelSize(), 11);
  }

  void controlsHaveTheirTextsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::newRow("Label1") << "Label1"
                            << "Componente             Moles" << QRect(25, 14, 127, 13);
    QTest::newRow("Label3") << "Label3"
                            << "Restricciones en minimización de" << QRect(208, 8, 156, 13);
    QTest::newRow("Label4") << "Label4"
                            << "Energía libre de Gibbs" << QRect(232, 24, 105, 13);
    QTest::newRow("Label2") << "Label2"
                            << "Componente       Restricción " << QRect(209, 46, 137, 13);
    QTest::newRow("StringGrid1") << "StringGrid1"
                                 << "" << QRect(8, 32, 178, 171);
    QTest::newRow("StringGrid2") << "StringGrid2"
                                 << "" << QRect(200, 62, 165, 108);
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "&Terminar" << QRect(240, 176, 89, 25);
  }
  void controlsHaveTheirTextsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, box);
    auto* control = Editor().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), box.topLeft());
    QCOMPARE(control->height(), box.height());
    if (auto* label = qobject_cast<QLabel*>(control)) {
      QCOMPARE(label->text(), text);
      QVERIFY(label->width() >= label->sizeHint().width());
      QVERIFY(label->geometry().right() < Editor().width());
    } else {
      QCOMPARE(control->width(), box.width());
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), text);
      QVERIFY(!button->icon().pixmap(16, QIcon::Disabled).isNull());
    }
  }

  void gridsHaveTwoColumnsAFixedOneAndTheirRows() {
    const std::pair<TStringGrid*, int> grids[] = {{Editor().StringGrid1, 24},
                                                  {Editor().StringGrid2, 5}};
    for (const auto& [grid, rows] : grids) {
      QCOMPARE(grid->rowCount(), rows);
      QCOMPARE(grid->columnCount(), 2);
      QVERIFY(grid->horizontalHeader()->isHidden());
      QVERIFY(grid->verticalHeader()->isHidden());
      QCOMPARE(grid->columnWidth(0), 80);
      QCOMPARE(grid->columnWidth(1), 80);
      QCOMPARE(grid->rowHeight(rows - 1), 20);
      QCOMPARE(QFontInfo(grid->font()).family(), QString("Liberation Mono"));
      for (int r = 0; r < rows; ++r) {
        QVERIFY(!(grid->item(r, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(grid->item(r, 0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(grid->item(r, 1)->flags() & Qt::ItemIsEditable);
      }
    }
    QCOMPARE(Editor().StringGrid1->horizontalScrollBar()->isVisible(), false);
  }

  void activationLoadsNamesAndValues() {
    Problem().Feed[sp::SO2] = EmptyValue;
    Editor().StringGrid1->SetCell(0, 0, "typed");
    Editor().StringGrid1->SetCell(1, 5, "not yet checked");
    QVERIFY(OpenEditor());
    const TStringGrid& feed = *Editor().StringGrid1;
    for (int r = 0; r < kSpeciesCount; ++r) {
      QCOMPARE(feed.Cell(0, r), QString::fromUtf8(SpeciesNames[r + 1].data()));
    }
    QCOMPARE(feed.Cell(1, 0), QString("   212.3535"));
    QCOMPARE(feed.Cell(1, 1), QString(kMarker));
    QCOMPARE(feed.Cell(1, 3), QString("     0.0005"));
    QCOMPARE(feed.Cell(1, 5), QString("     0.0000"));
    QCOMPARE(feed.Cell(1, 12), QString("   719.9410"));
    const QStringList names{"COS", "CS2", "H2", "CO", "H2S"};
    for (int r = 0; r < kRestrictionCount; ++r) {
      QCOMPARE(Editor().StringGrid2->Cell(0, r), names[r]);
      QCOMPARE(Editor().StringGrid2->Cell(1, r), QString("     0.0000"));
    }
  }

  // Every activate-deactivate cycle rounds the stored values to 4 decimals.
  void cycleRoundsToFourDecimals() {
    Problem().Feed[sp::CO] = 0.00004;
    Problem().Feed[sp::H2S] = 1.23456789;
    Problem().Restrictions[2] = -2.00006;
    QVERIFY(OpenEditor());
    QCOMPARE(Editor().StringGrid1->Cell(1, 3), QString("     0.0000"));
    QVERIFY(Activate(Main()));
    QCOMPARE(Problem().Feed[sp::CO], 0.0);
    QCOMPARE(Problem().Feed[sp::H2S], 1.2346);
    QCOMPARE(Problem().Restrictions[2], -2.0001);
    QCOMPARE(Problem().Feed[sp::N2], 719.941);
  }

  // Leaving a grid checks every value cell in row order, one box per cell that is no number.
  void leavingAGridChecksEveryCellInRowOrder() {
    QVERIFY(OpenEditor());
    TStringGrid& grid = *Editor().StringGrid1;
    grid.SetCell(1, 1, "7");
    grid.SetCell(1, 2, "abc");
    grid.SetCell(1, 5, kMarker);
    grid.SetCell(1, 9, "1,5");
    QList<QStringList> seen;
    QList<double> storedAtBox;
    BoxAnswerer answerer([&](const BoxAnswerer::Box&) {
      seen << Values(grid);
      storedAtBox << Problem().Feed[sp::SO2];
    });
    grid.setFocus();
    PressKey(Qt::Key_Tab);
    QCOMPARE(answerer.Boxes().size(), 3);
    for (const BoxAnswerer::Box& box : answerer.Boxes()) {
      QCOMPARE(box.Text, QString(" Se esperaba un número real... "));
    }
    // At each box the rows before it are already rewritten and the rows after it not yet.
    QCOMPARE(seen[0][1], QString("     7.0000"));
    QCOMPARE(seen[0][2], QString("abc"));
    QCOMPARE(seen[1][2], QString(kMarker));
    QCOMPARE(seen[1][9], QString("1,5"));
    QCOMPARE(seen[2][5], QString(kMarker));
    QCOMPARE(seen[2][9], QString("1,5"));
    const QStringList after = Values(grid);
    QCOMPARE(after[1], QString("     7.0000"));
    QCOMPARE(after[2], QString(kMarker));
    QCOMPARE(after[9], QString(kMarker));
    QCOMPARE(after[0], QString("   212.3535"));
    // The boxes were the editor's own: nothing was stored or reloaded while they were open.
    QCOMPARE(storedAtBox, QList<double>(3, 58.2965));
    QVERIFY(Activate(Main()));
    QCOMPARE(Problem().Feed[sp::SO2], 7.0);
    QCOMPARE(Problem().Feed[sp::H2O], EmptyValue);
    QCOMPARE(Problem().Feed[sp::COS], EmptyValue);
    QCOMPARE(Problem().Feed[sp::S8], EmptyValue);
  }

  // "&Terminar" right after typing: the grid is left for the button (all five restriction
  // cells checked), then the editor hides and stores.
  void terminarChecksHidesAndStores_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<double>("stored");
    QTest::newRow("number") << "3.5" << 0 << 3.5;
    QTest::newRow("zero") << "0" << 0 << 0.0;
    QTest::newRow("negative") << "-1e-3" << 0 << -0.001;
    QTest::newRow("not a number") << "dos" << 1 << EmptyValue;
  }
  void terminarChecksHidesAndStores() {
    QFETCH(QString, typed);
    QFETCH(int, boxes);
    QFETCH(double, stored);
    QVERIFY(OpenEditor());
    TStringGrid& grid = *Editor().StringGrid2;
    grid.setFocus();
    grid.setCurrentCell(2, 1);
    TypeText(typed);  // the in-place editor is still open
    BoxAnswerer answerer;
    QTest::mouseClick(Editor().BitBtn1, Qt::LeftButton);
    QCOMPARE(answerer.Boxes().size(), boxes);
    QVERIFY(!Editor().isVisible());
    QCOMPARE(Problem().Restrictions[3], stored);
    QCOMPARE(Problem().Restrictions[1], 0.0);
  }

  // Text typed and left by switching to the main window is stored without a check.
  void switchingToTheMainWindowStoresUncheckedText() {
    QVERIFY(OpenEditor());
    TStringGrid& grid = *Editor().StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(12, 1);  // N2
    TypeText("12.34567");
    BoxAnswerer answerer;
    QVERIFY(Activate(Main()));
    QVERIFY(answerer.Boxes().isEmpty());
    QCOMPARE(Problem().Feed[sp::N2], 12.34567);
    QVERIFY(Activate(Editor()));
    QCOMPARE(grid.Cell(1, 12), QString("    12.3457"));
  }

  // Switching to the main window stores the cells after checking them: a text that is no number
  // costs a box naming the species and keeps the value it had; the marker, or a number equal to
  // EmptyValue, typed on purpose keeps its meaning.
  void switchingToTheMainWindowChecksTheCells_data() {
    QTest::addColumn<bool>("restriction");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("box");  // empty: none
    QTest::newRow("comma") << false << 0 << "212,5" << 212.3535
                           << "Moles de H2S: se esperaba un número real en lugar de \"212,5\"; se "
                              "conserva el valor anterior (212.3535).";
    QTest::newRow("unit") << false << 12 << "700 mol" << 719.941
                          << "Moles de N2: se esperaba un número real en lugar de \"700 mol\"; se "
                             "conserva el valor anterior (719.9410).";
    QTest::newRow("cleared") << false << 1 << "" << 58.2965
                             << "Moles de SO2: se esperaba un número real en lugar de \"\"; se "
                                "conserva el valor anterior (58.2965).";
    QTest::newRow("restriction") << true << 4 << "0,5" << 0.0
                                 << "Restricción de H2S: se esperaba un número real en lugar de "
                                    "\"0,5\"; se conserva el valor anterior (0.0000).";
    QTest::newRow("number") << false << 0 << "300" << 300.0 << "";
    QTest::newRow("marker on purpose") << false << 0 << kMarker << EmptyValue << "";
    QTest::newRow("EmptyValue typed") << false << 0 << "670106160" << EmptyValue << "";
  }
  void switchingToTheMainWindowChecksTheCells() {
    QFETCH(bool, restriction);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, box);
    QVERIFY(OpenEditor());
    TStringGrid& grid = restriction ? *Editor().StringGrid2 : *Editor().StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(row, 1);
    if (typed.isEmpty() || typed == kMarker) {
      grid.SetCell(1, row, typed);
    } else {
      TypeText(typed);  // the in-place editor is still open
    }
    BoxAnswerer answerer;
    Main().activateWindow();  // the user clicks into the main window
    if (box.isEmpty()) {
      QVERIFY(WaitActive(Main()));
      QTest::qWait(50);
      QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    } else {
      QTRY_COMPARE(answerer.Boxes().size(), 1);
      QCOMPARE(answerer.Boxes()[0].Text, box);
      QCOMPARE(answerer.Boxes()[0].Caption, QString("Error"));
      QCOMPARE(answerer.Boxes()[0].Icon, QMessageBox::Critical);
      QVERIFY(Activate(Main()));  // as the window manager does when the box closes
      QCOMPARE(answerer.Boxes().size(), 1);
    }
    const double value = restriction ? Problem().Restrictions[row + 1] : Problem().Feed[row + 1];
    QCOMPARE(value, stored);
    QCOMPARE(Problem().Feed[sp::O2], 47.6518);  // the other cells are stored as they were
    QVERIFY(Activate(Editor()));
    QCOMPARE(grid.Cell(1, row), QString::fromStdString(FormatReal(stored)));
  }

  // Hiding the editor stores its cells with the same check.
  void closingWithATextThatIsNoNumberKeepsTheValue() {
    QVERIFY(OpenEditor());
    Editor().StringGrid1->SetCell(1, 0, "doscientos");
    Editor().StringGrid1->SetCell(1, 2, "250");
    BoxAnswerer answerer;
    QVERIFY(!Editor().close());
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    QVERIFY(answerer.Boxes()[0].Text.startsWith("Moles de H2S: "));
    QVERIFY(!Editor().isVisible());
    QCOMPARE(Problem().Feed[sp::H2S], 212.3535);
    QCOMPARE(Problem().Feed[sp::H2O], 250.0);
  }

  // A cell beyond the range of a double cannot be stored: the box names the failure and the
  // feed stays as it was, not half rewritten.
  void overflowingCellLeavesTheFeedWhole() {
    QVERIFY(OpenEditor());
    TStringGrid& grid = *Editor().StringGrid1;
    grid.SetCell(1, 0, "     1.0000");
    grid.SetCell(1, 20, "1e400");
    BoxAnswerer answerer;
    Main().activateWindow();
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    QVERIFY(answerer.Boxes()[0].Text.startsWith("Fallo numérico"));
    QCOMPARE(Problem().Feed[sp::H2S], 212.3535);
  }

  // The editor comes up in the middle of the screen each time it is shown, wherever the user
  // left it the time before.
  void everyShowingCentresTheEditor() {
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY(OpenEditor());
    QCOMPARE(Editor().frameGeometry().center(), centre);
    Editor().move(Editor().pos() + QPoint(-120, 90));
    QTRY_VERIFY(Editor().frameGeometry().center() != centre);
    Editor().BitBtn1Click();
    QVERIFY(Activate(Main()));
    Main().BitBtn3Click();
    QVERIFY(WaitActive(Editor()));
    QCOMPARE(Editor().frameGeometry().center(), centre);
  }

  // Keys pressed in the editor act in the editor. Alt+T is its own "&Terminar", as the mouse
  // clicks it: the editor hides and stores what was typed, the program goes on. The main
  // window's accelerators and menu keys do nothing here.
  void theEditorsKeysActInTheEditor_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("hides");
    QTest::newRow("Alt+T") << int(Qt::Key_T) << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+C (Calcular)") << int(Qt::Key_C) << int(Qt::AltModifier) << false;
    QTest::newRow("Alt+E (Editar)") << int(Qt::Key_E) << int(Qt::AltModifier) << false;
    QTest::newRow("Ctrl+S (Guardar caso)") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
    QTest::newRow("F2 (Gráfico)") << int(Qt::Key_F2) << int(Qt::NoModifier) << false;
  }
  void theEditorsKeysActInTheEditor() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, hides);
    QVERIFY(OpenEditor());
    TStringGrid& grid = *Editor().StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(12, 1);  // N2
    TypeText("12.5");            // the in-place editor is still open
    BoxAnswerer answerer;
    PressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::qWait(300);  // an accelerator clicks its button a moment later
    QVERIFY(Main().isVisible());
    QCOMPARE(Editor().isVisible(), !hides);
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QVERIFY(answerer.FileDialogs().isEmpty());
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());
    QVERIFY(Main().ChartWindow() == nullptr);
    if (hides) {
      QCOMPARE(Problem().Feed[sp::N2], 12.5);
    } else {
      QVERIFY(QApplication::activeWindow() == &Editor());
      QVERIFY(grid.Holds(QApplication::focusWidget()));
    }
  }

  void closeBoxHidesWithoutDestroyingAndStores() {
    QVERIFY(OpenEditor());
    QPointer<TForm2> editor(&Editor());
    Editor().StringGrid1->SetCell(1, 0, "   100.0000");
    QVERIFY(!Editor().close());
    QVERIFY(!editor.isNull());
    QVERIFY(!Editor().isVisible());
    QCOMPARE(Problem().Feed[sp::H2S], 100.0);
    QVERIFY(Activate(Main()));  // the user goes back to the main window to press "&Editar"
    Main().BitBtn3->click();
    QVERIFY(WaitActive(Editor()));
    QCOMPARE(Editor().StringGrid1->Cell(1, 0), QString("   100.0000"));
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeEditorWindowTest() {
  return std::make_unique<tav::test::EditorWindowTest>();
}

#include "editor_window_test.moc"

// The main window as the user meets it: layout, fields, focus-leave validation, shortcuts.

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"

namespace tav::test {

namespace {
// The text a field is left showing after its check refuses what was typed; the command rows use it
// both as typed input and as the expected result, so a field still holding it counts as refused
// again rather than as valid.
constexpr const char* kMarker = " < Vacío >";
}  // namespace

// Each test slot runs against a fresh set of windows built in init and destroyed in cleanup, so
// field texts, focus, editor visibility and open help windows never carry over from one test to
// the next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Held in an optional so it can be built per test and reset afterwards; Main() dereferences it
  // and is only valid between init and cleanup.
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

 private slots:
  void init() {
    fixture_.emplace();
    // A failed check here fails the current test before its body runs, rather than letting it
    // drive windows that never became active.
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  void startUpSetsDefaultsAndFields() {
    // Fields show numbers right-aligned in eleven characters with four decimals: five spaces plus
    // "1.0000" here, two spaces plus "1000.0000" below.
    QCOMPARE(Main().Edit2->text(), QString("     1.0000"));
    QCOMPARE(Main().Edit1->text(), QString("  1000.0000"));
    const ProblemState& problem = Main().Problem();
    QCOMPARE(problem.Feed[sp::H2S], 212.3535);
    QCOMPARE(problem.Feed[sp::O2], 47.6518);
    QCOMPARE(problem.SpecifiedPressure, 1.0);
    QCOMPARE(problem.SpecifiedTemperature, 1273.15);  // K: the field's 1000 °C
    // Restriction slots are counted from 1 to kRestrictionCount inclusive, so slot 0 is never
    // checked.
    for (int slot = 1; slot <= kRestrictionCount; ++slot) QCOMPARE(problem.Restrictions[slot], 0.0);
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());
    QVERIFY(Main().Editor() != nullptr);
    QVERIFY(!Main().Editor()->isVisible());
    // Focus starts in the pressure field; the tab-order test below counts on this, since its first
    // Tab must land on Edit1.
    QCOMPARE(QApplication::focusWidget(), Main().Edit2);
  }

  void windowIsFixedWithCaptionAndNoMaximise() {
    QCOMPARE(Main().windowTitle(), QString("Cálculo del equilibrio químico modificado"));
    // The client area below the menu bar; the window is taller by the menu bar alone.
    QCOMPARE(Main().ClientArea->size(), QSize(337, 418));
    // Minimum and maximum equal to the size is what makes the window fixed; its height is the
    // 418-pixel client area plus whatever height the menu bar takes on this platform.
    const QSize window(337, 418 + Main().MainMenu1->height());
    QCOMPARE(Main().size(), window);
    QCOMPARE(Main().minimumSize(), window);
    QCOMPARE(Main().maximumSize(), window);
    const Qt::WindowFlags flags = Main().windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!Main().windowIcon().isNull());
  }

  // Rows give each control's expected caption and rectangle; the two fields and the report pane
  // have empty texts, which are never compared because those widgets are neither labels nor push
  // buttons.
  void controlsHaveTheirTextsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::newRow("Label3") << "Label3"
                            << "P =" << QRect(8, 12, 16, 13);
    QTest::newRow("Label4") << "Label4"
                            << "atm" << QRect(125, 12, 17, 13);
    QTest::newRow("Label1") << "Label1"
                            << "T =" << QRect(8, 42, 16, 13);
    QTest::newRow("Label2") << "Label2"
                            << "C" << QRect(125, 42, 7, 13);
    QTest::newRow("Edit2") << "Edit2"
                           << "" << QRect(32, 8, 89, 22);
    QTest::newRow("Edit1") << "Edit1"
                           << "" << QRect(32, 39, 89, 22);
    QTest::newRow("BitBtn3") << "BitBtn3"
                             << "&Editar" << QRect(152, 6, 85, 30);
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "&Terminar" << QRect(240, 6, 85, 30);
    QTest::newRow("BitBtn4") << "BitBtn4"
                             << "&Calcular" << QRect(152, 38, 85, 30);
    QTest::newRow("BitBtn2") << "BitBtn2"
                             << "&Ayuda" << QRect(240, 38, 85, 30);
    QTest::newRow("RichEdit1") << "RichEdit1"
                               << "" << QRect(8, 80, 321, 329);
  }
  void controlsHaveTheirTextsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, box);
    auto* control = Main().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Position and height must match exactly for every control, while width is exact for all but
    // labels.
    QCOMPARE(control->pos(), box.topLeft());
    QCOMPARE(control->height(), box.height());
    if (auto* label = qobject_cast<QLabel*>(control)) {
      QCOMPARE(label->text(), text);
      // A label may grow where the substitute font runs wider, but never cuts its caption.
      QVERIFY(label->width() >= box.width());
      // The label must also be at least as wide as its own size hint, so that a wider substitute
      // font still fits the whole caption.
      QVERIFY(label->width() >= label->sizeHint().width());
    } else {
      QCOMPARE(control->width(), box.width());
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), text);
      QVERIFY(!button->icon().isNull());
      // The size hint of caption plus icon must fit the fixed width, or the button's text would be
      // clipped.
      QVERIFY(button->sizeHint().width() <= button->width());
    }
  }

  void fontsAreTheRequestedOnesOrTheirTwins() {
    QCOMPARE(Main().font().family(), QString("MS Sans Serif"));
    // family() returns the name requested, while QFontInfo reports the font actually resolved, so
    // these pairs check that the requested name maps to its metric twin.
    QCOMPARE(QFontInfo(Main().font()).family(), QString("Liberation Sans"));
    QCOMPARE(Main().font().pixelSize(), 11);
    for (QWidget* fixed : {static_cast<QWidget*>(Main().Edit1), static_cast<QWidget*>(Main().Edit2),
                           static_cast<QWidget*>(Main().RichEdit1)}) {
      QCOMPARE(fixed->font().family(), QString("Courier New"));
      QCOMPARE(QFontInfo(fixed->font()).family(), QString("Liberation Mono"));
      QVERIFY(QFontInfo(fixed->font()).fixedPitch());
    }
    QCOMPARE(Main().Edit2->font().pixelSize(), 11);
    QCOMPARE(Main().RichEdit1->font().pixelSize(), 12);
  }

  void reportPaneIsReadOnlyUnwrappedWithBothScrollBars() {
    QPlainTextEdit* pane = Main().RichEdit1;
    QVERIFY(pane->isReadOnly());
    QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }

  void exitAndEditPicturesHaveTheirOwnDisabledLook() {
    for (QPushButton* button : {Main().BitBtn1, Main().BitBtn3}) {
      // Both pictures are taken at 16 pixels, so the comparison is between the disabled and normal
      // modes of the same icon and size.
      const QImage disabled = button->icon().pixmap(16, QIcon::Disabled).toImage();
      const QImage normal = button->icon().pixmap(16, QIcon::Normal).toImage();
      QVERIFY(disabled != normal);
      bool coloured = false;
      for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
          const QRgb pixel = disabled.pixel(x, y);
          // A visible pixel counts as coloured when its red, green and blue differ; fully
          // transparent pixels are skipped, so only what is drawn has to be grey.
          if (qAlpha(pixel) > 0 && (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)))
            coloured = true;
        }
      }
      QVERIFY2(!coloured, qPrintable(button->objectName() + " disabled picture is not grey"));
    }
  }

  void tabRunsThroughTheControlsInTheirOrder() {
    // Recorded only so the test can show that tabbing out of fields that hold valid default
    // numbers raises no error box.
    BoxAnswerer boxes;
    // After Edit1 the order goes through the report pane and then the buttons by number, not by
    // their places on screen.
    const QList<QWidget*> order{Main().Edit1,   Main().RichEdit1, Main().BitBtn1,
                                Main().BitBtn2, Main().BitBtn3,   Main().BitBtn4};
    for (QWidget* next : order) {
      PressKey(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(boxes.Boxes().isEmpty());
  }

  // Leaving a field rewrites it through the field-text check; invalid text costs a box.
  void leavingAFieldValidatesIt_data() {
    QTest::addColumn<bool>("pressure");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("boxes");
    // Valid numbers are rewritten in field format, including exponents: "-3e2" becomes -300, shown
    // as "  -300.0000" in eleven characters.
    QTest::newRow("pressure 2") << true << "2"
                                << "     2.0000" << 0;
    QTest::newRow("pressure exponent") << true << "-3e2"
                                       << "  -300.0000" << 0;
    QTest::newRow("pressure letters") << true << "abc"
                                      << " < Vacío >" << 1;
    // A trailing space, a decimal comma or an empty field are all refused, so the check accepts
    // neither surrounding blanks nor a comma separator.
    QTest::newRow("pressure trailing space") << true << "12.5 "
                                             << " < Vacío >" << 1;
    QTest::newRow("pressure comma") << true << "1,5"
                                    << " < Vacío >" << 1;
    QTest::newRow("pressure empty") << true << ""
                                    << " < Vacío >" << 1;
    QTest::newRow("temperature 12.5") << false << "12.5"
                                      << "    12.5000" << 0;
    QTest::newRow("temperature letters") << false << "x"
                                         << " < Vacío >" << 1;
  }
  void leavingAFieldValidatesIt() {
    QFETCH(bool, pressure);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, boxes);
    QLineEdit* field = pressure ? Main().Edit2 : Main().Edit1;
    field->setFocus();
    field->selectAll();
    // Select-all then Delete empties the field through the keyboard before typing, and the typed
    // text is compared raw so nothing is reformatted before the field is left.
    PressKey(Qt::Key_Delete);
    TypeText(typed);
    QCOMPARE(field->text(), typed);
    // Created after typing so that only boxes raised by the Tab below are counted.
    BoxAnswerer answerer;
    PressKey(Qt::Key_Tab);
    QCOMPARE(field->text(), shown);
    QCOMPARE(answerer.Boxes().size(), boxes);
    // Every refusal must show the same critical box with a single button.
    for (const BoxAnswerer::Box& box : answerer.Boxes()) {
      QCOMPARE(box.Caption, QString("Error"));
      QCOMPARE(box.Text, QString(" Se esperaba un número real... "));
      QCOMPARE(box.Icon, QMessageBox::Critical);
      QCOMPARE(box.ButtonCount, 1);
    }
  }

  void leavingTheEmptyMarkerAsksAgain() {
    Main().Edit2->setFocus();
    // The marker itself is no number, so leaving a field that still holds it must raise the error
    // box every time.
    Main().Edit2->setText(" < Vacío >");
    BoxAnswerer answerer;
    PressKey(Qt::Key_Tab);
    QCOMPARE(answerer.Boxes().size(), 1);
    QCOMPARE(Main().Edit2->text(), QString(" < Vacío >"));
    QVERIFY(Activate(Main()));  // as the window manager does when the box closes
    // Focus has to be put back and left once more; the second box shows that the marker does not
    // escape the check on repeated attempts.
    Main().Edit2->setFocus();
    PressKey(Qt::Key_Tab);
    QCOMPARE(answerer.Boxes().size(), 2);
  }

  // A number beyond a double: an error box names the numeric failure; the field keeps its text.
  void leavingAFieldWithAnOverflowingNumberKeepsTheText() {
    Main().Edit1->setFocus();
    // 1e400 exceeds the largest double, so the check fails numerically rather than as text that is
    // no number: a different message, and the field keeps "1e400" instead of the marker.
    Main().Edit1->setText("1e400");
    BoxAnswerer answerer;
    PressKey(Qt::Key_Tab);
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.startsWith("Fallo numérico"),
             qPrintable(answerer.Boxes()[0].Text));
    QCOMPARE(Main().Edit1->text(), QString("1e400"));
  }

  // Switching to another window is no leaving of the field: no check, no box.
  void switchingWindowsDoesNotValidate() {
    Main().Edit2->setFocus();
    Main().Edit2->setText("abc");
    BoxAnswerer answerer;
    Main().Editor()->show();
    QVERIFY(Activate(*Main().Editor()));
    QVERIFY(Activate(Main()));
    // Focus returns to the same field with "abc" untouched, since only a focus change inside the
    // window triggers the check.
    QCOMPARE(QApplication::focusWidget(), Main().Edit2);
    QCOMPARE(Main().Edit2->text(), QString("abc"));
    QVERIFY(answerer.Boxes().isEmpty());
  }

  // Every command but F1 first checks the field that holds the focus, as leaving it would: a
  // text that is no number costs the field's box, and the command does not run.
  void aCommandFirstChecksTheFocusedField_data() {
    QTest::addColumn<QString>("command");  // "Alt+<letter>", "mouse" or "click"
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("pressure");
    QTest::addColumn<QString>("typed");
    // Each row pairs an accelerator, mouse press or programmatic click with text that is refused,
    // among them a unit suffix, an empty field and the incomplete exponent "1e".
    QTest::newRow("Alt+C, temperature with its unit") << "Alt+C"
                                                      << "BitBtn4" << false << "1000 C";
    QTest::newRow("Alt+E, pressure with a comma") << "Alt+E"
                                                  << "BitBtn3" << true << "1,5";
    QTest::newRow("Alt+T, empty temperature") << "Alt+T"
                                              << "BitBtn1" << false << "";
    QTest::newRow("Alt+A, letters") << "Alt+A"
                                    << "BitBtn2" << true << "abc";
    QTest::newRow("mouse on Calcular") << "mouse"
                                       << "BitBtn4" << false << "12.5 ";
    QTest::newRow("mouse on Editar") << "mouse"
                                     << "BitBtn3" << true << "x";
    QTest::newRow("click on Terminar") << "click"
                                       << "BitBtn1" << true << "1e";
    QTest::newRow("Alt+C, marker left in the field") << "Alt+C"
                                                     << "BitBtn4" << false << kMarker;
  }
  void aCommandFirstChecksTheFocusedField() {
    QFETCH(QString, command);
    QFETCH(QString, button);
    QFETCH(bool, pressure);
    QFETCH(QString, typed);
    QLineEdit* field = pressure ? Main().Edit2 : Main().Edit1;
    field->setFocus();
    field->setText(typed);
    BoxAnswerer answerer;
    auto* target = Main().findChild<QPushButton*>(button);
    QVERIFY(target != nullptr);
    // Three routes to the same button: real mouse events, QAbstractButton::click() with no events,
    // and the Alt accelerator.
    if (command == "mouse") {
      QTest::mouseClick(target, Qt::LeftButton);
    } else if (command == "click") {
      target->click();
    } else {
      const char letter = command.back().toLatin1();  // "Alt+C": the button's accelerator
      // Qt's letter keys are consecutive, so for "Alt+C" the offset 'C' - 'A' = 2 gives Qt::Key_C.
      PressKey(Qt::Key(Qt::Key_A + (letter - 'A')), Qt::AltModifier);
    }
    QTRY_COMPARE(answerer.Boxes().size(), 1);  // an accelerator clicks a moment later
    QTest::qWait(200);                         // time enough for anything else to happen
    // Still one after the wait: the command raised no box of its own after the refusal.
    QCOMPARE(answerer.Boxes().size(), 1);
    QCOMPARE(answerer.Boxes()[0].Text, QString(" Se esperaba un número real... "));
    QCOMPARE(answerer.Boxes()[0].Caption, QString("Error"));
    QCOMPARE(field->text(), QString(kMarker));
    // The refused field keeps the focus, so the user can correct it at once.
    QCOMPARE(Main().focusWidget(), field);
    // Nothing ran: no report, no editor, no help, the window still open.
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());
    QVERIFY(!Main().Editor()->isVisible());
    QVERIFY(Main().HelpWindow() == nullptr);
    QVERIFY(Main().isVisible());
  }

  // A number in the focused field is checked and shown in field text before the command runs.
  void aCommandShowsTheFocusedNumberAsLeavingWould() {
    Main().Edit2->setFocus();
    Main().Edit2->setText("2");
    BoxAnswerer answerer;
    PressKey(Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(Main().Editor()->isVisible());
    // Alt+E reaches BitBtn3, Editar; by the time the editor shows, "2" has already been rewritten
    // as "     2.0000" without a box.
    QCOMPARE(Main().Edit2->text(), QString("     2.0000"));
    QVERIFY(answerer.Boxes().isEmpty());
  }

  // F1 is no command on the problem: it opens the help and leaves the field as it is.
  void f1DoesNotCheckTheField() {
    Main().Edit1->setFocus();
    Main().Edit1->setText("1000 C");
    BoxAnswerer answerer;
    PressKey(Qt::Key_F1);
    QTRY_VERIFY(Main().HelpWindow() != nullptr);
    QVERIFY(answerer.Boxes().isEmpty());
    // The unit-suffixed text survives because F1 skips the check that would otherwise have
    // replaced it with the marker.
    QCOMPARE(Main().Edit1->text(), QString("1000 C"));
  }

  // A click on a button leaves the focus in the field; Tab still reaches every button.
  void aClickLeavesTheFocusInTheField() {
    Main().Edit1->setFocus();
    BoxAnswerer answerer;
    QTest::mouseClick(Main().BitBtn3, Qt::LeftButton);
    QVERIFY(Main().Editor()->isVisible());
    // The click opens the editor but does not move focus to the button, while the TabFocus bit
    // below keeps every button reachable by keyboard.
    QCOMPARE(Main().focusWidget(), Main().Edit1);
    for (QPushButton* button : {Main().BitBtn1, Main().BitBtn2, Main().BitBtn3, Main().BitBtn4})
      QVERIFY(button->focusPolicy() & Qt::TabFocus);
    QVERIFY(answerer.Boxes().isEmpty());
  }

  void editarShowsTheEditorWithoutBlockingTheMainWindow() {
    QTest::keyClick(&Main(), Qt::Key_E, Qt::AltModifier);  // the button clicks a moment later
    QTRY_VERIFY(Main().Editor()->isVisible());
    // No modal widget and an enabled main window show the editor is modeless.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(Main().isEnabled());
    Main().BitBtn3Click();  // again while visible: stays visible
    QVERIFY(Main().Editor()->isVisible());
    // The editor's own button hides it; the button click after that shows it again.
    Main().Editor()->BitBtn1Click();
    QVERIFY(!Main().Editor()->isVisible());
    Main().BitBtn3->click();
    QVERIFY(Main().Editor()->isVisible());
  }

  // Qt's own dialogs and buttons speak Spanish, as the rest of the program does.
  void qtsOwnDialogsAreInSpanish() {
    // Standard button texts come from whatever Qt translation is installed, so Spanish here means
    // the program installed one for Qt's own strings.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Open | QDialogButtonBox::Save);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Cancelar"));
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QString("Abrir"));
    QFileDialog dialog(&Main(), "Abrir caso");
    // Forcing Qt's widget-based dialog makes labelText return its own translated label rather than
    // depend on a platform dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog.labelText(QFileDialog::FileType), QString("Ficheros de tipo:"));
  }

  void terminarClosesBothWindows() {
    Main().BitBtn3Click();
    QVERIFY(Main().Editor()->isVisible());
    // The editor took activation when shown; the main window must be active again for Alt+T to
    // reach Terminar.
    QVERIFY(Activate(Main()));
    QTest::keyClick(&Main(), Qt::Key_T, Qt::AltModifier);
    // QTRY because the accelerator clicks asynchronously; closing the main window must hide the
    // editor too.
    QTRY_VERIFY(!Main().isVisible());
    QVERIFY(!Main().Editor()->isVisible());
  }
};

}  // namespace tav::test

// The caller receives ownership of the new test object through the unique_ptr.
std::unique_ptr<QObject> MakeMainWindowTest() {
  return std::make_unique<tav::test::MainWindowTest>();
}

#include "main_window_test.moc"

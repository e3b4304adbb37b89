/*
 * Turns exceptions into error-box text and shows that text. RunGuarded runs a piece of work and,
 * on any exception, calls DescribeCurrentFailure from its catch block. That function rethrows the
 * active exception and matches it against the program's failure types in order, building each text
 * through Translate so the installed catalogue can replace the Spanish source. A numeric failure's
 * location is an English path of steps that ShownWhere maps one step at a time through a fixed
 * table. MessageBoxMessenger sends the core's Spanish messages through Said into the same box.
 */
#include "ui/message_box.hpp"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStringList>

#include <exception>
#include <filesystem>
#include <new>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"

namespace tav {

namespace {

// The boxes' texts are the program's catalogue's, in the context of these functions.
QString Translate(const char* text) {
  // The context must match the one given to every QT_TRANSLATE_NOOP in this file, or the extracted
  // strings would not be found at run time.
  return QCoreApplication::translate("tav::Messages", text);
}

QString NumericKind(NumericFailure::Kind kind) {
  switch (kind) {
    case NumericFailure::Kind::Overflow:
      return Translate(QT_TRANSLATE_NOOP(
          "tav::Messages", "desbordamiento (un número excede el mayor valor representable)"));
    case NumericFailure::Kind::DivisionByZero:
      return Translate(QT_TRANSLATE_NOOP("tav::Messages", "división por cero"));
    case NumericFailure::Kind::InvalidOperation:
      return Translate(QT_TRANSLATE_NOOP("tav::Messages",
                                         "operación no válida (0/0, logaritmo de cero o de un "
                                         "número negativo, o un valor no numérico)"));
  }
  // This is reached only for a kind outside the three enumerators.
  return Translate(QT_TRANSLATE_NOOP("tav::Messages", "operación no válida"));
}

// The steps and operations a numeric failure names, in the user's language.
QString ShownStep(const QString& step) {
  // The English keys are the step names the core reports. The Spanish values are marked for
  // extraction and are translated only when looked up.
  static const struct {
    const char* English;
    const char* Spanish;
  } kSteps[] = {
      // Steps of the calculation run.
      {"pressure field", QT_TRANSLATE_NOOP("tav::Messages", "campo de la presión")},
      {"temperature field", QT_TRANSLATE_NOOP("tav::Messages", "campo de la temperatura")},
      {"dew point of the feed",
       QT_TRANSLATE_NOOP("tav::Messages", "punto de rocío de la alimentación")},
      {"minimum-conversion search",
       QT_TRANSLATE_NOOP("tav::Messages", "búsqueda de la temperatura de mínima conversión")},
      {"dew point at the minimum",
       QT_TRANSLATE_NOOP("tav::Messages", "punto de rocío en el mínimo")},
      {"equilibrium at the specified conditions",
       QT_TRANSLATE_NOOP("tav::Messages", "equilibrio a la temperatura y presión especificadas")},
      {"dew point at the specified conditions",
       QT_TRANSLATE_NOOP("tav::Messages",
                         "punto de rocío a la temperatura y presión especificadas")},
      {"conversion table", QT_TRANSLATE_NOOP("tav::Messages", "tabla de conversión")},
      {"equilibrium solve", QT_TRANSLATE_NOOP("tav::Messages", "resolución del equilibrio")},
      // Checked arithmetic and field text.
      {"addition", QT_TRANSLATE_NOOP("tav::Messages", "suma")},
      {"subtraction", QT_TRANSLATE_NOOP("tav::Messages", "resta")},
      {"multiplication", QT_TRANSLATE_NOOP("tav::Messages", "multiplicación")},
      {"division", QT_TRANSLATE_NOOP("tav::Messages", "división")},
      {"negation", QT_TRANSLATE_NOOP("tav::Messages", "cambio de signo")},
      {"comparison", QT_TRANSLATE_NOOP("tav::Messages", "comparación")},
      {"exp", QT_TRANSLATE_NOOP("tav::Messages", "exponencial")},
      {"ln", QT_TRANSLATE_NOOP("tav::Messages", "logaritmo natural")},
      {"abs", QT_TRANSLATE_NOOP("tav::Messages", "valor absoluto")},
      {"store", QT_TRANSLATE_NOOP("tav::Messages", "paso a doble precisión")},
      {"number text", QT_TRANSLATE_NOOP("tav::Messages", "texto del número")},
      {"field text", QT_TRANSLATE_NOOP("tav::Messages", "texto del campo")},
  };
  // The match is exact and case-sensitive, with no trimming.
  for (const auto& known : kSteps)
    if (step == QLatin1String(known.English)) return Translate(known.Spanish);
  // An unknown step is shown verbatim inside «» quotes, so no information is lost.
  return Translate(QT_TRANSLATE_NOOP("tav::Messages", "paso interno «%1»")).arg(step);
}

// "minimum-conversion search: division" in the windows' language, step by step.
QString ShownWhere(const std::string& where) {
  // "minimum-conversion search: division" splits into two steps and joins back as "búsqueda de la
  // temperatura de mínima conversión: división".
  QStringList steps = Utf8(where).split(": ");
  for (QString& step : steps) step = ShownStep(step);
  return steps.join(": ");
}

// The data bank is the file a user most often lacks: say where it was looked for.
QString DescribeMissingBank(const DataBankNotFound& failure) {
  QString places;
  // Each searched place goes on its own indented line, with the platform's path separators.
  for (const std::filesystem::path& place : failure.Places())
    places += "\n    " + QDir::toNativeSeparators(Utf8(place.string()));
  // %3 is the current working folder, because the message asks the user to copy the bank there.
  return Translate(
             QT_TRANSLATE_NOOP("tav::Messages",
                               "No se encontró el banco de datos \"%1\". Se buscó en:%2\n\n"
                               "Copie el banco de datos que acompaña al programa en la carpeta de "
                               "trabajo\n%3\ny vuelva a calcular."))
      .arg(Utf8(kDataBankFileName), places, QDir::toNativeSeparators(QDir::currentPath()));
}

QString DescribeInputOutput(const IoError& failure) {
  const std::string detail = failure.what();
  // The cause in Spanish where the raiser gave it (the core's files all do); what() is English.
  const bool english = InstalledLanguage() == Language::English;
  // The Spanish cause is used only when Spanish is installed and the raiser gave one. Otherwise
  // what() is used.
  const QString cause = Utf8(english || failure.Spanish().empty() ? detail : failure.Spanish());
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  // Any I/O failure whose English detail names the bank file gets the bank-reading sentence,
  // whatever the operation was.
  if (detail.find(kDataBankFileName) != std::string::npos) {
    return Translate(QT_TRANSLATE_NOOP("tav::Messages",
                                       "No se pudo leer el banco de datos \"%1\".\n\nCausa: %2"))
        .arg(Utf8(kDataBankFileName), cause);
  }
  // A bank that was read but lacks what this calculation needs says so in its own sentence.
  if (failure.Spanish().starts_with("El banco de datos")) return cause;
  // Every other I/O failure is blamed on the calculation in the current working folder.
  return Translate(QT_TRANSLATE_NOOP("tav::Messages",
                                     "No se pudo completar el cálculo en la carpeta de trabajo\n"
                                     "%1\n\nCausa: %2"))
      .arg(folder, cause);
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, parent);  // both languages
  // Plain text shows characters such as < and & literally instead of reading them as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void MessageBoxMessenger::ShowErrorMessage(std::string_view message) {
  // Said turns the core's Spanish message into the installed language before it is shown.
  ShowErrorBox(parent_, Said(message));
}

QString DescribeCurrentFailure() {
  try {
    // The bare throw rethrows the exception being handled, so this must run inside a catch block.
    // With no active exception it calls std::terminate.
    throw;
  } catch (const DataBankNotFound& failure) {
    return DescribeMissingBank(failure);
  } catch (const IoError& failure) {
    return DescribeInputOutput(failure);
  } catch (const NumericFailure& failure) {
    return Translate(QT_TRANSLATE_NOOP("tav::Messages", "Fallo numérico: %1.\n\nDónde: %2"))
        .arg(NumericKind(failure.kind()), ShownWhere(failure.where()));
  } catch (const BadInput& failure) {
    // The BadInput text is itself passed through Said, so a message built in Spanish appears in
    // the installed language.
    return Translate(QT_TRANSLATE_NOOP("tav::Messages", "Dato no válido: %1"))
        .arg(Said(failure.what()));
  } catch (const std::bad_alloc&) {
    return Translate(QT_TRANSLATE_NOOP("tav::Messages",
                                       "No hay memoria suficiente para terminar la operación."));
  } catch (const std::exception& failure) {
    return Translate(QT_TRANSLATE_NOOP("tav::Messages", "Error inesperado: %1"))
        .arg(Utf8(failure.what()));
  } catch (...) {
    return Translate(QT_TRANSLATE_NOOP("tav::Messages", "Error inesperado de causa desconocida."));
  }
}

bool RunGuarded(QWidget* parent, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    ShowErrorBox(parent, DescribeCurrentFailure());
    return false;
  }
}

}  // namespace tav

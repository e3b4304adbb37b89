// _tavirelo: the command line's entry point for Python. The core runs without the interpreter
// lock; each call builds all it uses but the data bank, which calls share read-only, so calls from
// several threads run at once.

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>  // std::optional as None

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/commands.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "run/study.hpp"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// The command line's failures as Python's: its message, the kind by its exit status.
[[noreturn]] void RaiseAsPython(std::exception_ptr failure) {
  const tav::cli::FailureText text = tav::cli::DescribeFailure(failure);
  PyObject* type = PyExc_RuntimeError;
  if (text.Status == tav::cli::kBadUsage) type = PyExc_ValueError;
  if (text.Status == tav::cli::kInputOutput) type = PyExc_OSError;
  if (text.Status == tav::cli::kNumericFailure) type = PyExc_FloatingPointError;
  PyErr_SetString(type, text.Message.c_str());
  throw py::error_already_set();
}

Json ParseGiven(const std::optional<std::string>& text, const char* what) {
  if (!text) return nullptr;
  try {
    return Json::parse(*text);
  } catch (const Json::parse_error&) {
    throw tav::BadInput(std::string("the ") + what + " is not JSON");
  }
}

// The banks this process has read, by file: a DataBank reads its bank once, and the objects, the
// module's helpers and a study's workers naming one file share it.
tav::cli::BankShelf& Shelf() {
  static tav::cli::BankShelf shelf;
  return shelf;
}

// A result as Python's json.loads reads the command's printed text: objects as dicts in their
// order, integers as int, other numbers as float (the same double: the text is its shortest exact
// form), and a number that is not finite as None, as it is printed null.
py::object ToPython(const Json& value) {
  const auto made = [](PyObject* object) {
    if (object == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(object);
  };
  switch (value.type()) {
    case Json::value_t::object: {
      py::object dict = made(PyDict_New());
      for (const auto& [key, item] : value.items()) {
        const py::object name =
            made(PyUnicode_DecodeUTF8(key.data(), static_cast<Py_ssize_t>(key.size()), nullptr));
        if (PyDict_SetItem(dict.ptr(), name.ptr(), ToPython(item).ptr()) != 0)
          throw py::error_already_set();
      }
      return dict;
    }
    case Json::value_t::array: {
      py::object list = made(PyList_New(static_cast<Py_ssize_t>(value.size())));
      Py_ssize_t index = 0;
      for (const Json& item : value)
        PyList_SET_ITEM(list.ptr(), index++, ToPython(item).release().ptr());
      return list;
    }
    case Json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      PyObject* decoded =
          PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr);
      if (decoded == nullptr && PyErr_ExceptionMatches(PyExc_UnicodeDecodeError)) {
        // The printed text would have failed on this string: the same failure, in its words.
        PyErr_Clear();
        try {
          static_cast<void>(Json(text).dump());
        } catch (...) {
          RaiseAsPython(std::current_exception());
        }
      }
      return made(decoded);
    }
    case Json::value_t::boolean:
      return py::bool_(value.get<bool>());
    case Json::value_t::number_integer:
      return made(PyLong_FromLongLong(value.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
      return made(PyLong_FromUnsignedLongLong(value.get<std::uint64_t>()));
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      return std::isfinite(number) ? made(PyFloat_FromDouble(number)) : py::none();
    }
    default:  // null; a discarded value is never in a result
      return py::none();
  }
}

// The parsers of the command line, kept for the calls of every thread.
tav::cli::ParserShelf& Parsers() {
  static tav::cli::ParserShelf parsers;
  return parsers;
}

py::object Run(const std::string& command, const std::optional<std::string>& caseText,
               const std::optional<std::string>& optionsText, const std::string& bank,
               const std::string& programDir) {
  std::exception_ptr failure;
  Json result;
  {
    py::gil_scoped_release unlocked;
    try {
      // A train that stopped at a unit is no error here: its status is in its result.
      result = tav::cli::RunCommandJson(command, ParseGiven(caseText, "case"),
                                        ParseGiven(optionsText, "options"), bank,
                                        {programDir, TAV_INSTALLED_BANK, &Shelf(), &Parsers()})
                   .Document;
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) RaiseAsPython(failure);
  py::object converted = ToPython(result);
  {
    // The tree's many small blocks are freed without the lock too, as they were made.
    py::gil_scoped_release unlocked;
    result = nullptr;
  }
  return converted;
}

std::string FindBank(const std::optional<std::string>& requested, const std::string& programDir) {
  try {
    std::optional<fs::path> given;
    if (requested) given = *requested;
    const fs::path path = tav::cli::ChooseDataBank(given, ".", programDir, TAV_INSTALLED_BANK);
    Shelf().Bank(path);  // a bank that cannot be used fails here, not at each calculation
    return path.string();
  } catch (...) {
    RaiseAsPython(std::current_exception());
  }
}

// A study's samples, drawn by the core as the window draws them: the list as JSON text.
std::string DrawSamplesJson(const std::string& caseText, const std::string& spreadsText, int count,
                            std::uint64_t seed) {
  try {
    const Json problem = ParseGiven(caseText, "case");
    const std::vector<tav::Spread> spreads = tav::SpreadsOf(ParseGiven(spreadsText, "spreads"));
    Json samples = Json::array();
    for (Json& sample : tav::DrawSamples(problem, spreads, count, seed))
      samples.push_back(std::move(sample));
    return samples.dump();
  } catch (...) {
    RaiseAsPython(std::current_exception());
  }
}

}  // namespace

PYBIND11_MODULE(_tavirelo, module) {
  module.doc() = "The command line of Tavirelo as functions (see the package tavirelo).";
  module.def("run", &Run, py::arg("command"), py::arg("case_json"), py::arg("options_json"),
             py::arg("bank"), py::arg("program_dir"),
             "Runs a command on a case and options given as JSON text and returns what its --json "
             "prints, as Python objects.");
  module.def("draw_samples", &DrawSamplesJson, py::arg("case_json"), py::arg("spreads_json"),
             py::arg("n"), py::arg("seed"),
             "A Monte Carlo study's samples as JSON text: the generator and spreads of "
             "Python's random.Random, drawn by the core.");
  module.def(
      "percentile",
      [](const std::vector<double>& ascending, double level) {
        return tav::Percentile(ascending, level);
      },
      py::arg("ascending"), py::arg("level"),
      "The percentile `level` of values in rising order, linear between ranks.");
  module.def("find_bank", &FindBank, py::arg("requested"), py::arg("program_dir"),
             "The data bank the command line would take, loaded once to check it.");
}

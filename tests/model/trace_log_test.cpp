/*
 * Checks the error entries of the trace log and the TextFile that writes lines to disk.
 * WriteErrorEntry gives each entry a header line and a message indented by five blanks, the same
 * whether the sink is a MemorySink or a TextFile. TextFile turns each UTF-8 line into Windows-1252
 * bytes ended by CR LF, starts empty over an earlier file, and raises IoError naming the path when
 * creating, writing or closing fails. Close may be called twice, and destruction keeps what was
 * written. Each file test works in a folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/errors.hpp"
#include "model/trace_log.hpp"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Some headers end in a point and some do not, so each entry's header is checked as its own text.
TEST(ErrorEntries, HeadersAndMessagesOfAllNine) {
  const struct {
    ErrorEntry entry;
    const char* header;
    const char* message;
  } cases[] = {
      {ErrorEntry::SingularMatrix, "*****Error.", "Se ha encontrado una matriz singular."},
      {ErrorEntry::InsufficientOxygen, "*****Error",
       "El ox\u00edgeno es insuficiente para oxidar a los hidrocarburos."},
      {ErrorEntry::SulfurSplitFailed, "*****Error.",
       "No se ha calculado la redistribuci\u00f3n de azufre."},
      {ErrorEntry::InitialEstimateFailed, "*****Error.",
       "Los valores iniciales no se han podido estimar."},
      {ErrorEntry::LinearSystemFailed, "*****Error.",
       "No se ha podido resolver el sistema lineal."},
      {ErrorEntry::IterationLimit, "*****Error.",
       "Se sobrepas\u00f3 el n\u00famero m\u00e1ximo de iteraciones."},
      {ErrorEntry::TemperatureOutOfRange, "*****Error",
       "La temperatura est\u00e1 fuera del intervalo v\u00e1lido."},
      {ErrorEntry::EquilibriumNotSolved, "*****Error",
       "El equilibrio qu\u00edmico no se resolvi\u00f3."},
      {ErrorEntry::MinimumNotFound, "*****Error", "No de ha calculado la temperatura m\u00ednima."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    MemorySink log;
    WriteErrorEntry(log, c.entry);
    // The memory sink holds lines as given, without line ends, so only the text of header and
    // message is compared.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.header, std::string("     ") + c.message}));
  }
}

// Each test works in a directory of its own.
class TextFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the test, so no two tests share one, and it is removed first so
    // that leftovers from an earlier run cannot change the results.
    dir =
        fs::temp_directory_path() /
        ("tav_trace_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Reads raw bytes, so the encoding and the CR LF line ends are checked exactly as they were
  // stored.
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(TextFileTest, WritesWindows1252WithCrLf) {
  const fs::path path = dir / "mensajes.men";
  TextFile file(path);
  // This entry's header has no point, which the expected bytes below keep.
  WriteErrorEntry(file, ErrorEntry::InsufficientOxygen);
  file.WriteLine(" < Vac\u00edo >");
  file.WriteLine("");
  file.WriteLine("\u20ac 5");  // the euro sign has its own byte, 0x80
  file.Close();
  // Each accented letter becomes one byte (í is 0xED), and every line, the empty one included,
  // ends in CR LF.
  EXPECT_EQ(Bytes(path),
            "*****Error\r\n"
            "     El ox\xedgeno es insuficiente para oxidar a los hidrocarburos.\r\n"
            " < Vac\xedo >\r\n"
            "\r\n"
            "\x80 5\r\n");
}

TEST_F(TextFileTest, CreatingReplacesAnEarlierFile) {
  const fs::path path = dir / "visor.vis";
  {
    std::ofstream old(path, std::ios::binary);
    old << "old contents that must disappear\r\n";
  }
  TextFile file(path);
  EXPECT_TRUE(file.IsOpen());
  // The size is checked before any write: creating the file alone has already emptied the earlier
  // contents.
  EXPECT_EQ(fs::file_size(path), 0u);
  file.WriteLine("nuevo");
  file.Close();
  EXPECT_EQ(Bytes(path), "nuevo\r\n");
}

TEST_F(TextFileTest, FailureToCreateNamesTheFile) {
  // The parent folder does not exist, so creation itself fails, and the message must name both the
  // path and the step.
  const fs::path path = dir / "no-such-folder" / "salida.txt";
  try {
    TextFile file(path);
    FAIL() << "created " << path;
  } catch (const IoError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(path.string()), std::string::npos) << what;
    EXPECT_NE(what.find("create"), std::string::npos) << what;
  }
  // A directory in the way of the file.
  fs::create_directory(dir / "visor.vis");
  // A folder at the name is refused rather than written into or replaced.
  EXPECT_THROW(TextFile(dir / "visor.vis"), IoError);
}

TEST_F(TextFileTest, CloseTwiceIsHarmlessAndWritingAfterCloseFails) {
  const fs::path path = dir / "salida.txt";
  TextFile file(path);
  file.WriteLine("una");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  // A second Close finds the file already closed and does nothing.
  EXPECT_NO_THROW(file.Close());
  try {
    file.WriteLine("dos");
    FAIL() << "wrote to a closed file";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("salida.txt"), std::string::npos) << e.what();
  }
  // Only the line written before Close reached the file.
  EXPECT_EQ(Bytes(path), "una\r\n");
}

// A file left open is closed, with its lines, when the object goes away (a run that failed).
TEST_F(TextFileTest, DestructionKeepsWhatWasWritten) {
  const fs::path path = dir / "mensajes.men";
  {
    TextFile file(path);
    // No Close is called; leaving the scope must flush and close the file with both lines of the
    // entry.
    WriteErrorEntry(file, ErrorEntry::SingularMatrix);
  }
  EXPECT_EQ(Bytes(path), "*****Error.\r\n     Se ha encontrado una matriz singular.\r\n");
}

// A full device: the failure surfaces at the write or, buffered, at the close; never silently.
TEST_F(TextFileTest, WriteFailureOnAFullDeviceIsRaised) {
  // /dev/full opens normally, but every write to it fails for lack of space.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  bool failed = false;
  // The test passes only if WriteLine or Close raises; a run in which both return sets no flag and
  // fails.
  try {
    TextFile file("/dev/full");
    file.WriteLine("l\u00ednea");
    file.Close();
  } catch (const IoError& e) {
    failed = true;
    EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace tav

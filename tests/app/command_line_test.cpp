/*
 * Runs argument lists through ParseCommandLine and compares the action, folder, flag and error
 * text that come back, then checks the wording of the usage and version texts. The parser's cases
 * sit in one table: Parse turns a row into an argv as main would get it, and the loop compares the
 * fields that matter for that row's action. UsageText and VersionText are checked as plain
 * strings, so a reworded message or option line fails here.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;

// Takes args by value, so that the program name can go in front as argv[0] and the parser gets
// writable strings. They are gone on return, so the checks need a result that keeps its own copy
// of the text.
CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "ranuvelo");
  std::vector<char*> argv;
  // Pointers are taken after the insert, which moves the strings and would leave earlier pointers
  // stale.
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  // The count leaves out the closing null, as argc does: {"--dir", "/tmp/x"} gives 3, with argv[3]
  // null.
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// An unambiguous prefix stands for the whole option, so --he is help. Help wins over version and
// export even when it comes last, while a second --export is refused even with the same value.
TEST(CommandLineTest, OptionsAsGnuProgramsTakeThem) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string dir;
    bool userData;
    std::string error;  // the whole message
  } cases[] = {
      {{}, Action::Run, "", false, ""},
      {{"--help"}, Action::Help, "", false, ""},
      {{"-h"}, Action::Help, "", false, ""},
      {{"--he"}, Action::Help, "", false, ""},
      {{"--version"}, Action::Version, "", false, ""},
      {{"--vers"}, Action::Version, "", false, ""},
      {{"--version", "--help"}, Action::Help, "", false, ""},
      {{"--dir", "/tmp/x"}, Action::Run, "/tmp/x", false, ""},
      {{"--dir=/tmp/x"}, Action::Run, "/tmp/x", false, ""},
      {{"--dir=a=b"}, Action::Run, "a=b", false, ""},
      {{"--user-data"}, Action::Run, "", true, ""},
      {{"--user"}, Action::Run, "", true, ""},
      {{"--user-data", "--"}, Action::Run, "", true, ""},
      {{"--help", "--dir=x"}, Action::Help, "x", false, ""},
      {{"--frobnicate"}, Action::Error, "", false, "unrecognized option '--frobnicate'"},
      {{"--frob=1"}, Action::Error, "", false, "unrecognized option '--frob'"},
      {{"-x"}, Action::Error, "", false, "invalid option -- 'x'"},
      {{"-hx"}, Action::Error, "", false, "invalid option -- 'x'"},
      {{"--dir"}, Action::Error, "", false, "option '--dir' requires an argument"},
      {{"--dir="}, Action::Error, "", false, "option '--dir' needs a folder"},
      {{"--help=yes"}, Action::Error, "", false, "option '--help' doesn't allow an argument"},
      {{"records"}, Action::Error, "", false, "unexpected argument 'records'"},
      {{"--", "--help"}, Action::Error, "", false, "unexpected argument '--help'"},
      {{"--user-data", "--dir=x"},
       Action::Error,
       "",
       false,
       "options '--dir' and '--user-data' exclude each other"},
      {{"--export=history", "--export=keys"},
       Action::Error,
       "",
       false,
       "option '--export' is given more than once"},
      {{"--export=keys", "--export=keys"},
       Action::Error,
       "",
       false,
       "option '--export' is given more than once"},
      {{"--dir=a", "--dir", "b"},
       Action::Error,
       "",
       false,
       "option '--dir' is given more than once"},
      {{"--export=history"}, Action::Export, "", false, ""},
      {{"--export", "keys", "--dir=d"}, Action::Export, "d", false, ""},
      {{"--export=keys", "--help"}, Action::Help, "", false, ""},
      {{"--export=csv"},
       Action::Error,
       "",
       false,
       "option '--export' takes history or keys, not 'csv'"},
      {{"--export"}, Action::Error, "", false, "option '--export' requires an argument"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args)
      shown += a + " ";
    const CommandLine got = Parse(c.args);
    EXPECT_EQ(got.action, c.action) << shown;
    // Error rows compare the message alone; their dir and userData columns go unread.
    if (c.action == Action::Error) {
      EXPECT_EQ(got.error, c.error) << shown;
      EXPECT_EQ(got.error.find('\n'), std::string::npos) << shown;
      continue;
    }
    EXPECT_EQ(got.dir, c.dir) << shown;
    EXPECT_EQ(got.userData, c.userData) << shown;
    if (c.action == Action::Export) {
      // The expected value is read off the joined arguments: "--export=history " holds "history",
      // and "--export keys --dir=d " does not, so it expects "keys". A new export row must not
      // have "history" in its folder name unless it exports the history.
      EXPECT_EQ(got.exportWhat, shown.find("history") != std::string::npos ? "history" : "keys");
    }
  }
}

TEST(CommandLineTest, TheUsageNamesEveryOptionAndWhereTheRecordsAre) {
  const std::string usage = UsageText();
  // Its synopsis and each option's line, whole.
  EXPECT_EQ(usage.rfind("Usage: ranuvelo [--user-data | --dir=DIR] [--export=history|keys]\n", 0),
            0u);
  // The newline at each end ties the match to a whole line, so text added to an option's line
  // fails too.
  for (const char* line :
       {"\n  --user-data  keep the records in $XDG_DATA_HOME/ranuvelo\n",
        "\n  --dir=DIR    keep the records in DIR\n",
        "\n  --export=history  write every run of the history as CSV to standard output\n",
        "\n  --export=keys     write the key statistics as CSV to standard output\n",
        "\n  -h, --help   show this help and exit\n",
        "\n  --version    show the version and exit\n"}) {
    EXPECT_NE(usage.find(line), std::string::npos) << line;
  }
  for (const char* part :
       {"--user-data", "--dir=DIR", "--help", "--version", "--export=history", "--export=keys",
        "ranuvelo.rec", "ranuvelo.log", "ranuvelo.spd", "ranuvelo.key", "XDG_DATA_HOME",
        "~/.local/share/ranuvelo", "current folder"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // Walks the text line by line, next being the newline that ends the line starting at at. A last
  // line without a newline stops the test, and a line may have 80 bytes, its newline not counted.
  for (size_t at = 0, next; at < usage.size(); at = next + 1) {
    next = usage.find('\n', at);
    ASSERT_NE(next, std::string::npos);
    EXPECT_LE(next - at, 80u) << usage.substr(at, next - at);
  }
  EXPECT_EQ(VersionText().rfind("ranuvelo ", 0), 0u);
  EXPECT_EQ(VersionText().back(), '\n');
  // "ranuvelo \n" has 10 characters, so a longer text has something between the name and the
  // newline.
  EXPECT_GT(VersionText().size(), std::string("ranuvelo \n").size());
}

}  // namespace

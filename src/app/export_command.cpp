/*
 * Prints the kept history or key statistics as CSV. The folder comes from the options and the
 * environment, the one file asked for is read up to its limit, and its text is converted in memory
 * before output starts, so a read failure leaves standard output empty.
 */
#include "app/export_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/durable_file.h"
#include "progress/export.h"
#include "progress/key_file.h"
#include "progress/run_history.h"

namespace {

int Fail(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "ranuvelo: %s: %s\n", path.c_str(), why.c_str());
  return 1;
}

}  // namespace

int ExportRecords(const CommandLine& options) {
  std::string error;
  const std::string folder =
      RecordFolder(options, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
  if (!error.empty()) {
    std::fprintf(stderr, "ranuvelo: %s\n", error.c_str());
    return 1;
  }
  // The folder is only read: a missing one is an empty history.
  const std::string prefix = folder.empty() ? "" : folder + "/";
  std::string csv;
  if (options.exportWhat == "history") {
    const std::string path = prefix + HistoryFileName;
    const KeptFileText t = ReadKeptFile(path, HistoryFileLimit);
    if (t.outcome == KeptFileRead::Failed) return Fail(path, t.reason);
    csv = HistoryCsv(t.text);
  } else {
    // An exportWhat other than "history" lands here.
    const std::string path = prefix + KeyFileName;
    const KeptFileText t = ReadKeptFile(path, KeyFileLimit);
    if (t.outcome == KeptFileRead::Failed) return Fail(path, t.reason);
    static KeyStatisticsStore keys;
    ResetKeyStatisticsStore(keys);
    // Without a file the store stays as just reset, and the CSV is made from that.
    if (t.outcome == KeptFileRead::Read && ReadKeyText(t.text, keys) == KeyTextRead::Newer) {
      return Fail(path, "it was written by a newer version of the program");
    }
    csv = KeysCsv(keys);
  }
  const bool written = std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size();
  // Buffered bytes can still fail at the flush, so both steps must succeed for status 0.
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

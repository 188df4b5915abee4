#include "app/export_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/folders.h"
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
  int damaged = 0;  // the status of an export that is not the whole file
  if (options.exportWhat == "history") {
    const std::string path = prefix + HistoryFileName;
    const KeptFileText t = ReadKeptFile(path, HistoryFileLimit);
    if (t.outcome == KeptFileRead::Failed) return Fail(path, t.reason);
    if (t.truncated) damaged = Fail(path, "only its first 256 MB are exported");
    csv = HistoryCsv(t.text);
  } else {
    const std::string path = prefix + KeyFileName;
    const KeptFileText t = ReadKeptFile(path, KeyFileLimit);
    if (t.outcome == KeptFileRead::Failed) return Fail(path, t.reason);
    static KeyStatisticsStore keys;
    ResetKeyStatisticsStore(keys);
    const KeyTextRead read =
        t.outcome == KeptFileRead::Read ? ReadKeyText(t.text, keys) : KeyTextRead::Read;
    if (read == KeyTextRead::Newer) {
      return Fail(path, "it was written by a newer version of the program");
    }
    // What could be read is written out; that it is not all of it is said.
    if (read == KeyTextRead::Damaged || t.truncated) {
      damaged = Fail(path, "it is damaged: only the lines that could be read are exported");
    }
    csv = KeysCsv(keys);
  }
  const bool written = std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size();
  if (!written || std::fflush(stdout) != 0) return Fail("standard output", std::strerror(errno));
  return damaged;
}

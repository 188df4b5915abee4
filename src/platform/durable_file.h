#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// How every file the program keeps is read, replaced and appended to. Only regular files
// (or links to them) are ever opened, nothing blocks, a read is bounded, and a replacement
// is all or nothing. A link is followed only when the user made it (or the owner of a
// folder no one else can write to did), and written through only to a file of the user's.
// Failures come back as false with a reason a user can read.

enum class KeptFileRead { Read, Missing, Failed };

struct KeptFileText {
  KeptFileRead outcome = KeptFileRead::Missing;
  std::string text;        // at most the limit asked for
  bool truncated = false;  // the file holds more than that
  std::string reason;      // when Failed
  // Which file was read, so that a reader of an append-only file can go on where it stopped.
  unsigned long long device = 0, inode = 0, size = 0;
};

// At most limit bytes, from the byte `from` on (an append-only file read again).
KeptFileText ReadKeptFile(const std::string& path, std::size_t limit, std::size_t from = 0);

// Under the folder's lock: reads what the file holds now, lets merge make the new text
// from it, and puts that in place. merge returns false to write nothing.
bool UpdateKeptFile(const std::string& path, std::size_t limit,
                    const std::function<bool(const KeptFileText& now, std::string& out)>& merge,
                    std::string& reason);

// One line (or a few) at the end of a log, written with a single call so that two copies
// of the program never interleave within a line. Created when missing. All or nothing: a
// write cut short is taken back, and a file whose last line lacks its end gets one first.
bool AppendKeptFile(const std::string& path, std::string_view text, std::string& reason);
// Whether an append could be made now (opens the file, or tries the folder, writing nothing).
bool CanAppendKeptFile(const std::string& path, std::string& reason);

// Whether a save could put a new file in place of path now (tries it in the folder).
bool CanReplaceKeptFile(const std::string& path, std::string& reason);

// Keeps the file at path as it is under the name path + suffix (beside the file a link
// names), replacing an older one; text is written there if the file cannot be linked.
bool KeepKeptFileAside(const std::string& path, const std::string& suffix, std::string_view text,
                       std::string& reason);
// The same for a file found damaged; gives what to tell the user: where the copy is, or
// why none could be kept.
std::string KeepDamagedFileAside(const std::string& path, const std::string& suffix,
                                 std::string_view text);

// Removes what saves killed half-way left behind (only names this module makes).
void RemoveStaleTemporaries(const std::string& path);

// The folder's path joined to name, for messages; the folder remembered is named when the
// current one has been removed.
std::string FullPath(const std::string& name);
void RememberKeptFolder();

#pragma once

#include <functional>
#include <string>
#include <vector>

// The test binary that links this stands in for a few system calls (fsync, rename, link,
// unlink, read, write, close, fchmod, fstat, stat, lstat, open, lseek, flock, getrandom):
// each passes through to the system, and while a log runs it is written down with the files it
// names, so a test can state which calls a save makes and in what order; and any one of them can be
// made to fail, or to do less than asked, the way a full disk, a signal or a failing device does.
namespace syscalls {

// Starts writing down the calls (stat, lstat and open are not written down); Log() gives "fsync
// <file>", "rename <from> <to>", "link <from> <to>", "unlink <file>", "write <file>", "read
// <file>", "close <file>", "fchmod <file>", "flock <folder>", "getrandom", with names as the test
// folder sees them.
void StartLog();
std::vector<std::string> Log();

// The next calls of this name, after skipping `after` of them, fail with `error`;
// `times` of them (-1: all) until Clear.
void Fail(const std::string& call, int error, int after = 0, int times = 1);
// read and write move at most `bytes` bytes a call, as a pipe or a signal makes them do.
void Shorten(const std::string& call, int bytes);
// The next `times` calls of this name are cut off by a signal (EINTR) before moving data.
void Interrupt(const std::string& call, int times);

// write moves nothing and says so by returning 0, as no regular file should.
void Stall(const std::string& call);
// getrandom gives these bytes, in turn, instead of random ones.
void RandomBytes(const std::vector<unsigned char>& bytes);

// Runs once, just before the next open of a path whose last part is name: what another
// program might do between a check and the open that follows it.
void BeforeOpen(const std::string& name, std::function<void()> act);

// Runs once, just before the next read of a file whose last part is name: another program
// writing to the file while it is read.
void BeforeRead(const std::string& name, std::function<void()> act);

// Back to passing everything through, with no log.
void Clear();

// What a log line names: the last part of a path (the test works in its own folder).
std::string Name(const std::string& path);

}  // namespace syscalls

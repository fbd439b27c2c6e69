#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

// A file read whole, or why not.
struct FileReading {
  enum class Status { Read, CannotOpen, NotRegular, TooLarge, CannotRead };
  Status status = Status::CannotOpen;
  std::string bytes;      // what was read, for Read
  std::int64_t size = 0;  // the file's size, for TooLarge
  std::string reason;  // why it cannot be opened or read, in words, for CannotOpen and CannotRead
  unsigned mode = 0;  // what stands there, for NotRegular (a FIFO, a folder, ...), as stat gives it
};

// Reads the regular file at `path`, at most `maxBytes` + 1 bytes of it, so that a file that grew
// meanwhile shows as longer than allowed. What stands at the path when it is opened is what is
// judged: it is opened without waiting (a FIFO or a device whose open would wait for another
// program returns at once), and only then looked at, so a FIFO put in place of a file after any
// earlier look is refused rather than waited on.
FileReading ReadRegularFile(const std::string& path, std::int64_t maxBytes);

// Why a file cannot be opened, in plain words: "there is no such file", "permission denied", ...
std::string OpenProblemWords(int error);

}  // namespace quillmere

#pragma once

#include <string>

namespace quillmere {

// What stands where a file is to be written, through every symbolic link on the way.
struct WriteTarget {
  enum class Kind {
    Absent,          // nothing: a new file is made there
    Regular,         // a regular file: it is replaced
    StandardOutput,  // "-" or /dev/stdout: the program's standard output, written as it stands
    Refused,         // a FIFO, a device, a socket or a folder, or a path that cannot be followed
  };
  Kind kind = Kind::Refused;
  std::string path;     // the file that is written: the end of the path's links
  std::string problem;  // for Refused, why, in words: "is a FIFO (named pipe), not a regular file"
};

// Follows the path's symbolic links to their end, live or dangling alike (a link is always written
// through to where it points), and says what stands there. `standardOutput` lets "-" and
// /dev/stdout mean the standard output; without it they are judged as any other path.
WriteTarget FindWriteTarget(const std::string& path, bool standardOutput = false);

// What a file type is in words, for the refusal: "a FIFO (named pipe)", "a folder", ...
std::string FileTypeWords(unsigned mode);

// The system's own words for an error number ("No space left on device").
std::string SystemWords(int error);

}  // namespace quillmere

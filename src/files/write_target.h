#pragma once

#include <string>

namespace quillmere {

// What stands where a file is to be written, through every symbolic link on the way.
struct WriteTarget {
  enum class Kind {
    Absent,      // nothing: a new file is made there
    Regular,     // a regular file: it is replaced
    Descriptor,  // "-", /dev/stdout or /dev/fd/N: a stream the program has open, written as it
                 // stands (the standard output, a pipe the shell opened)
    Refused,     // a FIFO, a device, a socket or a folder, or a path that cannot be followed
  };
  Kind kind = Kind::Refused;
  std::string path;     // the file that is written: the end of the path's links
  int descriptor = -1;  // for Descriptor, the stream's number
  std::string problem;  // for Refused, why, in words: "is a FIFO (named pipe), not a regular file"
};

// Follows the path's symbolic links to their end, live or dangling alike (a link is always written
// through to where it points), and says what stands there. `streams` lets "-" and /dev/stdout
// mean the standard output, and /dev/fd/N (or /proc/self/fd/N) the stream N the program has open,
// as a shell's >(command) passes a pipe; without it they are judged as any other path.
WriteTarget FindWriteTarget(const std::string& path, bool streams = false);

// What a file type is in words, for the refusal: "a FIFO (named pipe)", "a folder", ...
std::string FileTypeWords(unsigned mode);

// The system's own words for an error number ("No space left on device").
std::string SystemWords(int error);

}  // namespace quillmere

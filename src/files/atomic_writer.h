#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "files/write_target.h"

namespace quillmere {

// How a write ended: the file written whole, or not at all and why.
struct WriteOutcome {
  std::string problem;    // why nothing was written, in words; empty when it was written
  std::string ownerNote;  // written over a file whose owner or group could not be kept: what
                          // they are now and were; empty when they were kept or nothing was there

  bool written() const { return problem.empty(); }
};

// A file written whole or not at all, by both programs alike. The bytes go to a temporary file
// with an unpredictable name, made exclusively in the target's folder (so nothing planted there,
// a link least of all, is followed or overwritten); at Finish it is flushed to the disk, given the
// owner, group and mode of the file it replaces as far as this process may, and renamed over it.
// Any failure, or a writer dropped unfinished, leaves the old file as it was and no temporary
// file behind. Links at the path are written through to where they point; a target that is not a
// regular file (a FIFO, a device, a folder, or a link to one) is refused before anything is made.
// With `streams`, "-" and /dev/stdout write straight to the standard output, and /dev/fd/N to the
// stream N the program has open (see FindWriteTarget).
class AtomicWriter {
 public:
  explicit AtomicWriter(const std::string& path, bool streams = false);
  ~AtomicWriter();

  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // A write that a signal interrupts gives up once `stop` is set, rather than wait on.
  void setStop(const std::atomic<bool>* stop) { m_stop = stop; }

  // False once anything failed; problem() then says why.
  bool ok() const { return m_problem.empty(); }
  const std::string& problem() const { return m_problem; }
  // The file that is written, at the end of the path's links.
  const std::string& target() const { return m_target.path; }

  // Appends the bytes; nothing once a write has failed.
  void write(std::string_view bytes);
  // Writes out what is buffered, puts the file in place and says how it went.
  WriteOutcome finish();
  // Drops the file: the old one stays and the temporary one goes.
  void abandon();

 private:
  bool flushBuffer();
  bool writeOut(std::string_view bytes);
  void fail(std::string problem);
  void removeTemporary();

  WriteTarget m_target;
  std::string m_temporary;  // the temporary file's path; empty for a stream
  int m_fd = -1;
  std::string m_buffer;
  std::string m_problem;
  bool m_finished = false;
  const std::atomic<bool>* m_stop = nullptr;
};

// The whole of `bytes` written to `path` as AtomicWriter writes it.
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 bool streams = false);

}  // namespace quillmere

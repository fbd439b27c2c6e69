// The lab's --table reader on any bytes, as the file it reads: it never fails unsafely; what it
// takes is the training table of the report the window's reader reads from the same bytes, and
// what it refuses it says in one line that begins with the file's name.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "lab/lab_options.h"
#include "text/report.h"

namespace {

using quillmere::fuzz::Check;

// One file in memory for every input, rewritten each time: a regular file with no disk behind it.
int MemoryFile() {
  static const int fd = ::memfd_create("table", MFD_CLOEXEC);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int fd = MemoryFile();
  if (fd < 0 || ::ftruncate(fd, 0) != 0) return 0;
  if (::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  const quillmere::TableReading table = quillmere::ReadTableFromReport(path);
  const quillmere::ReportReading report = quillmere::ReadReport(text);
  if (table.cells) {
    Check(report.contents.has_value(), "a table taken is a report", text);
    Check(*table.cells == report.contents->shown.cells, "the report's own cells", text);
  } else {
    Check(table.problem.starts_with(path + ": "), "a refusal that names the file", text);
    Check(table.problem.find('\n') == std::string::npos, "in one line", text);
    Check(!report.contents.has_value() || size > quillmere::kMaxReportBytes,
          "refused only what is not a report", text);
  }
  return 0;
}

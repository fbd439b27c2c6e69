#pragma once

// The process's own memory as the kernel counts it.
#include <fstream>
#include <string>

namespace quillmere::bench {

// A line of /proc/self/status ("VmHWM" the peak resident memory, "VmRSS" the resident memory now)
// in megabytes; 0 where the line is missing.
inline double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

}  // namespace quillmere::bench

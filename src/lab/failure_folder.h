#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

// The report file of start `index` in a failure folder: FOLDER/start-INDEX.txt.
std::string FailureFileName(const std::string& folder, std::uint64_t index);

// Whether a file name is one the lab writes into a failure folder: start-<digits>.txt.
bool IsFailureFileName(const std::string& name);

// Makes the folder ready for a run's reports, so that they never mix with an earlier run's: made
// when it is missing; refused when it holds reports of the lab already, unless `clear`, which
// removes those (and nothing else). What is wrong, or nothing.
std::string PrepareFailureFolder(const std::string& folder, bool clear);

}  // namespace quillmere

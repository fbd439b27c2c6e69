#include "commands/learnt.h"

#include "text/number_text.h"

namespace quillmere {

bool IsLearnt(const Sheet& sheet) {
  // Before the first run the label shows its own name, which measures nothing.
  if (sheet.TotalError() == Sheet::kTotalErrorBefore) return false;
  return IsLearnt(ReadShownNumber(sheet.TotalError()));
}

}  // namespace quillmere

#include "commands/learnt.h"

#include "text/number_text.h"

namespace quillmere {

bool IsLearnt(const Sheet& sheet) {
  return IsLearnt(ReadShownNumber(sheet.TotalError()));
}

}  // namespace quillmere

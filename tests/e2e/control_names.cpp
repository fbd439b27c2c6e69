// Prints the objectName of every control of the main window, one a line, for the screen-reader
// test: none of them may reach a user as a value.
#include <cstdio>

#include "ui/main_window/layout_table.h"

int main() {
  for (const quillmere::ControlEntry& entry : quillmere::LayoutTable()) {
    if (entry.index >= 0) {
      std::printf("%s_%d\n", entry.name, entry.index);
    } else {
      std::printf("%s\n", entry.name);
    }
  }
  std::printf("MainForm\ntmrContinuous\nbreakdownNotice\n");
  return 0;
}

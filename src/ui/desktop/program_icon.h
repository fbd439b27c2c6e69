#pragma once

#include <QIcon>

namespace quillmere {

// The program's own icon, the one its desktop entry names, as pictures rendered from its
// scalable source when the program was built: the window and the taskbar show it, also when the
// program runs from its build tree. Each size is its own picture, so none is scaled when shown.
QIcon ProgramIcon();

}  // namespace quillmere

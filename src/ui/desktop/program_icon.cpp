#include "ui/desktop/program_icon.h"

#include <QDirIterator>

namespace quillmere {

QIcon ProgramIcon() {
  QIcon icon;
  // The pictures are built into the program: one PNG per size, named by its size.
  QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files);
  while (pictures.hasNext()) icon.addFile(pictures.next());
  return icon;
}

}  // namespace quillmere

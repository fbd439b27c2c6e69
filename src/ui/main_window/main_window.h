#pragma once

#include <QList>
#include <QWidget>
#include <memory>

class QAction;

namespace quillmere {

class Document;

// The main window of `document`, for the program to own and show: its context menu lists the
// program-wide commands `first` before its own and `last` after them. Closing it closes the
// document, which ends the program.
std::unique_ptr<QWidget> CreateMainWindow(Document& document, const QList<QAction*>& first,
                                          const QList<QAction*>& last);

}  // namespace quillmere

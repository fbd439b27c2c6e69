#pragma once

// What the lab window says in words: the classes of the starts not learnt, the rows and cells of
// a table as the main window names them, and the tooltips of its fields. Plain functions of the
// lab's rules and the cells' texts.

#include <QString>
#include <array>
#include <string>

#include "lab/failure_class.h"
#include "lab/rule.h"

namespace quillmere {

// The class's name as the lab writes it, "learnt" for FailureClass::None.
QString OutcomeName(FailureClass failure);

// What a class means, in a sentence: its rule and the literature's words for it; for
// FailureClass::None what learnt means.
QString ClassMeaning(FailureClass failure);

// "What the classes mean": every class with its meaning, as rich text.
QString ClassGuide();

// "Train 3's target", "Train 1's input 2": cell `cell` (row-major, 3r + c) as the main window's
// table has it.
QString CellCaption(int cell);

// What a table whose trained rows hold a cell that is not a number means for the lab: which cells,
// with their texts, and that every rule skips those rows; empty for a table of numbers.
QString SkippedRowsNotice(const std::array<std::string, 12>& cells);

// The rule's name as the lab writes it, and its words.
QString RuleName(Rule rule);
QString RuleWords(Rule rule);

// Where the rows lie in the hidden plane's maps: "Train 1 at (0, 0), ..." from the cells, in
// short lines.
QString HiddenPlaneKey(const std::array<std::string, 12>& cells);

}  // namespace quillmere

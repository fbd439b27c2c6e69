#include "lab/trained_rows.h"

#include "commands/training_row.h"

namespace quillmere {

std::vector<TrainedRow> ReadTrainedRows(const std::array<std::string, 12>& cells) {
  std::vector<TrainedRow> rows;
  for (int r = 0; r < 4; ++r) {
    const TrainingRow row = ReadTrainingRow(cells, r);
    if (row.complete()) rows.push_back({*row.cells[0], *row.cells[1], *row.cells[2]});
  }
  return rows;
}

}  // namespace quillmere

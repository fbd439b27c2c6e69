#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The four presets of the training table, in the order RandomTrain numbers them.
enum class Preset { And, Xor, Nxor, Or };

// Everything the commands need of the window. The window's texts stay the program's state:
// the total error exists only as the text of lblTotError, the training table only as the
// texts of its twelve cells. The window implements this with widgets, tests with a struct.
class Panel {
 public:
  virtual ~Panel() = default;

  // TrainData item `index` (0 to 11, row-major: 3r + c).
  virtual std::string TrainCell(int index) const = 0;
  virtual void SetTrainCell(int index, std::string_view text) = 0;
  // Marks (or unmarks) a training cell whose text a run could not read as a number.
  virtual void MarkTrainCell(int index, bool notANumber) = 0;

  // lblNetOut item `row` (0 to 3).
  virtual std::string RowErrorText(int row) const = 0;
  virtual void SetRowErrorText(int row, std::string_view text) = 0;

  // lblTotError and lblLearnRate.
  virtual std::string TotalErrorText() const = 0;
  virtual void SetTotalErrorText(std::string_view text) = 0;
  virtual void SetLearnRateText(std::string_view text) = 0;

  // List1: a list that keeps its entries in ascending character-code order.
  virtual void ClearRanking() = 0;
  virtual void AddRanking(std::string_view entry) = 0;
  virtual std::string RankingEntry(int index) const = 0;  // index 0 is the first entry

  // ShowWeights, DrawNetwork with picNetork, DrawError with picError.
  virtual void ShowWeights() = 0;
  virtual void DrawNetwork() = 0;
  virtual void DrawError() = 0;

  // Handles every pending window event, then returns; false once the program is closing,
  // and then the caller stops what it is doing at once.
  virtual bool Yield() = 0;

  // Presses a preset button: its click operation runs at once and to its end.
  virtual void PressPreset(Preset preset) = 0;

  // tmrContinuous and the caption of `continuous`; Command1's enabled state.
  virtual bool ContinuousTimerEnabled() const = 0;
  virtual void SetContinuousTimerEnabled(bool enabled) = 0;
  virtual void SetContinuousCaption(std::string_view caption) = 0;
  virtual void SetBatchEnabled(bool enabled) = 0;
};

}  // namespace quillmere

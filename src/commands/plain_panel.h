#pragma once

#include <array>
#include <string>
#include <string_view>

#include "commands/panel.h"
#include "commands/sheet.h"

namespace quillmere {

// The commands' plain host, for the lab, the tests and the benchmarks: the texts the commands
// write and read, in a sheet of plain strings, and a host that does nothing else (no pictures, a
// yield that lets the run go on, no timer). The Train command run on it reads and writes exactly
// the texts it does in the window.
class PlainPanel : public Panel {
 public:
  // The texts of a window that has not trained yet, with empty training cells.
  PlainPanel() = default;
  // The same with these twelve training cells.
  explicit PlainPanel(const std::array<std::string, 12>& cells);

  // The texts the commands write and read.
  Sheet& sheet() { return m_sheet; }
  const Sheet& sheet() const { return m_sheet; }

  // Panel: nothing to show or draw, a yield that lets the run go on, a preset pressed writes its
  // table, no timer.
  void ShowWeights() override {}
  void DrawNetwork() override {}
  void DrawError() override {}
  bool Yield() override { return true; }
  void PressPreset(Preset preset) override;
  bool ContinuousTimerEnabled() const override { return false; }
  void SetContinuousTimerEnabled(bool) override {}
  void SetContinuousCaption(std::string_view) override {}

  // The sheet's cells, row errors and learning rate as it shows them.
  const std::array<std::string, 12>& cells() const { return m_sheet.Cells(); }
  const std::array<std::string, 4>& rowErrors() const { return m_sheet.RowErrors(); }
  const std::string& learnRateText() const { return m_sheet.LearnRate(); }

 private:
  Sheet m_sheet;
};

}  // namespace quillmere

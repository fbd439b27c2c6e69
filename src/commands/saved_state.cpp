#include "commands/saved_state.h"

#include <bit>
#include <cstdint>
#include <string>

namespace quillmere {
namespace {

// Unlike ==, this finds a NaN equal to the same NaN and tells 0.0 from -0.0.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameNode(const NodeRecord& a, const NodeRecord& b) {
  return SameBits(a.Bias, b.Bias) && SameBits(a.weights[0], b.weights[0]) &&
         SameBits(a.weights[1], b.weights[1]) && SameBits(a.Output, b.Output) &&
         SameBits(a.Delta, b.Delta);
}

// The storage a text takes beside its string: none for a text short enough to live inside it.
std::size_t storageOf(const std::string& text) {
  static const std::size_t kInside = std::string().capacity();
  return text.capacity() > kInside ? text.capacity() + 1 : 0;
}

}  // namespace

std::size_t SavedStateBytes(const SavedState& state) {
  const Sheet& sheet = state.sheet;
  std::size_t bytes = sizeof(SavedState);
  for (const std::string& cell : sheet.Cells()) bytes += storageOf(cell);
  for (const std::string& error : sheet.RowErrors()) bytes += storageOf(error);
  bytes += storageOf(sheet.TotalError()) + storageOf(sheet.LearnRate());
  bytes += sheet.Ranking().capacity() * sizeof(std::string);
  for (const std::string& entry : sheet.Ranking()) bytes += storageOf(entry);
  return bytes;
}

SavedState SaveState(const Session& s, const Sheet& sheet) {
  return SavedState{s.net, s.LearnRate, s.MeanError, sheet};
}

bool SameState(const SavedState& a, const SavedState& b) {
  return SameNode(a.net.HN(1), b.net.HN(1)) && SameNode(a.net.HN(2), b.net.HN(2)) &&
         SameNode(a.net.ON, b.net.ON) && SameBits(a.learnRate, b.learnRate) &&
         std::bit_cast<std::uint32_t>(a.meanError) == std::bit_cast<std::uint32_t>(b.meanError) &&
         a.sheet == b.sheet;
}

void PutBackState(Session& s, Sheet& sheet, Panel& panel, const SavedState& state) {
  s.net = state.net;
  s.LearnRate = state.learnRate;
  s.MeanError = state.meanError;
  sheet = state.sheet;
  // Drawing comes after all four assignments, so the window shows the restored state.
  panel.ShowWeights();
  panel.DrawNetwork();
}

}  // namespace quillmere

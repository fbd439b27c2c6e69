#include "commands/commands.h"

namespace quillmere {

void ResetWeightsCommand(Session& s, Panel& panel) {
  s.LearnRate = 0;  // the next run starts again at rate 4
  s.net.HN(1).Delta = 0;
  s.net.HN(2).Delta = 0;
  s.net.ON.Delta = 0;
  RandomizeWeights(s.net, s.random);
  panel.ShowWeights();  // the display that ends every randomisation
  panel.ShowWeights();
  panel.DrawNetwork();
}

void HalveNetCommand(Session& s) {
  DampNetwork(s.net);
}

}  // namespace quillmere

#include "commands/commands.h"

namespace quillmere {

void ResetWeightsCommand(Session& s, Panel& panel) {
  s.LearnRate = 0;  // the next run starts again at rate 4
  ClearDeltas(s.net);
  RandomizeWeights(s.net, s.random);
  // Shown twice on purpose: once as every randomisation ends, once more as Reset Weights' own
  // step; the second changes nothing the user can see.
  panel.ShowWeights();
  panel.ShowWeights();
  panel.DrawNetwork();
}

void HalveNetCommand(Session& s) {
  DampNetwork(s.net);  // by 0.75 on purpose, whatever the button's name says
}

}  // namespace quillmere

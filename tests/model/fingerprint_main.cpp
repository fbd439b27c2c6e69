// Runs a fixed sequence of training steps and forward passes from seeded weights and prints
// the bits of every field after each operation. Built at several optimisation levels and
// target CPUs, every build must print the same text: the network's numbers may not depend on
// how the compiler chose to schedule them (no fused multiply-add, no reassociation).
#include <bit>
#include <cstdint>
#include <cstdio>

#include "fixtures/network_fixtures.h"
#include "model/network.h"
#include "model/random_source.h"

namespace {

using quillmere::Network;
using quillmere::RandomSource;

void printWord(std::uint64_t bits) {
  std::printf(" %016llx", static_cast<unsigned long long>(bits));
}

void printBits(double v) {
  printWord(std::bit_cast<std::uint64_t>(v));
}

void printNetwork(char tag, int index, const Network& net) {
  std::printf("%c%05d", tag, index);
  for (std::uint64_t bits : quillmere::fixtures::NetworkBits(net)) printWord(bits);
  std::printf("\n");
}

// An input drawn from the rows that the program meets: logical 0 and 1 mostly, sometimes a
// value typed by hand.
double drawInput(RandomSource& random) {
  const float r = random.Next();
  if (r < 0.4f) return 0.0;
  if (r < 0.8f) return 1.0;
  return static_cast<double>(random.Next()) * 6.0 - 3.0;
}

double drawTarget(RandomSource& random) {
  const float r = random.Next();
  if (r < 0.45f) return 0.1;
  if (r < 0.9f) return 0.9;
  return static_cast<double>(random.Next()) * 4.0 - 2.0;
}

// Rates from the floor of 0.3 to 5, so that the decay is off for some steps and on for others.
double drawRate(RandomSource& random) {
  const float r = random.Next();
  if (r < 0.25f) return 4.0;
  return 0.3 + static_cast<double>(random.Next()) * 4.7;
}

}  // namespace

int main() {
  RandomSource random(20240229);
  RandomSource rows(7);
  Network net;
  quillmere::RandomizeWeights(net, random);
  printNetwork('R', 0, net);

  for (double x = -40.0; x <= 40.0; x += 0.37) printBits(quillmere::Activation(x));
  std::printf("\n");

  int steps = 0;
  for (int block = 0; block < 120; ++block) {
    const double rate = drawRate(rows);
    for (int k = 0; k < 40; ++k) {
      const double in1 = drawInput(rows);
      const double in2 = drawInput(rows);
      const double target = drawTarget(rows);
      quillmere::TrainStep(net, rate, in1, in2, target);
      printNetwork('T', steps++, net);
    }
    // The four rows of the test, then four drawn rows.
    for (int r = 0; r < 8; ++r) {
      const double in1 = r < 4 ? r / 2 : drawInput(rows);
      const double in2 = r < 4 ? r % 2 : drawInput(rows);
      const double y = quillmere::Evaluate(net, in1, in2);
      printNetwork('E', block * 8 + r, net);
      printBits(y);
      std::printf("\n");
    }
    if (block % 17 == 16) {
      quillmere::DampNetwork(net);
      printNetwork('D', block, net);
    }
    if (block % 29 == 28) {
      quillmere::RandomizeWeights(net, random);
      printNetwork('R', block, net);
    }
  }
  return 0;
}

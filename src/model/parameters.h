#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "model/network.h"

namespace quillmere {

// The nine numbers that training changes and the user can set: six weights and three biases,
// in the window's order (the weights, then the biases).
enum class Parameter {
  Hidden1Weight1,  // input 1 -> hidden node 1
  Hidden1Weight2,  // input 2 -> hidden node 1
  Hidden2Weight1,  // input 1 -> hidden node 2
  Hidden2Weight2,  // input 2 -> hidden node 2
  OutputWeight1,   // hidden node 1 -> output
  OutputWeight2,   // hidden node 2 -> output
  Hidden1Bias,
  Hidden2Bias,
  OutputBias,
};

inline constexpr std::size_t kParameterCount = 9;

// The three nodes that have weights and a bias.
enum class NodeId { Hidden1, Hidden2, Output };

// What the program calls a node.
struct NodeInfo {
  NodeId id;
  std::string_view name;     // the record's name: HN(1), HN(2), ON
  std::string_view words;    // the node in words: "hidden node 1", "output node"
  std::string_view caption;  // its caption on the window's diagram: "Hidden 1", "Output"
};

inline constexpr std::array<NodeInfo, 3> kNodes{{
    {NodeId::Hidden1, "HN(1)", "hidden node 1", "Hidden 1"},
    {NodeId::Hidden2, "HN(2)", "hidden node 2", "Hidden 2"},
    {NodeId::Output, "ON", "output node", "Output"},
}};

// What the program knows of one parameter.
struct ParameterInfo {
  Parameter id;
  std::string_view name;  // the caption the window shows, as node, then weight or bias
  NodeId node;            // the node it belongs to
  int weight;             // 1 or 2 for Weight(1) and Weight(2); 0 for the bias
  std::string_view from;  // the caption of where its link starts ("Input 1"); empty for a bias

  bool isBias() const { return weight == 0; }
};

// Every parameter, in the order of Parameter.
inline constexpr std::array<ParameterInfo, kParameterCount> kParameters{{
    {Parameter::Hidden1Weight1, "HN(1).Weight(1)", NodeId::Hidden1, 1, "Input 1"},
    {Parameter::Hidden1Weight2, "HN(1).Weight(2)", NodeId::Hidden1, 2, "Input 2"},
    {Parameter::Hidden2Weight1, "HN(2).Weight(1)", NodeId::Hidden2, 1, "Input 1"},
    {Parameter::Hidden2Weight2, "HN(2).Weight(2)", NodeId::Hidden2, 2, "Input 2"},
    {Parameter::OutputWeight1, "ON.Weight(1)", NodeId::Output, 1, "Hidden 1"},
    {Parameter::OutputWeight2, "ON.Weight(2)", NodeId::Output, 2, "Hidden 2"},
    {Parameter::Hidden1Bias, "HN(1).Bias", NodeId::Hidden1, 0, ""},
    {Parameter::Hidden2Bias, "HN(2).Bias", NodeId::Hidden2, 0, ""},
    {Parameter::OutputBias, "ON.Bias", NodeId::Output, 0, ""},
}};

// The order in which a randomisation draws the nine numbers: for each node in turn (the hidden
// nodes, then the output node) its first weight, its second weight, then its bias. It decides which
// random number lands where, so it never changes.
inline constexpr std::array<Parameter, kParameterCount> kRandomDrawOrder{
    Parameter::Hidden1Weight1, Parameter::Hidden1Weight2, Parameter::Hidden1Bias,
    Parameter::Hidden2Weight1, Parameter::Hidden2Weight2, Parameter::Hidden2Bias,
    Parameter::OutputWeight1,  Parameter::OutputWeight2,  Parameter::OutputBias,
};

constexpr const ParameterInfo& Info(Parameter p) {
  return kParameters[static_cast<std::size_t>(p)];
}

constexpr const NodeInfo& Info(NodeId node) {
  return kNodes[static_cast<std::size_t>(node)];
}

constexpr std::size_t Index(Parameter p) {
  return static_cast<std::size_t>(p);
}

inline NodeRecord& NodeOf(Network& net, NodeId node) {
  return node == NodeId::Output ? net.ON : net.hidden[static_cast<std::size_t>(node)];
}

inline const NodeRecord& NodeOf(const Network& net, NodeId node) {
  return node == NodeId::Output ? net.ON : net.hidden[static_cast<std::size_t>(node)];
}

// The number itself, to read or to set.
inline double& ValueOf(Network& net, Parameter p) {
  const ParameterInfo& info = Info(p);
  NodeRecord& node = NodeOf(net, info.node);
  return info.isBias() ? node.Bias : node.Weight(info.weight);
}

inline double ValueOf(const Network& net, Parameter p) {
  const ParameterInfo& info = Info(p);
  const NodeRecord& node = NodeOf(net, info.node);
  return info.isBias() ? node.Bias : node.Weight(info.weight);
}

// True while every weight and bias is a finite number: once one is NaN or infinite, training
// cannot bring the network back.
inline bool IsFinite(const Network& net) {
  for (const ParameterInfo& p : kParameters) {
    if (!std::isfinite(ValueOf(net, p.id))) return false;
  }
  return true;
}

}  // namespace quillmere

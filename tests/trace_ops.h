#pragma once
// The operations of a trace as the lesson tests look at them: split into
// their names and arguments, and found by kind and colour rather than by
// place, so that drawing in another order fails only the tests about order.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A trace line, without its clock, split into its operation and arguments.
struct Op {
  std::string name;
  std::vector<std::string> args;
  float number(int i) const { return std::stof(args.at(i)); }
};

inline Op parseOp(const std::string& line) {
  std::istringstream in(line);
  Op op;
  in >> op.name;
  for (std::string arg; in >> arg;) op.args.push_back(arg);
  return op;
}

inline std::vector<Op> parseOps(const std::vector<std::string>& lines) {
  std::vector<Op> out;
  for (const auto& line : lines) out.push_back(parseOp(line));
  return out;
}

// A number as the trace writes it: the shortest form that reads back as the
// same float.
inline std::string traced(float value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The palette colour a drawing operation draws in; -1 for the others.
inline int colourOf(const Op& op) {
  if (op.name == "PsLINE") return std::stoi(op.args.at(4));
  if (op.name == "PsCIRCLE" || op.name == "PsSYMBOL40") return std::stoi(op.args.at(3));
  return -1;
}

// Where the first operation `name` in `colour` lies in `ops` from `from` on;
// ops.size() if nowhere.
inline std::size_t findOp(const std::vector<Op>& ops, std::string_view name, int colour, std::size_t from = 0) {
  for (std::size_t i = from; i < ops.size(); ++i)
    if (ops[i].name == name && colourOf(ops[i]) == colour) return i;
  return ops.size();
}

// Every operation `name` in `colour` in `ops` from `from` up to `to`.
inline std::vector<Op> opsOf(const std::vector<Op>& ops, std::string_view name, int colour, std::size_t from = 0,
                             std::size_t to = SIZE_MAX) {
  std::vector<Op> out;
  for (std::size_t i = findOp(ops, name, colour, from); i < std::min(to, ops.size()); i = findOp(ops, name, colour, i + 1))
    out.push_back(ops[i]);
  return out;
}

}  // namespace testing_support

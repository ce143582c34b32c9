#pragma once
// The secrets a class is reached by, from the kernel's random source.
#include <string>

namespace live {

// Four characters from an alphabet without look-alikes (no 0/O, 1/I/L, 2/Z,
// 5/S, 8/B, 6/G, U/V), for the pupils to type from the projector.
std::string newClassCode();
// 128 bits in hexadecimal: the teacher's secret, and each pupil's token.
std::string newSecret();

}  // namespace live

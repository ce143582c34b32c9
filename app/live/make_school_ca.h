#pragma once
// `equidistant --make-school-ca DIR`: the school's certificate authority,
// made once by the school's IT for the live class's https.
#include <ostream>
#include <string>

namespace live {

// Writes DIR/ca.pem and DIR/ca.key (never over a CA already there) and says
// what each is for on `out`; an empty DIR is the default place, where --live
// finds it. The exit code: 0, or 1 with why on `errors`.
int makeSchoolCa(const std::string& dir, std::ostream& out, std::ostream& errors);

}  // namespace live

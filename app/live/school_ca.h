#pragma once
// The school's certificate authority: made once by the school's IT with
// `equidistant --make-school-ca DIR`, its certificate installed on the
// pupils' devices, its key kept on the teacher's laptop to issue the
// class's https certificate. The key can sign for any site: it is written
// for its owner alone, never printed nor served, and not taken when other
// users could read it.
#include <optional>
#include <string>

#include "app/live/tls_handles.h"

namespace live {

struct SchoolCa {
  Certificate certificate;
  PrivateKey key;
};

// The CA in these files, checked: its key its owner's alone, a CA's
// certificate in its validity, and the key its own. Nothing, with `error`
// saying why, otherwise.
std::optional<SchoolCa> loadSchoolCa(const std::string& certificatePath, const std::string& keyPath,
                                     std::string& error);

// The CA's folder when --make-school-ca is given none, where --live looks
// for it when given no --tls-ca: the data folder's school-ca/ (not made
// here). Empty, with `error` saying why, when there is no data folder.
std::string defaultSchoolCaFolder(std::string& error);

// When `time` is, as a calendar date in UTC ("2037-01-04"); for the messages.
std::string dateOf(const ASN1_TIME* time);

}  // namespace live

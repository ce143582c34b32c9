#pragma once
// The PEM files of the live class's https. A key is written for its owner
// alone (mode 0600, from its creation on), and a key that other users could
// read is not taken.
#include <string>

#include "app/live/tls_handles.h"

namespace live {

// Null, with `error` set, when the file cannot be read or holds none.
Certificate readCertificate(const std::string& path, std::string& error);
PrivateKey readKey(const std::string& path, std::string& error);

// Written through a new file moved over `path` at the end, so that a reader
// never meets half a file. `error` says why when it is false.
bool writeCertificate(const std::string& path, X509* certificate, std::string& error);
bool writeKey(const std::string& path, EVP_PKEY* key, std::string& error);

// Whether only the file's owner may read or change it (no group or other
// permission bits). False, with `error` set, also when it cannot be looked at.
bool ownedPrivately(const std::string& path, std::string& error);

}  // namespace live

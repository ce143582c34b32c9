/*
 * Reads and writes certificates and private keys as PEM files. The readers tell a file that cannot
 * be opened from one without usable contents. Both writers go through writeThrough and differ only
 * in the file mode and the PEM call. ownedPrivately is a separate question for the caller to ask,
 * as readKey does not look at permissions.
 */
#include "app/live/certificate_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/pem.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "messages/messages.h"

namespace live {
namespace {

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

File openToRead(const std::string& path, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) error = std::strerror(errno);
  return file;
}

// `write` into a new file beside `path` with `mode`, then the file moved
// over `path`.
bool writeThrough(const std::string& path, mode_t mode, const std::function<bool(std::FILE*)>& write,
                  std::string& error) {
  // Being in the same folder, the new file can replace path in one rename. A leftover of this name
  // is removed first, or O_EXCL would refuse to create it.
  const std::string partial = path + ".new";
  ::unlink(partial.c_str());
  const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  // The umask can take bits away in open(); fchmod() sets the mode exactly, so 0644 stays 0644
  // under a umask of 077.
  if (descriptor < 0 || ::fchmod(descriptor, mode) != 0) {
    error = std::strerror(errno);
    if (descriptor >= 0) {
      ::close(descriptor);
      ::unlink(partial.c_str());
    }
    return false;
  }
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (!file) {
    error = std::strerror(errno);
    ::close(descriptor);
    ::unlink(partial.c_str());
    return false;
  }
  // Cleared so that an errno found afterwards comes from the writing; if it is still 0, OpenSSL
  // gave up without a system error.
  errno = 0;
  // The bytes go to the kernel and then to the disk before the rename shows them under path.
  bool written = write(file) && std::fflush(file) == 0 && ::fsync(descriptor) == 0;
  if (!written) error = errno ? std::strerror(errno) : _("OpenSSL cannot write it");
  // fclose() stands first so that it runs after a failed write too; it also closes the descriptor.
  written = std::fclose(file) == 0 && written;
  if (written && ::rename(partial.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) ::unlink(partial.c_str());
  return written;
}

}  // namespace

Certificate readCertificate(const std::string& path, std::string& error) {
  File file = openToRead(path, error);
  if (!file) return nullptr;
  Certificate certificate(PEM_read_X509(file.get(), nullptr, nullptr, nullptr));
  if (!certificate) error = _("it holds no certificate in PEM");
  return certificate;
}

PrivateKey readKey(const std::string& path, std::string& error) {
  File file = openToRead(path, error);
  if (!file) return nullptr;
  // An empty passphrase: a key locked by one is not taken rather than asked for.
  PrivateKey key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, const_cast<char*>("")));
  if (!key) error = _("it holds no private key in PEM without a passphrase");
  return key;
}

bool writeCertificate(const std::string& path, X509* certificate, std::string& error) {
  return writeThrough(
      path, 0644, [certificate](std::FILE* file) { return PEM_write_X509(file, certificate) == 1; }, error);
}

bool writeKey(const std::string& path, EVP_PKEY* key, std::string& error) {
  return writeThrough(
      path, 0600,
      [key](std::FILE* file) {
        return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
      },
      error);
}

bool ownedPrivately(const std::string& path, std::string& error) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // One bit is enough to refuse: 0640 fails, 0600 passes. A refusal leaves error untouched.
  return (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace live

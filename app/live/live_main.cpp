/*
 * Brings a class up and serves it until the io_context has no more work. The folders are settled
 * first, then the TLS context if there is a CA, then the store is opened and the writer, the class
 * and the listener are built on it in turn. Whatever fails on the way is told on `errors` and ends
 * in exit code 1.
 */
#include "app/live/live_main.h"

#include <boost/asio/io_context.hpp>
#include <ctime>
#include <filesystem>

#include "app/files/data_folder.h"
#include "app/files/desktop_open.h"
#include "app/live/class_keys.h"
#include "app/live/lan_address.h"
#include "app/live/listener.h"
#include "app/live/live_export.h"
#include "app/live/school_ca.h"
#include "app/live/tls_context.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace live {
namespace {

namespace fs = std::filesystem;

// The name is the local date, so a second start on the same day finds the same folder and goes on
// with the class stored there. The caller takes an empty result as failure and prints `error`.
std::string todaysClassFolder(std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return app::dataFolder(std::string("classes/") + date, _("the class"), error);
}

// The CA given, else the one made in the default place if it is there
// (so that the desktop's action serves https once the school made it); ""
// for none: plain http.
std::pair<std::string, std::string> schoolCaFiles(const LiveSetup& setup) {
  if (!setup.tlsCa.empty()) return {setup.tlsCa, setup.tlsCaKey};
  std::string noDataFolder;
  const fs::path folder = defaultSchoolCaFolder(noDataFolder);
  std::error_code unreadable;
  // Both files must be there: a certificate without its key counts as no CA, and so does a folder
  // that cannot be looked into.
  if (folder.empty() || !fs::exists(folder / "ca.pem", unreadable) || !fs::exists(folder / "ca.key", unreadable))
    return {};
  return {(folder / "ca.pem").string(), (folder / "ca.key").string()};
}

}  // namespace

int runLiveClass(const LiveSetup& setup, std::ostream& out, std::ostream& errors) {
  std::string error;
  std::string dataDir = setup.dataDir.empty() ? todaysClassFolder(error) : setup.dataDir;
  if (dataDir.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  std::error_code made;
  fs::create_directories(dataDir, made);
  std::error_code found;
  // canonical needs the path to exist and otherwise sets `found`, so a missing page folder is
  // caught below together with a data folder that could not be made.
  const std::string pageDir =
      fs::canonical(setup.pageDir.empty() ? std::string(EQUIDISTANT_PAGE_DIR) : setup.pageDir, found).string();
  if (made || found || !fs::is_directory(pageDir, found)) {
    const std::string unusable = made ? dataDir : setup.pageDir.empty() ? EQUIDISTANT_PAGE_DIR : setup.pageDir;
    const std::string why = (made ? made : found).message();
    errors << messages::fromProgram(
                  messages::filled(_("cannot use {0} ({1})"), {session::escapedForMessage(unusable), why}))
           << '\n';
    return 1;
  }
  // The addresses are read once: the certificate and the URL name the same.
  const std::vector<std::string> addresses = lanAddresses();
  const std::vector<std::string> hosts = hostNames();
  const auto [caCertificate, caKey] = schoolCaFiles(setup);
  std::unique_ptr<boost::asio::ssl::context> tls;
  // Without a CA `tls` stays null, which means plain http from here on. A CA that is there but
  // cannot be used stops the start instead of falling back to http.
  if (!caCertificate.empty()) {
    tls = classTlsContext(caCertificate, caKey, addresses, hosts, dataDir, error);
    if (!tls) {
      errors << messages::fromProgram(error) << '\n';
      return 1;
    }
  }
  try {
    // Each object is made after those it refers to, so on leaving the block the class goes before
    // the writer, and the writer before the store.
    ClassStore store(classStorePath(dataDir));
    // The same class again when it was started in this folder before.
    ClassSettings settings = store.settings({newClassCode(), newSecret(), true, "resume"});
    boost::asio::io_context io;
    std::vector<StoredSession> stored = store.sessions();
    StoreWriter writer(store);
    LiveClass live(io, writer, settings, std::move(stored), dataDir);
    ServerContext context{live, pageDir, dataDir, {}, {}, tls.get()};
    auto listener = std::make_shared<Listener>(io, context, static_cast<unsigned short>(setup.port));
    // The port is asked of the listener, as port 0 lets the system choose one. The origins and
    // URLs need the real number, so they are filled in between making the listener and starting
    // it.
    const std::string port = std::to_string(listener->port());
    std::vector<std::string> names = addresses;
    names.insert(names.end(), hosts.begin(), hosts.end());
    names.insert(names.end(), {"127.0.0.1", "localhost"});
    // Pupils may come over plain http too, so every name with each scheme served.
    for (const std::string& scheme : tls ? std::vector<std::string>{"http", "https"} : std::vector<std::string>{"http"})
      for (const std::string& host : names) context.origins.insert(scheme + "://" + host + ":" + port);
    context.teacherOrigin = "http://127.0.0.1:" + port;
    const std::string teacherUrl = context.teacherOrigin + "/teacher/" + settings.secret + "/";
    live.setPupilsUrl((tls ? "https://" : "http://") + addresses.front() + ':' + port + "/?class=" + settings.code);
    // The flush of std::endl matters: io.run() below blocks, and a program reading this through a
    // pipe would otherwise wait for the URLs.
    out << "pupils " << live.pupilsUrl() << '\n' << "teacher " << teacherUrl << std::endl;
    listener->start();
    if (setup.openBrowser) app::openOnDesktop(teacherUrl);
    io.run();
  } catch (const SqliteError& e) {
    errors << messages::fromProgram(session::escapedForMessage(e.what())) << '\n';
    return 1;
  } catch (const boost::system::system_error& e) {
    errors << messages::fromProgram(messages::filled(_("cannot serve the class on port {0} ({1})"),
                                                     {std::to_string(setup.port), e.code().message()}))
           << '\n';
    return 1;
  }
  return 0;
}

}  // namespace live

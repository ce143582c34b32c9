#pragma once
// The class as the teacher's view sees it, on the network's thread: each
// pupil (the sessions of one token) with a short key, its sessions replayed
// live (session_replay.h), the live screen as PNG, made only when asked and
// only once for each generation, with a wait for the next one, a wait for
// any change in the class, and the class picture of every probe point, drawn
// again at most once a second.
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/live/session_replay.h"

namespace live {

struct ScreenPng {
  std::string png;
  std::uint64_t generation = 0;
};

class ClassView {
 public:
  explicit ClassView(boost::asio::io_context& io) : io_(io) {}

  // A session the class holds: its replay starts the first time it is told.
  void admit(const std::string& session, const std::string& token, const std::string& pupil);
  // The session's feed, or null for one not admitted or not of `token`.
  LiveFeed* feed(const std::string& session, const std::string& token);

  // The "pupils" list of the teacher's pupils.json; `connected` tells
  // whether a session has a live link.
  std::string pupilsJson(const std::function<bool(const std::string& session)>& connected) const;
  // The pupil's live screen; with `after`, once its generation is past it,
  // or after a while as it is. Nothing for an unknown key.
  void screen(const std::string& key, std::optional<std::uint64_t> after,
              std::function<void(std::optional<ScreenPng>)> answer);
  // Grows whenever a pupil comes, or a pupil's screen or facts move on.
  std::uint64_t serial() const { return serial_; }
  // Calls `then` once the serial is past `after`, or after a while (what the
  // serial does not follow, a pupil's link, is then read anew).
  void afterChange(std::uint64_t after, std::function<void()> then);
  // Every probe point of the class on the lesson's figure, as PNG.
  std::string classPng();
  // Whether every session with a live link has ended with its close line.
  bool allClosed(const std::function<bool(const std::string& session)>& connected) const;

 private:
  struct Session {
    std::string id;
    std::string token;
    std::unique_ptr<SessionReplay> replay;
  };
  struct Waiter {
    std::uint64_t after;
    std::weak_ptr<boost::asio::steady_timer> timer;
  };
  struct Pupil {
    std::string key;
    std::string name;  // its latest session's
    std::vector<Session> sessions;
    ScreenPng png;
    bool pngMade = false;
    std::vector<Waiter> waiters;
  };

  std::uint64_t generationOf(const Pupil& pupil) const;
  ScreenPng pngOf(Pupil& pupil);
  // The replay of a session of pupil `index` moved on.
  void changed(std::size_t index);
  // Moves the serial on and ends the waits for it.
  void noteChange();

  boost::asio::io_context& io_;
  std::vector<std::unique_ptr<Pupil>> pupils_;  // by key, the order they first came
  std::map<std::string, std::size_t> byToken_;
  std::map<std::string, std::pair<std::size_t, std::size_t>> bySession_;  // pupil, session
  std::uint64_t serial_ = 0;
  std::vector<std::weak_ptr<boost::asio::steady_timer>> classWaiters_;
  std::string classPng_;
  std::optional<std::uint64_t> classPngSerial_;
  std::chrono::steady_clock::time_point classPngAt_;
};

}  // namespace live

#pragma once
// The lesson's events passed on to their observer, and those of the pass of
// the lesson's loop under way kept, so that the observer hears a pass the
// runtime repeats without running (runtime/pass_observer.h) as often as it
// would have run: a held button's probe point is placed and tested again on
// every pass.
#include <variant>
#include <vector>

#include "lesson/lesson_events.h"
#include "runtime/pass_observer.h"

namespace app {

class EchoedEvents final : public lesson::LessonEvents, public runtime::PassObserver {
 public:
  explicit EchoedEvents(lesson::LessonEvents& to) : to_(to) {}

  void verticesAt(lesson::Point a, lesson::Point b, lesson::Point c) override { pass(Vertices{a, b, c}); }
  void itemChosen(int item) override { pass(Item{item}); }
  void probePlaced(lesson::Point at) override { pass(Placed{at}); }
  void probeErased(lesson::Point at) override { pass(Erased{at}); }
  void distanceTested(runtime::Wide spread, bool beeped) override { pass(Tested{spread, beeped}); }

  void passBegins() override { pass_.clear(); }
  std::size_t heard() const override { return pass_.size(); }
  void hearAgain(std::size_t from, std::size_t to) override;

 private:
  struct Vertices {
    lesson::Point a, b, c;
  };
  struct Item {
    int item;
  };
  struct Placed {
    lesson::Point at;
  };
  struct Erased {
    lesson::Point at;
  };
  struct Tested {
    runtime::Wide spread;
    bool beeped;
  };
  using Event = std::variant<Vertices, Item, Placed, Erased, Tested>;
  void pass(const Event& event);
  void deliver(const Event& event);

  lesson::LessonEvents& to_;
  std::vector<Event> pass_;  // heard since the pass began
};

}  // namespace app

/*
 * Stores each incoming event before delivering it to the observer, so that a stretch of the
 * current pass can be delivered again by position.
 */
#include "app/run/echoed_events.h"

namespace app {

void EchoedEvents::pass(const Event& event) {
  pass_.push_back(event);
  deliver(event);
}

// Takes `from` up to but not including `to`; repeats bypass pass(), so the stored events do not
// grow.
void EchoedEvents::hearAgain(std::size_t from, std::size_t to) {
  for (std::size_t event = from; event < to; ++event) deliver(pass_[event]);
}

void EchoedEvents::deliver(const Event& event) {
  struct To {
    lesson::LessonEvents& to;
    void operator()(const Vertices& e) const { to.verticesAt(e.a, e.b, e.c); }
    void operator()(const Item& e) const { to.itemChosen(e.item); }
    void operator()(const Placed& e) const { to.probePlaced(e.at); }
    void operator()(const Erased& e) const { to.probeErased(e.at); }
    void operator()(const Tested& e) const { to.distanceTested(e.spread, e.beeped); }
  };
  std::visit(To{to_}, event);
}

}  // namespace app

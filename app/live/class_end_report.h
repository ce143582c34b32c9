#pragma once
// The class report written when the teacher ends the class: every stored
// session exported as its recording into DATA/reports/STAMP/sessions/, and
// the class report made of them there, as --class makes it. It runs on a
// thread of its own, so that the class is served meanwhile.
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace live {

class ClassEndReport {
 public:
  explicit ClassEndReport(std::string dataDir) : dataDir_(std::move(dataDir)) {}
  // Waits for the reports being written.
  ~ClassEndReport();

  // `done` is called on the writing thread with the report's folder name
  // under DATA/reports (YYYY-MM-DD-HHMMSS), or "" when it was not written.
  void write(std::function<void(std::string stamp)> done);

 private:
  const std::string dataDir_;
  std::vector<std::thread> writers_;
};

}  // namespace live

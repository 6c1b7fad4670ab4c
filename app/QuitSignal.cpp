/*
 * Keeps the number of the first quit signal in a flag that the handler sets and the query methods
 * read; zero means none has come.
 */
#include "app/QuitSignal.h"

#include <csignal>
#include <initializer_list>

namespace rb {
namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void OnQuitSignal(int number) {
  if (raised == 0) raised = number;
}

}  // namespace

void QuitSignal::Install() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
    return true;
  }();
  (void)installed;
}

bool QuitSignal::Raised() { return raised != 0; }

int QuitSignal::Number() { return raised; }

// Meaningful once Raised() is true: SIGINT, number 2, gives 130.
int QuitSignal::ExitCode() { return 128 + raised; }

}  // namespace rb

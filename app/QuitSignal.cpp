#include "app/QuitSignal.h"

#include <csignal>

namespace rb {
namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void OnQuitSignal(int) { raised = 1; }

}  // namespace

void QuitSignal::Install() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return true;
  }();
  (void)installed;
}

bool QuitSignal::Raised() { return raised != 0; }

}  // namespace rb

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

#include "engine/render/UiDrawList.h"
#include "engine/store/PrefsStore.h"

#include "app/StoreNote.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

std::string NoteAfter(StoreNote& note, double seconds) {
  note.OnFrameBegin(seconds);
  UiDrawList frame;
  note.AppendUi(frame);
  std::string texts;
  frame.ForEach([](const UiQuad&) {}, [&](const UiText& t) { texts += t.text; });
  return texts;
}

// Checks one note's text; an empty string when it matches.
std::string Expect(const char* when, const std::string& shown, const std::string& wanted) {
  return shown == wanted ? "" : std::string(when) + ": shows \"" + shown + "\"; ";
}

TEST(StoreNoteTest, SaysWhenProgressIsNotSavedForAsLongAsThatIsTrue) {
  test::TempDir dir;
  // The disk is filled in a child process: a file size limit of 0 fails every write as a full
  // disk does.
  test::RunInChild([&]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    std::string failures;

    auto store = PrefsStore::Open(dir.path());
    StoreNote note(*store);
    failures += Expect("a store that saves", NoteAfter(note, 1.0), "");
    store->SetInt("Coins", 600);
    setrlimit(RLIMIT_FSIZE, &full);
    store->Save();
    failures += Expect("a failed save", NoteAfter(note, 0.1), StoreNote::kFailingText);
    failures += Expect("a minute later", NoteAfter(note, 60.0), StoreNote::kFailingText);
    setrlimit(RLIMIT_FSIZE, &limit);
    store->Save();
    failures += Expect("saved again", NoteAfter(note, 0.1), "");

    // Opened on a full disk, the store can only be read.
    store.reset();
    setrlimit(RLIMIT_FSIZE, &full);
    auto readOnly = PrefsStore::Open(dir.path());
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!readOnly->readOnly()) return failures + "the store on a full disk is not read-only";
    StoreNote readOnlyNote(*readOnly);
    failures += Expect("read-only, at first", NoteAfter(readOnlyNote, 1.0), StoreNote::kText);
    failures += Expect("read-only, later", NoteAfter(readOnlyNote, StoreNote::kSeconds), "");
    return failures;
  });
}

}  // namespace
}  // namespace rb

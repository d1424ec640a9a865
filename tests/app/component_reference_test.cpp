// docs/components.md is what `stadium --describe-components` writes, and names every type of the
// type table.
#include <gtest/gtest.h>

#include "engine/core/type_table.h"
#include "support/game_fixture.h"
#include "support/program_run.h"

using namespace testing_support;

namespace {

// Compares the committed component reference with the program's output and with the registered
// types; both tests fail with this advice on how to write the file again.
constexpr const char* kRegenerate =
    "docs/components.md is not what the program writes; write it again with\n"
    "    build/app/stadium --describe-components > docs/components.md";

// The docs folder lies beside the assets folder in the source tree.
fs::path Committed() {
  return fs::path(STADIUM_SOURCE_ASSETS_DIR).parent_path() / "docs" / "components.md";
}

TEST(ComponentReference, TheCommittedFileIsWhatTheProgramWrites) {
  const ProgramRun run = Stadium("--describe-components");
  ASSERT_EQ(run.status, 0);
  const std::string committed = ReadFile(Committed());
  // Returning here avoids a comparison that would print both texts whole on failure.
  if (committed == run.out)
    return;
  // The first line that differs, to say where.
  size_t at = 0;
  // Stops at the shorter text's end when one is the beginning of the other.
  while (at < committed.size() && at < run.out.size() && committed[at] == run.out[at])
    ++at;
  const size_t line =
      static_cast<size_t>(std::count(committed.begin(), committed.begin() + at, '\n')) + 1;
  ADD_FAILURE() << kRegenerate << "\n(they differ from line " << line << ")";
}

TEST(ComponentReference, NamesEveryRegisteredType) {
  const std::string committed = ReadFile(Committed());
  for (const std::string& name : engine::TypeTable::Instance().Names()) {
    // The whole heading line is matched, so a longer name or a mention in the text does not count.
    EXPECT_NE(committed.find("\n## `" + name + "`\n"), std::string::npos)
        << name << " is registered but not described.\n"
        << kRegenerate;
  }
}

}  // namespace

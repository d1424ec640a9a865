// The page's arguments, read without the command-line library, read as the command line does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/run_options.h"

namespace {

struct Parsed {
  std::optional<int> status;
  std::string said;  // standard error
  RunOptions options;
};

template <class Parse>
Parsed ParseWith(Parse parse, const std::string& arguments) {
  std::vector<std::string> words{"stadium"};
  std::istringstream in(arguments);
  for (std::string word; in >> word;)
    words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  Parsed out;
  ::testing::internal::CaptureStderr();
  out.status = parse(static_cast<int>(argv.size()), argv.data(), out.options);
  out.said = ::testing::internal::GetCapturedStderr();
  return out;
}

// Every argument list the page's address can make, and values it may carry that are refused,
// gives what the command line gives: the same options, or the same status and the same words.
TEST(PageArguments, ReadAsTheCommandLineReadsThem) {
  const std::string cases[] = {
      "--data-dir /stadium-data",
      "--data-dir /stadium-data --autoplay",
      "--data-dir /stadium-data --autoplay=fail --stages 2",
      "--data-dir /stadium-data --autoplay=clear",
      "--data-dir /stadium-data --stage 3 --stages 2 --seed 7 --trace - --fixed-frames "
      "--development",
      "--data-dir=/stadium-data --stage=4",
      "--data-dir /stadium-data --stage 0",
      "--data-dir /stadium-data --stage abc",
      "--data-dir /stadium-data --stage 0x10",
      "--data-dir /stadium-data --stages 0",
      "--data-dir /stadium-data --seed -1",
      "--data-dir /stadium-data --seed 18446744073709551616",
      "--data-dir /stadium-data --autoplay=",
  };
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments);
    const Parsed page = ParseWith(ParsePageArguments, arguments);
    const Parsed line = ParseWith(ParseCommandLine, arguments);
    EXPECT_EQ(page.status, line.status);
    EXPECT_EQ(page.said, line.said);
    if (page.status || line.status)
      continue;
    const RunOptions &a = page.options, &b = line.options;
    EXPECT_EQ(a.dataDir, b.dataDir);
    EXPECT_EQ(a.autoplay, b.autoplay);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.stageGiven, b.stageGiven);
    EXPECT_EQ(a.stages, b.stages);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.seedGiven, b.seedGiven);
    EXPECT_EQ(a.tracePath, b.tracePath);
    EXPECT_EQ(a.fixedFrames, b.fixedFrames);
    EXPECT_EQ(a.development, b.development);
  }
}

// What the page never makes is refused with a status of 2 and a line naming it, as a bad option
// of the command line is.
TEST(PageArguments, RefuseWhatThePageNeverMakes) {
  const std::string cases[] = {"--headless",           "--input x.jsonl", "--stage", "--trace",
                               "--autoplay=sometimes", "--development=1", "stage"};
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments);
    const Parsed page = ParseWith(ParsePageArguments, arguments);
    EXPECT_EQ(page.status, 2);
    const std::string name = arguments.substr(0, arguments.find_first_of(" ="));
    EXPECT_NE(page.said.find("stadium: " + name), std::string::npos) << page.said;
  }
}

}  // namespace

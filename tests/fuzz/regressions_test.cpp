// The fuzzers' findings, once mended, stay mended: every file in fuzz/regressions/<target>/ runs through that
// target's own entry point (fuzz/<target>.cpp, built here under another name), which stops the program on anything
// the fuzzer would count as a finding. A new finding goes into its target's folder as libFuzzer wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
int fuzz_command_entry(const uint8_t* data, size_t size);
int fuzz_content_entry(const uint8_t* data, size_t size);
int fuzz_controls_entry(const uint8_t* data, size_t size);
int fuzz_replay_entry(const uint8_t* data, size_t size);
int fuzz_store_entry(const uint8_t* data, size_t size);
}

namespace bs::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = BS_FUZZ_REGRESSIONS;

struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

const Target kTargets[] = {{"command", fuzz_command_entry},
                           {"content", fuzz_content_entry},
                           {"controls", fuzz_controls_entry},
                           {"replay", fuzz_replay_entry},
                           {"store", fuzz_store_entry}};

TEST(FuzzRegressions, EveryFolderIsATargetsAndHoldsOnlyFiles) {
  ASSERT_TRUE(fs::is_directory(kRegressions));
  for (const fs::directory_entry& folder : fs::directory_iterator(kRegressions)) {
    std::string name = folder.path().filename().string();
    EXPECT_TRUE(std::any_of(std::begin(kTargets), std::end(kTargets), [&](const Target& t) { return name == t.name; }))
        << folder.path() << " names no fuzz target, so nothing would read it";
    ASSERT_TRUE(folder.is_directory()) << folder.path();
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
      EXPECT_TRUE(file.is_regular_file()) << file.path() << " is not a file the test runs";
    }
  }
}

// The targets with findings kept: those with a folder.
std::vector<Target> kept() {
  std::vector<Target> out;
  for (const Target& t : kTargets)
    if (fs::is_directory(kRegressions / t.name)) out.push_back(t);
  return out;
}

class EachTarget : public ::testing::TestWithParam<Target> {};

TEST_P(EachTarget, RunsEveryFileOfItsFolderWithoutAFinding) {
  const Target& t = GetParam();
  fs::path folder = kRegressions / t.name;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(in.good() || in.eof()) << "cannot read it";
    EXPECT_EQ(t.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  EXPECT_FALSE(files.empty()) << "an empty folder: remove it";
}

INSTANTIATE_TEST_SUITE_P(Kept, EachTarget, ::testing::ValuesIn(kept()),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bs::test

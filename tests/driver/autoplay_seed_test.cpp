// `beamstrike --autoplay --seed N --report FILE`: the seed picks the bots' aim errors, so the human and casual
// paces play the thirty missions otherwise with another seed, and the same seed plays them the same again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/content/document.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

const std::string kBinary = BS_BINARY_DIR "/beamstrike";

class AutoplaySeed : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs_seed_XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir); }
  // Each mission's row of the report, without the stars (they follow the thresholds, not the play).
  std::string report(int seed) {
    std::string file = dir + "/report" + std::to_string(seed) + ".json";
    std::string command = kBinary + " --headless --autoplay --store :memory: --carry-on --bot " + GetParam() +
                          " --seed " + std::to_string(seed) + " --report " + file + " > /dev/null";
    // 0 when every mission was won, 1 when one was lost for good (the casual pace loses a few): a whole report.
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << command;
    std::ifstream in(file);
    content::Document doc = content::parseDocument(file, {std::istreambuf_iterator<char>(in), {}});
    EXPECT_EQ(doc.root["missions"].size(), 30u);
    for (content::Json& row : doc.root["missions"]) row.erase("stars");
    return doc.root["missions"].dump();
  }
  std::string dir;
};

TEST_P(AutoplaySeed, AnotherSeedPlaysTheMissionsOtherwiseAndTheSameSeedAlike) {
  std::string first = report(1);
  EXPECT_NE(report(2), first) << "the seed changed nothing the bot did";
  EXPECT_EQ(report(1), first) << "the same seed played otherwise";
}

INSTANTIATE_TEST_SUITE_P(Paces, AutoplaySeed, ::testing::Values("human", "casual"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace bs::test

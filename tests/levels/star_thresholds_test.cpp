// The missions' star thresholds are the ones the bots' play of today's missions gives (tools/star_thresholds.py):
// a mission changed without them would ask a human-paced player for more than the pace reaches, or for nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bs::test {
namespace {

TEST(StarThresholdsFile, IsWhatTheBotsPlayOfTheMissionsGives) {
  std::string command = "python3 " BS_CONTENT_DIR "/../tools/star_thresholds.py --check --program " BS_BINARY_DIR
                        "/beamstrike";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/star_thresholds.py after changing the missions";
}

}  // namespace
}  // namespace bs::test

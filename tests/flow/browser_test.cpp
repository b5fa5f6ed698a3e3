// Web pages: only http and https addresses are opened; the desktop opener gets the address as one argument of its
// own, with no shell in between, and the game does not wait for it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/desktop/system_browser.h"
#include "platform/browser/browser.h"
#include "platform/log/log.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAreWebPages) {
  const std::pair<const char*, bool> cases[] = {
      {"https://studio.test/page?a=1&b=2#top", true},
      {"http://studio.test", true},
      {"HTTPS://Studio.Test/", true},
      {"https://", false},
      {"https:///path", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://studio.test/file", false},
      {"market://details?id=x", false},
      {"httpx://studio.test", false},
      {" https://studio.test", false},
      {"https://studio.test/a b", false},
      {"https://studio.test/\nsecond line", false},
      {"-https://studio.test", false},
      {"", false},
  };
  for (const auto& [address, web] : cases) EXPECT_EQ(isWebAddress(address), web) << address;
}

// Overrides only the launch step, so open() still runs its own address check and the list shows
// what got through it.
class Recorder final : public Browser {
 public:
  std::vector<std::string> launched;

 protected:
  bool launch(const std::string& address) override {
    launched.push_back(address);
    return true;
  }
};

TEST(Browser, ARefusedAddressNeverReachesTheOpenerAndIsLoggedOnOneLine) {
  bs::log().clear();
  Recorder r;
  EXPECT_FALSE(r.open("javascript:x\nforged line"));
  EXPECT_TRUE(r.open("https://studio.test"));
  EXPECT_EQ(r.launched, std::vector<std::string>{"https://studio.test"});
  // The whole log is compared, so the accepted address must add no line here. The line break
  // inside the refused one has to appear as \x0a, or a page address could write log lines of its
  // own.
  EXPECT_EQ(bs::log().lines(),
            std::vector<std::string>{"browser: refused \"javascript:x\\x0aforged line\": only http and https pages open"});
}

TEST(Browser, HeadlessTheAddressIsOnlyLogged) {
  bs::log().clear();
  setBrowser(nullptr);
  EXPECT_TRUE(browser().open("https://studio.test/social"));
  EXPECT_EQ(bs::log().lines(), std::vector<std::string>{"browser: open https://studio.test/social"});
}

class SystemBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs_browser_XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the writable buffer that data() gives.
    dir = mkdtemp(pattern.data());
    opener = dir + "/opener";
    // A stand-in for xdg-open: writes its arguments, one per line, and where its standard input and output go;
    // then takes its time, as a browser starting up would.
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "cd '" << dir << "'\n"
                          << "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1)\n"
                          << "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; echo \"$in\"; echo \"$out\"; } > args.tmp\n"
                          << "mv args.tmp args\n"
                          << "sleep 1\n"
                          << "touch finished 2>/dev/null\n";
    // A file written through ofstream has no execute permission, and without it the opener could
    // not be started.
    chmod(opener.c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The stand-in's record, once it has written it (it runs on its own, so this waits up to ten seconds).
  std::vector<std::string> record() {
    // The script writes args.tmp and then renames it, so once "args" exists it is complete. If it
    // never appears, the result is an empty list, which fails the size check before any element is
    // read.
    for (int i = 0; i < 1000 && !fs::exists(dir + "/args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir + "/args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string dir, opener;
};

TEST_F(SystemBrowserTest, TheAddressIsOneArgumentAndNoShellReadsIt) {
  // A blank would get the address refused, so ${IFS} stands in for it: a shell would expand it to
  // a separator and run the touch commands.
  const std::string address = "https://studio.test/a?b=1&c=$(touch${IFS}pwned);touch${IFS}pwned2|x`touch${IFS}pwned3`'\"";
  SystemBrowser b(opener);
  ASSERT_TRUE(b.open(address));
  // The script creates "finished" only after its one-second sleep, so an open() that waited for it
  // would find the file here.
  EXPECT_FALSE(fs::exists(dir + "/finished")) << "open returned without waiting for the opener";
  std::vector<std::string> r = record();
  // Argument count, the address, standard input and standard output. A second argument would add a
  // line.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "1");
  EXPECT_EQ(r[1], address);
  EXPECT_EQ(r[2], "/dev/null") << "the opener does not read the game's commands";
  EXPECT_EQ(r[3], "/dev/null") << "nor write into its answers";
  for (const char* f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(dir + "/" + f)) << f;
}

TEST_F(SystemBrowserTest, AnOpenerThatCannotStartIsToldToThePlayer) {
  bs::log().clear();
  SystemBrowser b(dir + "/no-such-opener");
  EXPECT_FALSE(b.open("https://studio.test/social"));
  EXPECT_EQ(b.problems(), 1);
  EXPECT_EQ(b.lastProblem(), "No program on this device could open it.");
  // The system's own reason is in the log by the time open() returns, while the player gets the
  // plainer sentence.
  EXPECT_TRUE(bs::log().contains("browser: cannot start " + dir + "/no-such-opener: No such file or directory"))
      << testing::PrintToString(bs::log().lines());
  SystemBrowser working(opener);
  EXPECT_TRUE(working.open("https://studio.test/social"));
  EXPECT_EQ(working.problems(), 0) << "an opener that starts is no problem";
  // Waits for the script to write its record, so that TearDown does not remove the directory under
  // it. Its later touch may fail, silently.
  record();
}

TEST(Browser, ARefusedAddressIsAProblemToTellAndAnOpenedOneIsNot) {
  // launch() succeeds here, so the one problem counted below comes from the address check alone.
  Recorder r;
  EXPECT_TRUE(r.open("https://studio.test"));
  EXPECT_EQ(r.problems(), 0);
  EXPECT_FALSE(r.open("file:///etc/passwd"));
  EXPECT_EQ(r.problems(), 1);
  EXPECT_EQ(r.lastProblem(), "This page's address is not a web page.");
}

}  // namespace
}  // namespace bs::test

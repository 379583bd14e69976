// A named pipe where the profile file should be: the start must neither wait on it for ever nor replace
// it. The profile is used on a thread of its own here only so that a reader stuck on the pipe can be
// let go and the test ends.
#include "Platform/Window/Profile.h"

#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

TEST(ProfileConcurrency, ANamedPipeInTheFilesPlaceIsNeitherWaitedOnNorReplaced)
{
    std::string folder = "/tmp/orb-profile-pipe-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/Profile.ini";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    Platform::Profile profile(path);
    const uint8_t value[] = {1, 2};
    std::future<std::pair<bool, bool>> used =
        std::async(std::launch::async,
                   [&] {
                       return std::make_pair(profile.ReadBinary("S", "WP").has_value(),
                                             profile.WriteBinary("S", "WP", value));
                   });
    const bool returned =
        used.wait_for(std::chrono::milliseconds(OrbTest::kStepWaitMilliseconds)) == std::future_status::ready;
    // A reader waiting for a writer of the pipe gets one that goes at once, and reads its end.
    EXPECT_TRUE(OrbTest::WaitedUntil(
        [&]
        {
            if (const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                ::close(writer);
            return used.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        },
        "the profile's reader to let go of the pipe"));
    const auto [read, written] = used.get();
    EXPECT_TRUE(returned) << "the profile waited on the pipe";
    EXPECT_FALSE(read);
    EXPECT_FALSE(written);
    struct stat status
    {
    };
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    std::filesystem::remove_all(folder);
}

} // namespace

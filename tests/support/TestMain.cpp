#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Tests run in the game's fixed zone, as the app sets it at launch.
int main(int argc, char** argv) {
    setenv("TZ", "EST5", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

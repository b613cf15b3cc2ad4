// The main of every test program: a headless environment by default, then GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Set here rather than by CTest, so a test program run by hand behaves the same; a value
    // already in the environment wins.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VEK_SOURCE_DIR", VEK_SOURCE_DIR, 0);
    setenv("VEK_BINARY_DIR", VEK_BINARY_DIR, 0);
    setenv("VEK_EMULATOR", VEK_EMULATOR, 0);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

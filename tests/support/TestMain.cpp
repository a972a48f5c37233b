// GoogleTest entry point shared by every suite: console logging quiet unless asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("ZP_TEST_LOG")) engine::Log::SetConsoleEnabled(false);
  return RUN_ALL_TESTS();
}

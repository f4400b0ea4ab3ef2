// Test entry point: every test starts from a known random seed and a quiet console;
// tests that care about log lines install a LogCapture.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {
class QuietAndSeeded : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { korvel::Random::Seed(12345); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    korvel::Log::SetConsoleEnabled(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuietAndSeeded);
    return RUN_ALL_TESTS();
}

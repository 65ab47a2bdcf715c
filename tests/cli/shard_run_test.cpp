// Runs split over several processes: the shards together leave exactly the
// outputs of one run, names and bytes, and no output is written twice.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/run_outputs.h"
#include "tests/support/shard_batch.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::runPixalto;

class ShardRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        batch_ = new test::TempDir;
        test::writeShardBatch(batch_->path() / "in", 40, 4);
    }
    static void TearDownTestSuite() { delete batch_; }
    static std::string input() { return (batch_->path() / "in").string(); }

    // Runs into a fresh folder; returns what the run left there.
    std::map<std::string, std::string> runInto(const std::string& name, std::vector<std::string> options) {
        const fs::path out = dir / name;
        fs::create_directories(out);
        std::vector<std::string> args = {"-i", input(), "-o", out.string(), "-c", "png", "-q"};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult r = runPixalto(args);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.out << r.err;
        return test::filesBelow(out);
    }

    static test::TempDir* batch_;
    test::TempDir dir;
};

test::TempDir* ShardRun::batch_ = nullptr;

TEST_F(ShardRun, ShardsTogetherLeaveTheOutputsOfOneRun) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        // The run the shards are held against: a plain one, or for random
        // numbers (a plain run draws new ones) one process taking every file.
        bool againstPlainRun;
    };
    const std::vector<Case> cases = {
        {"subfolders kept", {}, true},
        {"colliding names", {"--no-subfolders"}, true},
        {"counters", {"--no-subfolders", "--filename-mask=%n%_%filename%"}, true},
        {"counters in a watermark", {"--wm-text=%n%", "--wm-font-size=6"}, true},
        {"random numbers", {"--no-subfolders", "--filename-mask=%rnd%"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reference = c.options;
        if (!c.againstPlainRun) reference.push_back("--shard=0/1");
        const auto expected = runInto(std::string(c.what) + "/one", reference);
        ASSERT_GE(expected.size(), 30u) << c.what;
        std::map<std::string, std::string> together;
        for (int k = 0; k < 3; ++k) {
            std::vector<std::string> options = c.options;
            options.push_back("--shard=" + std::to_string(k) + "/3");
            const auto shard = runInto(std::string(c.what) + "/shard" + std::to_string(k), options);
            EXPECT_FALSE(shard.empty()) << c.what << " shard " << k;
            for (const auto& [name, bytes] : shard)
                EXPECT_TRUE(together.emplace(name, bytes).second) << c.what << ": two shards wrote " << name;
        }
        EXPECT_EQ(together, expected) << c.what;
    }
}

TEST_F(ShardRun, AShardFromTheEnvironmentOfAnArrayTask) {
    const auto expected = runInto("three", {"--shard=2/3"});
    ASSERT_FALSE(expected.empty());
    const std::map<std::string, std::map<std::string, std::string>> engines = {
        {"Slurm", {{"SLURM_ARRAY_TASK_ID", "7"}, {"SLURM_ARRAY_TASK_MIN", "5"}, {"SLURM_ARRAY_TASK_COUNT", "3"}}},
        {"AWS Batch", {{"AWS_BATCH_JOB_ARRAY_INDEX", "2"}, {"AWS_BATCH_JOB_ARRAY_SIZE", "3"}}},
    };
    for (const auto& [engine, env] : engines) {
        const fs::path out = dir / engine;
        fs::create_directories(out);
        test::RunOptions opts;
        opts.env = env;
        const RunResult r = runPixalto({"-i", input(), "-o", out.string(), "-c", "png", "-q", "--shard=env"}, opts);
        EXPECT_EQ(r.exitCode, 0) << engine << ": " << r.out << r.err;
        EXPECT_EQ(test::filesBelow(out), expected) << engine;
    }
}

}  // namespace
}  // namespace pixalto

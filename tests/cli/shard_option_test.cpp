// The value of --shard, written out or read from an array job's environment.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/shard_option.h"

namespace pixalto {
namespace {

struct Case {
    std::string value;
    std::map<std::string, std::string> env;
    std::optional<std::pair<int, int>> shard;  // index and count; nullopt: refused
    std::string whyHolds = {};                // a part of the reason of a refusal
};

TEST(ShardOption, ValuesAndEnvironments) {
    const std::vector<Case> cases = {
        {"0/4", {}, std::pair{0, 4}},
        {"3/4", {}, std::pair{3, 4}},
        {"0/1", {}, std::pair{0, 1}},
        {"4/4", {}, std::nullopt, "from 0 to N-1"},
        {"0/0", {}, std::nullopt, "at least 1"},
        {"-1/4", {}, std::nullopt, "K/N"},
        {"1", {}, std::nullopt, "K/N"},
        {"a/b", {}, std::nullopt, "K/N"},
        {"1/4x", {}, std::nullopt, "K/N"},
        {"env", {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::pair{3, 4}},
        {"env", {{"SLURM_ARRAY_TASK_ID", "11"}, {"SLURM_ARRAY_TASK_MIN", "10"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         std::pair{1, 4}},
        {"env", {{"SLURM_ARRAY_TASK_ID", "4"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::nullopt, "SLURM_ARRAY_TASK_ID=4"},
        {"env/8", {{"SLURM_ARRAY_TASK_ID", "5"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::pair{5, 8}},
        // A task run again alone keeps its shard when N is given.
        {"env/64", {{"SLURM_ARRAY_TASK_ID", "17"}, {"SLURM_ARRAY_TASK_MIN", "17"}, {"SLURM_ARRAY_TASK_COUNT", "1"}},
         std::pair{17, 64}},
        {"env/4", {{"SLURM_ARRAY_TASK_ID", "11"}, {"SLURM_ARRAY_TASK_MIN", "10"}}, std::nullopt, "from 0 to N-1"},
        {"env/3", {{"JOB_COMPLETION_INDEX", "2"}}, std::pair{2, 3}},
        {"env", {{"JOB_COMPLETION_INDEX", "2"}}, std::nullopt, "env/N"},
        {"env", {{"AWS_BATCH_JOB_ARRAY_INDEX", "0"}, {"AWS_BATCH_JOB_ARRAY_SIZE", "2"}}, std::pair{0, 2}},
        {"env", {}, std::nullopt, "no array task index"},
        {"env/x", {{"JOB_COMPLETION_INDEX", "2"}}, std::nullopt, "K/N"},
    };
    for (const Case& c : cases) {
        const EnvironmentLookup lookup = [&c](const std::string& name) -> std::optional<std::string> {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        std::string why;
        const std::optional<ShardSelection> shard = parseShard(c.value, lookup, why);
        const std::string what = c.value + " with " + std::to_string(c.env.size()) + " variable(s)";
        ASSERT_EQ(shard.has_value(), c.shard.has_value()) << what << ": " << why;
        if (shard) {
            EXPECT_EQ(shard->index, c.shard->first) << what;
            EXPECT_EQ(shard->count, c.shard->second) << what;
        } else {
            EXPECT_NE(why.find(c.whyHolds), std::string::npos) << what << ": " << why;
        }
    }
}

}  // namespace
}  // namespace pixalto

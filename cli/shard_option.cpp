#include "cli/shard_option.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace pixalto {
namespace {

// The array jobs whose tasks learn their index from the environment. A count
// variable that is empty means the count comes from "env/N"; a first-index
// variable makes the index count from the array's first task.
struct ArrayEngine {
    const char* name;
    const char* index;
    const char* count;
    const char* first;
};
constexpr std::array<ArrayEngine, 3> kArrayEngines = {{
    {"Slurm", "SLURM_ARRAY_TASK_ID", "SLURM_ARRAY_TASK_COUNT", "SLURM_ARRAY_TASK_MIN"},
    {"Kubernetes", "JOB_COMPLETION_INDEX", "", ""},
    {"AWS Batch", "AWS_BATCH_JOB_ARRAY_INDEX", "AWS_BATCH_JOB_ARRAY_SIZE", ""},
}};

// A whole number that is all digits (and fits), else nullopt.
std::optional<int32_t> wholeNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < 0) return std::nullopt;
    return value;
}

std::optional<ShardSelection> checked(std::optional<int32_t> index, std::optional<int32_t> count, std::string& why) {
    if (!index || !count) {
        why = "the shard is written K/N, env or env/N, with whole numbers K and N";
        return std::nullopt;
    }
    if (*count < 1 || *index >= *count) {
        why = "shard " + std::to_string(*index) + " of " + std::to_string(*count) +
              ": N must be at least 1 and K lie from 0 to N-1";
        return std::nullopt;
    }
    return ShardSelection{*index, *count};
}

std::optional<ShardSelection> fromEnvironment(const std::optional<int32_t>& givenCount,
                                              const EnvironmentLookup& environment, std::string& why) {
    for (const ArrayEngine& engine : kArrayEngines) {
        const std::optional<std::string> index = environment(engine.index);
        if (!index) continue;
        std::optional<int32_t> count = givenCount;
        if (!count && *engine.count) {
            const std::optional<std::string> text = environment(engine.count);
            if (text) count = wholeNumber(*text);
        }
        std::optional<int32_t> k = wholeNumber(*index);
        // Without N the array is taken whole: its first task is shard 0.
        // With N the index is the shard's own, so that a rerun of some
        // tasks alone (Slurm --array=5,17) keeps their shards.
        if (k && *engine.first && !givenCount) {
            const std::optional<int32_t> first = wholeNumber(environment(engine.first).value_or("0"));
            k = first && *first <= *k ? std::optional<int32_t>(*k - *first) : std::nullopt;
        }
        if (!count) {
            why = std::string(engine.name) + " gives no task count here: write --shard=env/N";
            return std::nullopt;
        }
        const std::optional<ShardSelection> shard = checked(k, count, why);
        if (!shard) why = std::string(engine.name) + " (" + engine.index + "=" + *index + "): " + why;
        return shard;
    }
    why = "no array task index in the environment (SLURM_ARRAY_TASK_ID, JOB_COMPLETION_INDEX, "
          "AWS_BATCH_JOB_ARRAY_INDEX)";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<ShardSelection> parseShard(const std::string& value, const EnvironmentLookup& environment,
                                         std::string& why) {
    const size_t slash = value.find('/');
    const std::string head = value.substr(0, slash);
    const std::optional<int32_t> count =
        slash == std::string::npos ? std::nullopt : wholeNumber(value.substr(slash + 1));
    if (head == "env") {
        if (slash != std::string::npos && !count) return checked(std::nullopt, std::nullopt, why);
        return fromEnvironment(count, environment, why);
    }
    return checked(wholeNumber(head), count, why);
}

}  // namespace pixalto

#pragma once
// The value of --shard: "K/N" (shard K of N, K counted from 0), "env/N" for
// the index that an array job's scheduler puts in the environment of each
// task, or "env" for the index counted from the array's first task and the
// array's size (a whole array only).
#include <functional>
#include <optional>
#include <string>

#include "engine/run/file_selection.h"

namespace pixalto {

// Looks up an environment variable: its value, or nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
// The process environment.
std::optional<std::string> processEnvironment(const std::string& name);

// The shard the value names; nullopt with `why` set when it names none.
std::optional<ShardSelection> parseShard(const std::string& value, const EnvironmentLookup& environment,
                                         std::string& why);

}  // namespace pixalto

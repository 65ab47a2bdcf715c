#pragma once
// The built-in table of the kinds of picture file the converter knows. The
// output formats describe themselves in engine/formats.
#include <string>
#include <string_view>
#include <vector>

namespace pixalto {

struct InputKind {
    const char* extension;
    const char* group;
    const char* description;
};

// The 80 input kinds in table order.
const std::vector<InputKind>& inputKinds();

const std::vector<std::string>& inputExtensions();

const InputKind* findInputKind(std::string_view extension);

// Every input-table extension whose group is an enabled input kind.
std::vector<std::string> acceptedInputExtensions();

}  // namespace pixalto

#pragma once
// The manifest of a run's outputs: manifest-sha256.txt in the output folder,
// one line per output with its SHA-256, two blanks and its path below the
// folder, as `sha256sum -c` reads it from that folder (a BagIt manifest).
#include <map>
#include <mutex>
#include <string>

namespace pixalto {

inline constexpr const char* kManifestName = "manifest-sha256.txt";

class OutputManifest {
public:
    explicit OutputManifest(std::string outputFolder);
    // Notes an output in place (below the output folder); thread-safe.
    void add(const std::string& outputPath);
    // Writes the manifest (through a temporary file): the lines of an older
    // manifest whose files are still there and were not written again, and
    // this run's outputs, sorted by path. "" or why it could not be written.
    std::string write() const;
    std::string path() const { return folder_ + kManifestName; }

private:
    std::string folder_;  // ends with "/"
    mutable std::mutex lock_;
    std::map<std::string, std::string> sums_;  // relative path -> checksum
};

}  // namespace pixalto

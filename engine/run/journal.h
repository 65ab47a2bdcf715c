#pragma once
// The journal of a run: one JSON Lines record per input as it ends, appended
// with one write each, so that a process killed at any moment leaves every
// record it finished whole. Given again, the journal lets a run skip what it
// converted before.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/run/file_selection.h"
#include "engine/run/pipeline.h"

namespace pixalto {

enum class JournalStatus { Converted, Failed, Skipped };

// One record: the input as it was, how it ended, the output as written.
struct JournalRecord {
    std::string input;
    int32_t page = 0;      // of a multi-page input, from 1; 0 for an input of one picture
    int64_t size = -1;     // bytes
    int64_t mtimeNs = -1;  // modification time, nanoseconds since 1970
    std::string output;
    JournalStatus status = JournalStatus::Failed;
    std::string reason;
    std::string sha256;    // of the output, hex; "" when none was written
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int64_t millis = 0;
    // The migration, as an archive records it: what the source was, what
    // the output is, how its check ended and which program made it.
    std::string sourcePronom;  // "fmt/90" for a PCX file of version 5
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t sourceDepth = 0;
    int32_t sourcePalette = 0;  // colours in the source's table; 0 without one
    std::string outputPronom;   // "" where the output format has none noted
    int32_t palette = 0;        // colours in the output's table; 0 without one
    std::string verification;   // "identical", "measured", "failed", or "" when not verified
    double psnr = 0;            // dB of a measured (lossy) output; 0 otherwise
    std::string program;        // "Pixalto 2.9"
};

// The PRONOM identifier of a PCX file of the header's version byte, "" for
// an unknown version.
std::string pcxPronomId(uint8_t version);

// The record as one JSON line, "\n" included, and back. Parsing takes the
// records this program writes; false for anything else (a torn last line).
std::string journalLine(const JournalRecord& record);
bool parseJournalLine(const std::string& line, JournalRecord& record);

// The size and modification time of the file; false when it cannot be read.
bool fileStamp(const std::string& path, int64_t& size, int64_t& mtimeNs);
// The SHA-256 of the file's bytes as 64 hex digits, "" when it cannot be read.
std::string fileSha256(const std::string& path);

// The journal a run appends to (thread-safe).
class RunJournal {
public:
    // Opens (creates) the file for appending; error() tells why not.
    explicit RunJournal(const std::string& path);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    // Appends the record with one write; false when the write failed.
    bool append(const JournalRecord& record);
    // The record of a file that ended with the outcome (the output's
    // checksum read from the file in place); a page of a multi-page input
    // gives its page (from 0).
    static JournalRecord recordOf(const SourceFile& file, const ConvertOutcome& outcome);

private:
    int fd_ = -1;
    std::string error_;
    std::mutex lock_;
};

// Every record of the journal file in order (an absent file gives none);
// unreadLines, when given, counts the lines that are no whole record.
std::vector<JournalRecord> journalRecords(const std::string& path, size_t* unreadLines = nullptr);
// The last record of each input (each page of a multi-page input) in the
// journal file, keyed by journalKeyOf.
using JournalRecords = std::unordered_map<std::string, JournalRecord>;
std::string journalKeyOf(const std::string& input, int32_t page);
JournalRecords readJournal(const std::string& path);

// True when the record says the input was converted and nothing changed
// since: the input has the recorded size and time, the output still has the
// recorded checksum.
bool stillConverted(const JournalRecord& record, const std::string& inputPath, const std::string& outputPath);

// Resume: takes out of the selection the files the journal shows still
// converted and returns their records (status skipped).
std::vector<JournalRecord> dropStillConverted(FileSelection& selection, const JournalRecords& records);

}  // namespace pixalto

#pragma once
// Running the batch through real schedulers: shell commands, the processes
// that hold a file open, and the checks that the shards' outputs and
// journals are those of one run.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/run/journal.h"

namespace pixalto::test {

struct ShellResult {
    int status = -1;   // the exit status, -1 when the command did not exit
    std::string output;  // stdout and stderr
};
// Runs the command line with /bin/sh.
ShellResult runShell(const std::string& command);
// The command with each word quoted for the shell.
std::string quoted(const std::string& word);
// True when the program is on the PATH.
bool haveProgram(const std::string& name);

// The processes that have the file open.
std::vector<int> processesHolding(const std::filesystem::path& file);
// Waits until the file holds at least `lines` lines (false after a minute).
bool waitForLines(const std::filesystem::path& file, size_t lines);

// The records of every journal in the folder ("*.jsonl"); each line must be
// a whole record.
std::vector<JournalRecord> journalRecordsIn(const std::filesystem::path& folder);
// Each input of the records converted once, and each converted record's
// checksum that of its output.
void expectEachInputConvertedOnce(const std::vector<JournalRecord>& records, size_t inputs);

}  // namespace pixalto::test

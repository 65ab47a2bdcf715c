#include "tests/cluster/cluster_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "tests/support/shard_batch.h"
#include "tests/support/test_support.h"

namespace pixalto::test {

namespace fs = std::filesystem;

ShellResult runShell(const std::string& command) {
    ShellResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const std::string& word) {
    std::string text = "'";
    for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

bool haveProgram(const std::string& name) { return runShell("command -v " + quoted(name)).status == 0; }

std::vector<int> processesHolding(const fs::path& file) {
    std::vector<int> pids;
    std::error_code ec;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fdError;
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == file) {
                pids.push_back(std::stoi(name));
                break;
            }
        }
    }
    return pids;
}

bool waitForLines(const fs::path& file, size_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            const std::string text = readFile(file);
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::vector<JournalRecord> journalRecordsIn(const fs::path& folder) {
    std::vector<JournalRecord> records;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".jsonl") continue;
        const std::string text = readFile(entry.path());
        EXPECT_TRUE(text.empty() || text.back() == '\n') << entry.path() << ": the last record is torn";
        size_t unread = 0;
        for (JournalRecord& record : journalRecords(entry.path().string(), &unread)) records.push_back(record);
        EXPECT_EQ(unread, 0u) << entry.path();
    }
    return records;
}

void expectEachInputConvertedOnce(const std::vector<JournalRecord>& records, size_t inputs) {
    std::map<std::string, int> converted;
    for (const JournalRecord& record : records) {
        EXPECT_NE(record.status, JournalStatus::Failed) << record.input << ": " << record.reason;
        if (record.status != JournalStatus::Converted) continue;
        ++converted[record.input];
        EXPECT_EQ(record.sha256, sha256sumOf(record.output)) << record.output;
    }
    EXPECT_EQ(converted.size(), inputs);
    for (const auto& [input, times] : converted) EXPECT_EQ(times, 1) << input;
}

}  // namespace pixalto::test

// The batch split over real schedulers: an array of shards on a private
// one-node Slurm cluster, and GNU parallel with retries. The shards together
// leave exactly the outputs of one run, and a task killed in the middle and
// started again converts only what was missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/cluster/cluster_support.h"
#include "tests/support/run_outputs.h"
#include "tests/support/shard_batch.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runShell;

constexpr int kPictures = 240;
// The conversion the shards and the one-machine run share: names collide.
// The turn by an odd angle gives each file enough work (some tens of
// milliseconds) for a shard to be stopped while it still has files left.
const std::string kOptions = "-c png --no-subfolders --png-compression=best --rotation-type=advanced --rotation=33";

// A batch, the outputs of one run over it, and folders for the shards.
class ManyMachines : public ::testing::Test {
protected:
    void makeBatch() {
        test::writeShardBatch(dir / "in", kPictures, 40);
        fs::create_directories(dir / "one");
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "journals");
        const test::RunResult one = test::runPixalto(
            {"-i", (dir / "in").string(), "-o", (dir / "one").string(), "-c", "png", "-q", "--no-subfolders",
             "--png-compression=best", "--rotation-type=advanced", "--rotation=33"});
        ASSERT_EQ(one.exitCode, 0) << one.out << one.err;
        inputs_ = 0;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir / "in"))
            inputs_ += e.is_regular_file() ? 1 : 0;
    }
    // The shards' outputs are those of the one run, and their journals show
    // every input converted once; the killed shard's first attempt recorded
    // some of its files and its second skipped them.
    void expectOneRunsOutputs() {
        EXPECT_TRUE(test::filesBelow(dir / "out") == test::filesBelow(dir / "one")) << "not the outputs of one run";
        const std::vector<JournalRecord> records = test::journalRecordsIn(dir / "journals");
        test::expectEachInputConvertedOnce(records, inputs_);
        size_t skipped = 0;
        for (const JournalRecord& record : records) skipped += record.status == JournalStatus::Skipped ? 1 : 0;
        EXPECT_GE(skipped, 3u) << "the second attempt of the stopped shard skips what the first converted";
        EXPECT_LT(skipped, inputs_ / 4) << "the shard was stopped in the middle";
        EXPECT_EQ(inputs_, static_cast<size_t>(kPictures));
    }

    test::TempDir dir;
    size_t inputs_ = 0;
};

// A private Slurm cluster in the test's folder, stopped by its pids.
class SlurmArray : public ManyMachines {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "the Slurm daemons are started as root; this test runs as another user";
        for (const char* program : {"munged", "slurmctld", "slurmd", "sbatch", "squeue", "scancel", "sinfo"})
            if (!test::haveProgram(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps.sh)";
        cluster_ = dir / "slurm";
        const test::ShellResult started =
            runShell(quoted(std::string(PIXALTO_SOURCE_DIR) + "/tests/cluster/start-slurm.sh") + " " + quoted(cluster_));
        if (started.status != 0) {
            std::string logs;
            for (const char* log : {"munged.log", "slurmctld.log", "slurmd.log"})
                if (fs::exists(cluster_ / log)) logs += std::string("\n--- ") + log + "\n" + test::readFile(cluster_ / log);
            GTEST_SKIP() << "the cluster did not start: " << started.output << logs;
        }
    }
    void TearDown() override {
        std::vector<int> pids;
        for (const char* file : {"slurmd.pid", "slurmctld.pid", "munged.pid"}) {
            const fs::path path = cluster_ / file;
            if (!cluster_.empty() && fs::exists(path)) pids.push_back(std::stoi(test::readFile(path)));
        }
        for (const int pid : pids) ::kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (const int pid : pids) {
            while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
        }
    }
    // A Slurm command with the cluster's configuration and the batch's
    // variables for the array script.
    test::ShellResult slurm(const std::string& command) {
        const std::string env = "SLURM_CONF=" + quoted((cluster_ / "slurm.conf").string()) + " SHARDS=4" +
                                " IN=" + quoted((dir / "in").string()) + " OUT=" + quoted((dir / "out").string()) +
                                " JOURNALS=" + quoted((dir / "journals").string()) + " PIXALTO=" + quoted(PIXALTO_BINARY) +
                                " PIXALTO_OPTIONS=" + quoted(kOptions) + " ";
        return runShell(env + command);
    }
    std::string script() const { return quoted(std::string(PIXALTO_SOURCE_DIR) + "/scripts/cluster/pixalto-array.sbatch"); }

    fs::path cluster_;
};

TEST_F(SlurmArray, FourShardsGiveTheOneMachineOutputsAndAKilledTaskResumes) {
    makeBatch();
    const test::ShellResult submitted = slurm("sbatch --parsable --array=0-3 " + script());
    ASSERT_EQ(submitted.status, 0) << submitted.output;
    const std::string job = submitted.output.substr(0, submitted.output.find_first_of(";\n"));

    // Task 1 is killed outright once it has recorded three files.
    ASSERT_TRUE(test::waitForLines(dir / "journals" / "shard-1.jsonl", 3));
    const test::ShellResult killed = slurm("scancel --signal=KILL --full " + job + "_1");
    EXPECT_EQ(killed.status, 0) << killed.output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!slurm("squeue -h -j " + job).output.empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(slurm("squeue -h -j " + job).output.empty()) << "the array did not end";
    EXPECT_TRUE(test::filesBelow(dir / "out") != test::filesBelow(dir / "one")) << "task 1 ended before it was killed";

    // Task 1 again, as a requeue would start it.
    const test::ShellResult again = slurm("sbatch --wait --array=1 " + script());
    EXPECT_EQ(again.status, 0) << again.output;
    expectOneRunsOutputs();
}

TEST_F(ManyMachines, GnuParallelRetriesAStoppedShardAndGivesTheOneMachineOutputs) {
    if (!test::haveProgram("parallel")) GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps.sh)";
    makeBatch();
    fs::create_directories(dir / "runtime");
    // The command of the README, on this machine ("2/:" is two jobs at once
    // on the local host, through the same route as remote hosts).
    const auto inQuotes = [](const fs::path& path) { return "\"" + path.string() + "\""; };
    const std::string command =
        "parallel --will-cite --sshlogin 2/: --joblog " + quoted((dir / "jobs.log").string()) +
        " --retries 2 'XDG_RUNTIME_DIR=$(mktemp -d -p " + inQuotes(dir / "runtime") + ") " +
        inQuotes(PIXALTO_BINARY) + " -i " + inQuotes(dir / "in") + " -o " + inQuotes(dir / "out") + " -q " +
        kOptions + " --shard={}/4 --journal=" + inQuotes(dir / "journals" / "shard-{}.jsonl") + "' ::: 0 1 2 3";
    std::future<test::ShellResult> run = std::async(std::launch::async, [&] { return runShell(command); });

    // Shard 2 is stopped (SIGTERM: exit status 75) after three files.
    const fs::path journal = dir / "journals" / "shard-2.jsonl";
    ASSERT_TRUE(test::waitForLines(journal, 3));
    const std::vector<int> holders = test::processesHolding(journal);
    EXPECT_EQ(holders.size(), 1u) << "one process writes the journal";
    for (const int pid : holders) ::kill(pid, SIGTERM);

    const test::ShellResult ended = run.get();
    EXPECT_EQ(ended.status, 0) << ended.output;
    // The log keeps each job's last attempt: all four ended well.
    const std::string log = test::readFile(dir / "jobs.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << log;
    EXPECT_EQ(log.find("\t75\t0\t"), std::string::npos) << log;
    expectOneRunsOutputs();
}

}  // namespace
}  // namespace pixalto

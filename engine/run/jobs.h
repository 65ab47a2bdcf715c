#pragma once
// Background jobs (list import, folder scan, conversion worker): each body
// takes what it works on and reports through the JobControl it is given.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/inputs/input_file_list.h"
#include "engine/run/file_selection.h"
#include "engine/run/job_control.h"
#include "engine/run/run_plan.h"

namespace pixalto {

using JobBody = std::function<void(JobControl&)>;

// Restarts the control (the result count stays) and runs the body on a
// thread of its own. The control must outlive the thread.
std::thread startJob(JobControl& control, JobBody body);
// Runs the body on the calling thread, with the control restarted as
// startJob does (the console's way, where nothing waits on the side).
void runJobAndWait(JobControl& control, JobBody body);

// Receives every file that the conversion worker could not convert, with
// the reason, in list order, on the job's thread. The console prints it on
// stderr; empty for none.
using ConversionFailureHook = std::function<void(const std::string& path, const std::string& reason)>;

struct ConvertOutcome;

// What a conversion run may ask beyond converting the whole list in order.
struct WorkerOptions {
    ConversionFailureHook onFailure;
    // Told of every file as it ends, converted or not, once its output is in
    // place, in list order, on the job's thread; empty for nobody.
    std::function<void(const SourceFile& file, const ConvertOutcome& outcome)> onFileEnd;
    // Converts only these files of the list, each with the name and numbers
    // fixed for it; nullptr for every file, named as it is converted.
    const FileSelection* selection = nullptr;
};

// Adds every path that the list file names (folders with the folder scan).
void importListFile(JobControl& control, InputIntake& intake, const std::string& listPath);
// Adds every accepted file below the folder intake.inputRoot.
void scanInputFolder(JobControl& control, InputIntake& intake);
// Converts every entry of the list with the plan. The sequence holds the
// values of the first file and, after the run, those of the file after the
// last one converted.
void runConversionWorker(JobControl& control, const RunPlan& plan, const InputFileList& inputs,
                         FileSequence& sequence, const WorkerOptions& options = {});

// Adds every accepted file below the folder (recursively, folder links not
// followed); returns the number added.
int32_t scanFolderTree(InputIntake& intake, const std::string& folder);

}  // namespace pixalto

#include "engine/run/file_steps.h"

#include <algorithm>

#include "engine/output/output_folders.h"
#include "engine/signatures/file_signature.h"
#include "platform/interrupts.h"

namespace pixalto {

ConvertOutcome convertEntry(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                            OutputNames& names, OutputFolders& folders, const LinePrinter& print) {
    if (plan.settings.keepSubfolders == 1) folders.makeFor(file.relativeFolder);
    if (plan.debug) {
        print("Processing: " + file.path);
        print("File Format: " + detectFileFormat(file.path));
    }
    return convertFile(plan, file, sequence, names);
}

void publishOutcome(const RunPlan& plan, const SourceFile& file, const ConvertOutcome& outcome,
                    const LinePrinter& print, const WorkerOptions& options) {
    if (plan.debug) {
        print(outcome.converted ? "[OK] Saving As: " + outcome.outputPath
                                : std::string("[ERROR] Unable to convert the file!"));
        if (outcome.converted && !outcome.libraryMessages.empty())
            print("Library messages: " + outcome.libraryMessages);
    }
    // A file abandoned because of a signal is not a failure of the file.
    if (!outcome.converted && !interrupted() && options.onFailure) options.onFailure(file.path, outcome.reason);
    if (options.onFileEnd && (outcome.converted || !interrupted())) options.onFileEnd(file, outcome);
}

int64_t shownMillis(int64_t millis) { return std::max<int64_t>(millis, 1000); }

}  // namespace pixalto

#include "engine/run/run_plan.h"

#include "engine/inputs/input_file_list_internal.h"
#include "engine/run/parallel_worker.h"
#include "engine/run_preparation.h"

namespace pixalto {

std::shared_ptr<const RunPlan> prepareRun(const ConversionSettings& settings, const RunRequest& request) {
    auto plan = std::make_shared<RunPlan>();
    plan->settings = settings;
    plan->inputRoot = request.inputRoot;
    plan->outputFolder = request.outputFolder;
    plan->outputExtension = request.outputExtension;
    const OutputChoice output = chooseOutput(settings, request.outputExtension);
    plan->formatId = output.formatId;
    plan->targetBitDepth = output.targetBitDepth;
    plan->saveFlags = output.saveFlags;
    plan->automaticDepth = output.targetBitDepth == 0;
    plan->consoleRun = request.consoleRun;
    plan->debug = request.consoleRun && request.debug;
    plan->orderDependent = outputsDependOnFileOrder(settings);
    return plan;
}

FileSequence startFileSequence() {
    FileSequence sequence;
    sequence.randomNumber = drawRandomNumber();
    return sequence;
}

}  // namespace pixalto

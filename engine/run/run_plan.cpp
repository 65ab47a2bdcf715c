#include "engine/run/run_plan.h"

#include "engine/drawing/drawing_layer.h"
#include "engine/inputs/input_file_list_internal.h"
#include "engine/run/parallel_worker.h"

namespace pixalto {

std::shared_ptr<const RunPlan> prepareRun(const ConversionSettings& settings, const RunRequest& request) {
    auto plan = std::make_shared<RunPlan>();
    plan->settings = settings;
    plan->inputRoot = request.inputRoot;
    plan->outputFolder = request.outputFolder;
    plan->outputExtension = request.outputExtension;
    plan->format = outputFormatFor(request.outputExtension);
    const auto bitDepth = bitDepthSettingOf(request.outputExtension);
    plan->targetBitDepth = bitDepth ? settings.*bitDepth : 0;
    plan->saveFlags = saveFlagsFor(settings, request.outputExtension);
    plan->automaticDepth = plan->targetBitDepth == 0;
    plan->drawsColour = plan->automaticDepth && drawsColour(settings);
    plan->consoleRun = request.consoleRun;
    plan->debug = request.consoleRun && request.debug;
    plan->recordsOutputs = !request.journalPath.empty();
    plan->orderDependent = outputsDependOnFileOrder(settings);
    return plan;
}

FileSequence startFileSequence() {
    FileSequence sequence;
    sequence.randomNumber = drawRandomNumber();
    return sequence;
}

}  // namespace pixalto

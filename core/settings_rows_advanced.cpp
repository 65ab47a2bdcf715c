#include "core/settings_rows.h"

#include "core/keywords.h"

namespace pixalto {

// The settings of the output files and folders, in the settings file's order.
std::vector<SettingRow> advancedSettingRows() {
    using S = ConversionSettings;
    return {
        // Advanced
        {.name = "filenameMask", .field = &S::filenameMask,
         .fileGroup = "Advanced", .fileKey = "Filename Mask", .fileDefault = "%filename%.%ext%",
         .option = "--FILENAME-MASK", .kind = OptionKind::Text, .profileDropsQuotes = true, .valueName = "STR",
         .description = "The output file name, built from the placeholders below.",
         .helpPlace = 3, .helpText = "Define output filename format", .debugLabel = "Filename Mask: ",
         .label = "Filename Mask"},
        {.name = "fileTimestamp", .field = &S::fileTimestamp,
         .fileGroup = "Advanced", .fileKey = "File Timestamp", .fileDefault = "0", .option = "--FILE-TIMESTAMP",
         .kind = OptionKind::Keyword, .vocabulary = kVocFileTimestamp, .valueName = "WORD",
         .description = "The date given to each output file: the moment of conversion, the input's date, or the custom date.",
         .debugLabel = "File Timestamp: ", .label = "File Timestamp",
         .choices = {"Current", "Original", "Custom"}},
        {.name = "customTimestamp", .field = &S::customTimestamp,
         .fileGroup = "Advanced", .fileKey = "Custom Timestamp", .fileDefault = kDefaultNow.data(),
         .option = "--FILE-TIMESTAMP-CUSTOM", .valueName = "NUM",
         .description = "The custom date, in seconds since 1970-01-01 00:00:00 local time.",
         .debugLabel = "Custom Timestamp: ", .label = "Custom Timestamp"},
        {.name = "outFoldersHistory", .field = &S::outFoldersHistory,
         .fileGroup = "Advanced", .fileKey = "Out Folders History", .fileDefault = "1",
         .label = "Out Folders History", .choices = {"Clean On Exit", "Keep Folders"}},
        {.name = "outFoldersNumber", .field = &S::outFoldersNumber,
         .fileGroup = "Advanced", .fileKey = "Out Folders Number", .fileDefault = "5", .range = ValueRange{1, 50},
         .label = "Out Folders Number"},
        {.name = "keepSubfolders", .field = &S::keepSubfolders,
         .fileGroup = "Advanced", .fileKey = "Keep Subfolders", .fileDefault = "1", .option = "--NO-SUBFOLDERS",
         .kind = OptionKind::Switch, .switchValue = 0,
         .description = "Writes every output straight into the output folder, without the input's subfolders.",
         .debugLabel = "Keep Subfolders: ", .label = "Keep Subfolders"},
        {.name = "verifyOutputs", .field = &S::verifyOutputs,
         .fileGroup = "Advanced", .fileKey = "Verify Outputs", .fileDefault = "0", .option = "--VERIFY",
         .kind = OptionKind::Switch,
         .description = "Reads each output back before it takes its name and compares it with the picture written: "
                        "a lossless output that differs fails and is not kept; a lossy one gets its PSNR noted.",
         .label = "Verify Outputs"},
        {.name = "writeManifest", .field = &S::writeManifest,
         .fileGroup = "Advanced", .fileKey = "Write Manifest", .fileDefault = "0", .option = "--MANIFEST",
         .kind = OptionKind::Switch,
         .description = "Writes manifest-sha256.txt into the output folder: the SHA-256 of each output and its path "
                        "below the folder, as sha256sum -c reads it.",
         .label = "Write Manifest"},
    };
}

}  // namespace pixalto

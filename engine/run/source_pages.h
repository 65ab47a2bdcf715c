#pragma once
// The files a run converts: each entry of the input list, a multi-page (DCX)
// input as one file per page.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/inputs/input_file_list.h"
#include "engine/pcx/pcx_loader.h"
#include "engine/pcx/pcx_header.h"
#include "engine/run/run_plan.h"

namespace pixalto {

// The pages of the DCX file at the path (its page table read); 0 when the path
// names no .dcx file or its bytes do not begin with a DCX page table.
int32_t dcxPageCountOf(const std::string& path);

// The entries in list order, the pages of each DCX input in page order. A
// page counts its share of the file's bytes.
std::vector<SourceFile> sourceFilesOf(const std::vector<const InputFileEntry*>& entries);

// The picture of the file: its page when it is one, else the whole file.
// header, when given, gets the picture's PCX header from the same read, also
// when the picture cannot be decoded; nullopt when the bytes hold none.
// finished, when set, is told of the rows as they are decoded (decodePcx).
Bitmap loadSourcePicture(const SourceFile& file, PcxFault* fault, std::optional<PcxHeader>* header = nullptr,
                         const PcxRowsFinished& finished = {});

}  // namespace pixalto

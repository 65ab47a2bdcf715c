#pragma once
// The "before" of a newly selected file made while its picture is decoded:
// the rows the decoder has finished are converted on another thread
// meanwhile, instead of the whole picture once it is read (when the second
// core would be needed by the conversion).
#include <FreeImage.h>

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "gui/preview/picture_buffers.h"

namespace pixalto {

class DecodedRows {
public:
    // The decoder's side (PcxRowsFinished): rows finished, or with no
    // picture, the picture is about to be dropped (returns once it is not
    // read any more).
    void finished(FIBITMAP* picture, uint32_t rows);
    // The load is over, however it ended.
    void end();

    // On another thread: converts the rows of a 24-bit picture as they are
    // finished, and returns once the load is over. The picture's image when
    // every row of it was converted (see followed), else null.
    QImage follow(PictureBuffers& buffers);
    // The picture whose image follow made, for the caller to check that it
    // is the one loaded; null when it made none. After follow.
    FIBITMAP* followed() const { return followed_; }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    FIBITMAP* picture_ = nullptr;
    uint32_t rows_ = 0;
    bool gone_ = false;     // the picture was dropped
    bool ended_ = false;    // the load is over
    bool reading_ = false;  // follow is converting rows
    FIBITMAP* followed_ = nullptr;
};

}  // namespace pixalto
